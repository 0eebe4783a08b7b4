/*
 * Tests DrillDown and its helpers DrillTreeBuilder and TreeFile against a PagesFolder on each
 * engine. build reads the distinct value tuples of the given fields and turns them into
 * depth-tagged nodes. It also writes the tree file that loadTree reads back later. filter takes a
 * path of node values, rewrites the page dataset's statement and returns the status text, or
 * returns nullopt with a prompter message. The field list must be saved with saveList before
 * filter uses it, and a refused build or filter leaves the earlier tree file or page state as it
 * was.
 */
#include "pages/pages_fixture.h"

#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "search/drill_down.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

namespace {

// Nodes as "depth|text", for readable comparisons.
QStringList shown(const QList<TreeFile::Node>& nodes)
{
    QStringList out;
    for (const TreeFile::Node& node : nodes)
        out.append(QString::number(node.depth) + u'|' + node.text);
    return out;
}

// Used both as a stored 备注 value and as a filter value.
const QString StatementText = QStringLiteral("'; DROP TABLE 用户基本资料; --");

} // namespace

// The drill-down trees on both engines (on PostgreSQL the order tables are on the server and
// the orders tree is built there): the tree built from distinct tuples, its file, the filter's
// lines and status text, node values found literally, and every refusal keeping the page.
class TestDrillDown : public QObject {
    Q_OBJECT
public:
    explicit TestDrillDown(test::Engine engine) : m_engine(engine) {}

private:
    test::Engine m_engine;
    std::unique_ptr<test::PagesFolder> m_folder;
    ScriptedPrompter m_prompter;
    std::unique_ptr<DrillDown> m_drill;

    DataModule& data() { return m_folder->data(); }
    Dataset& orders() { return data().orders(); }
    // A null QString in a row binds as SQL NULL, while an empty non-null string binds as ''. Every
    // row must give all five values, in the INSERT's column order.
    void insertOrders(const QList<QStringList>& rows)
    {
        QSqlQuery query(m_folder->orderDatabase());
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO 淘宝订单 (联系人, 省市, 县市, 地址, 备注) VALUES (?, ?, ?, ?, ?)")));
        for (const QStringList& row : rows) {
            for (const QString& value : row)
                query.addBindValue(value.isNull() ? QVariant() : QVariant(value));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
        // Reopened so that the orders page shows the new rows.
        data().reopenOrders();
    }
    void insertGuangdong()
    {
        // Gives the tree a three-level branch under 广东: 广州 with 天河 and 越秀, and 深圳 with 南山.
        insertOrders({{"d1", "广东", "广州", "天河", {}}, {"d2", "广东", "广州", "越秀", {}}, {"d3", "广东", "深圳", "南山", {}}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        ZORVEX_SKIP_UNLESS_ENGINE(m_engine);
    }
    void init()
    {
        m_folder = std::make_unique<test::PagesFolder>(m_engine, 30);
        m_prompter.clear();
        // Created after the folder whose data module it is given; cleanup resets it before that
        // folder.
        m_drill = std::make_unique<DrillDown>(data(), m_prompter);
    }
    void cleanup()
    {
        m_drill.reset();
        m_folder.reset();
    }

    void fromTuples_data()
    {
        QTest::addColumn<QList<QStringList>>("tuples");
        QTest::addColumn<bool>("keepEmpty");
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<int>("leftOut");
        const QList<QStringList> withEmpty = {{"", "甲"}, {"广东", ""}, {"广东", "广州"}, {"江苏", ""}};
        // Without keepEmpty, a tuple whose first value is empty drops with all it holds, while an
        // empty deeper value drops only that node, so 江苏 ends up childless.
        QTest::newRow("empty value leaves its subtree out")
            << withEmpty << false << QStringList{"0|广东", "1|广州", "0|江苏"} << 0;
        // With keepEmpty, the empty values become nodes with empty text in their places.
        QTest::newRow("empty value kept") << withEmpty << true
                                          << QStringList{"0|", "1|甲", "0|广东", "1|", "1|广州", "0|江苏", "1|"} << 0;
        // Three tuples hold a tab or line break, yet the count is 2: one per value left out, not
        // per tuple, and the subtree under a\tb goes with it.
        QTest::newRow("tab or line break left out and counted")
            << QList<QStringList>{{"a\tb", "x"}, {"a\tb", "y"}, {"c", "d\r\ne"}, {"c", "f"}} << false
            << QStringList{"0|c", "1|f"} << 2;
        QTest::newRow("one level") << QList<QStringList>{{"上海"}, {"江苏"}} << false << QStringList{"0|上海", "0|江苏"} << 0;
    }
    void fromTuples()
    {
        QFETCH(QList<QStringList>, tuples);
        QFETCH(bool, keepEmpty);
        QFETCH(QStringList, nodes);
        QFETCH(int, leftOut);
        const DrillTreeBuilder::Result result = DrillTreeBuilder::fromTuples(tuples, keepEmpty);
        QCOMPARE(shown(result.nodes), nodes);
        QCOMPARE(result.leftOut, leftOut);
    }

    // Pins the file format: GBK text, one node per line, depth given by leading tabs, and lines
    // ended by CR LF.
    void treeFileBytes()
    {
        const QString path = data().appDir().path(QStringLiteral("set/tree.List"));
        TreeFile::write(path, {{"广东", 0}, {"广州", 1}, {"天河", 2}, {"江苏", 0}});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), GbkText::encode(QStringLiteral("广东\r\n\t广州\r\n\t\t天河\r\n江苏\r\n")));
        QCOMPARE(shown(TreeFile::read(path)), (QStringList{"0|广东", "1|广州", "2|天河", "0|江苏"}));
    }

    void damagedTreeFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("nodes");
        // Depths are clamped to one below the previous node: three tabs after depth 0 read as 1,
        // and two tabs after that read as 2.
        QTest::newRow("depth jump") << GbkText::encode("广东\r\n\t\t\t天河\r\n\t\t深圳\r\n")
                                    << QStringList{"0|广东", "1|天河", "2|深圳"};
        QTest::newRow("starts deep") << GbkText::encode("\t\t广东\r\n") << QStringList{"0|广东"};
        // Empty lines become depth-0 nodes with empty text instead of being skipped.
        QTest::newRow("empty lines") << QByteArray("a\r\n\r\n\r\n\tb\r\n") << QStringList{"0|a", "0|", "0|", "1|b"};
        // Undecodable bytes become U+FFFD, and the tab before the second line still sets its
        // depth.
        QTest::newRow("bad GBK") << QByteArray("\x81\r\n\t\xff\xfe") << QStringList{"0|\uFFFD", "1|\uFFFD"};
        // Bare LF endings and a last line without an ending are both read.
        QTest::newRow("LF only, no final line end") << QByteArray("a\n\tb") << QStringList{"0|a", "1|b"};
    }
    void damagedTreeFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, nodes);
        const QString path = data().appDir().path(DrillPage::treeFile(PageKind::Orders));
        // The raw bytes go to the very path that loadTree reads for the orders page, bypassing
        // TreeFile::write.
        writeFileAtomically(path, bytes);
        QCOMPARE(shown(m_drill->loadTree(PageKind::Orders)), nodes);
    }

    void buildsTheTree()
    {
        insertGuangdong();
        const QStringList list = {"省市", "县市", "地址"};
        // saveList and readList round-trip the field list before it is used to build.
        QVERIFY(m_drill->saveList(PageKind::Orders, list));
        QCOMPARE(m_drill->readList(PageKind::Orders), list);
        const auto result = m_drill->build(PageKind::Orders, list);
        QVERIFY(result);
        QCOMPARE(m_prompter.messages(), QStringList());
        // The generated orders have no 县市: their 地址 values hang nowhere.
        const QStringList expected = {"0|上海", "0|广东", "1|广州", "2|天河", "2|越秀", "1|深圳", "2|南山", "0|江苏", "0|浙江"};
        // Each child follows its parent directly, so a node's depth alone places it in the tree.
        QCOMPARE(shown(result->nodes), expected);
        // Loaded again as at the next start.
        QCOMPARE(shown(DrillDown(data(), m_prompter).loadTree(PageKind::Orders)), expected);
    }

    void onlyFourLevels()
    {
        insertGuangdong();
        // Five fields are given, but the tree stops at depth 3: 联系人 appears as d1 at level four,
        // and 备注 adds nothing.
        const auto result = m_drill->build(PageKind::Orders, {"省市", "县市", "地址", "联系人", "备注"});
        QVERIFY(result);
        int deepest = 0;
        for (const TreeFile::Node& node : result->nodes)
            deepest = qMax(deepest, node.depth);
        QCOMPARE(deepest, 3);
        QVERIFY(shown(result->nodes).contains(QStringLiteral("3|d1")));
    }

    void filterLinesAndStatus_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QStringList>("conditionLines");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("found");
        const QStringList three = {"省市", "县市", "地址"};
        // The condition for the deepest chosen level comes first as "where", then each ancestor
        // follows with "and", back up to level 1. The spacing in the status text differs by depth
        // and is pinned exactly.
        QTest::newRow("level 1") << three << QStringList{"广东"} << QStringList{"where 省市='广东'"} << "当前数据：  广东"
                                 << QStringList{"d1", "d2", "d3"};
        QTest::newRow("level 2") << three << QStringList{"广东", "广州"}
                                 << QStringList{"where 县市='广州'", "and 省市='广东'"} << "当前数据：  广东     广州"
                                 << QStringList{"d1", "d2"};
        QTest::newRow("level 3") << three << QStringList{"广东", "广州", "天河"}
                                 << QStringList{"where 地址='天河'", "and 县市='广州'", "and 省市='广东'"}
                                 << "当前数据：  广东    广州    天河" << QStringList{"d1"};
        QTest::newRow("level 4") << QStringList{"省市", "县市", "地址", "联系人"} << QStringList{"广东", "广州", "越秀", "d2"}
                                 << QStringList{"where 联系人='d2'", "and 地址='越秀'", "and 县市='广州'", "and 省市='广东'"}
                                 << "当前数据：  广东    广州    越秀    d2" << QStringList{"d2"};
        // EMAIL is accepted in another letter case. Its empty path value still adds EMAIL='' and a
        // blank slot in the status.
        QTest::newRow("field in other letter case") << QStringList{"EMAIL", "省市"} << QStringList{"", "广东"}
                                                    << QStringList{"where 省市='广东'", "and EMAIL=''"}
                                                    << "当前数据：       广东" << QStringList{"d1", "d2", "d3"};
    }
    void filterLinesAndStatus()
    {
        QFETCH(QStringList, list);
        QFETCH(QStringList, path);
        QFETCH(QStringList, conditionLines);
        QFETCH(QString, status);
        QFETCH(QStringList, found);
        insertGuangdong();
        QVERIFY(m_drill->saveList(PageKind::Orders, list));
        QCOMPARE(m_drill->filter(PageKind::Orders, path), status);
        QCOMPARE(m_prompter.messages(), QStringList());
        QCOMPARE(orders().statement().lineTexts(), QStringList{"Select  * from 淘宝订单"} + conditionLines);
        QCOMPARE(test::shownValues(orders()), found);
        // sxrRecCount follows the filtered count.
        QCOMPARE(data().sxrRecCount(), found.size());
        // Nothing selected: every order.
        QCOMPARE(m_drill->filter(PageKind::Orders, {}), QStringLiteral("当前数据：  全国客户"));
        QCOMPARE(orders().statement().lineTexts(), QStringList{"Select  * from 淘宝订单"});
        // 33 = 30 generated orders plus d1, d2 and d3.
        QCOMPARE(orders().recordCount(), 33);
    }

    void nodeValuesMatchLiterally_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("statement") << StatementText;
        QTest::newRow("quote") << "O'Brien";
        QTest::newRow("percent") << "50%";
        QTest::newRow("underscore") << "a_c";
        QTest::newRow("backslash") << "C:\\dir";
    }
    void nodeValuesMatchLiterally()
    {
        QFETCH(QString, value);
        // The values are chosen so that a wildcard match would find more, such as "50%" against
        // "5000" and "a_c" against "abc"; the filter must find exactly one row.
        insertOrders({{"v1", {}, {}, {}, StatementText}, {"v2", {}, {}, {}, "O'Brien"}, {"v3", {}, {}, {}, "50%"},
                      {"v4", {}, {}, {}, "5000"}, {"v5", {}, {}, {}, "a_c"}, {"v6", {}, {}, {}, "abc"},
                      {"v7", {}, {}, {}, "C:\\dir"}});
        const auto result = m_drill->build(PageKind::Orders, {"备注"});
        QVERIFY(result);
        QVERIFY(shown(result->nodes).contains("0|" + value));
        QVERIFY(m_drill->saveList(PageKind::Orders, {"备注"}));
        QVERIFY(m_drill->filter(PageKind::Orders, {value}));
        QCOMPARE(orders().recordCount(), 1);
        QCOMPARE(orders().value(QStringLiteral("备注")).toString(), value);
        // 37 = 30 generated + 7 inserted, showing the table untouched; the senders' two records
        // show the same for that table.
        QCOMPARE(m_folder->countRows(QStringLiteral("淘宝订单")), 37);
        data().openSenders();
        QCOMPARE(data().senders().recordCount(), 2);
    }

    void emptyValuesOnSenders()
    {
        // One sender has an empty 单位 and one has NULL.
        m_folder->execOwnData({"INSERT INTO 用户基本资料 (寄件人, 单位) VALUES ('空单位', '')",
                               "INSERT INTO 用户基本资料 (寄件人, 单位) VALUES ('无单位', NULL)"});
        data().openSenders();
        const auto result = m_drill->build(PageKind::Senders, {"单位", "寄件人"});
        QVERIFY(result);
        // Both fall under a single depth-0 node with empty text.
        QVERIFY(shown(result->nodes).contains(QStringLiteral("0|")));
        QVERIFY(m_drill->saveList(PageKind::Senders, {"单位", "寄件人"}));
        // Filtering on the empty node finds the '' row and the NULL row alike, and the status ends
        // right after its label.
        QCOMPARE(m_drill->filter(PageKind::Senders, {""}), QStringLiteral("当前数据：  "));
        QCOMPARE(test::shownValues(data().senders(), QStringLiteral("寄件人")), (QStringList{"无单位", "空单位"}));
        QCOMPARE(data().fxrRecCount(), 2);
        QCOMPARE(m_drill->filter(PageKind::Senders, {}), QStringLiteral("当前数据：  全国客户"));
        // 4 = the two senders present before, plus the two inserted.
        QCOMPARE(data().senders().recordCount(), 4);
    }

    void editedNodeOnPostal()
    {
        // A node's text edited in place on the postal tree is what its filter looks for.
        QVERIFY(m_drill->saveList(PageKind::Postal, {"省市"}));
        data().openPostal();
        const QString first = data().postal().rowValues(0).at(data().postal().fieldIndex("省市")).toString();
        QCOMPARE(m_drill->filter(PageKind::Postal, {first}), "当前数据：  " + first);
        QVERIFY(data().postal().recordCount() >= 1);
        // A value absent from the table still filters and finds 0 rows. The quote appears as typed
        // in the statement line, and the filter still succeeds.
        QCOMPARE(m_drill->filter(PageKind::Postal, {"改过的'值"}), QStringLiteral("当前数据：  改过的'值"));
        QCOMPARE(data().postal().recordCount(), 0);
        QCOMPARE(data().postal().statement().lineTexts(), (QStringList{"Select * from 邮政编码", "where 省市='改过的'值'"}));
        QCOMPARE(m_drill->filter(PageKind::Postal, {}), QStringLiteral("当前数据：  所有邮编数据"));
    }

    void tabInAValue()
    {
        insertOrders({{"t1", "甲\t乙", {}, {}, {}}, {"t2", "丙\r\n丁", {}, {}, {}}});
        const auto result = m_drill->build(PageKind::Orders, {"省市"});
        QVERIFY(result);
        QCOMPARE(result->leftOut, 2);
        // The left-out count is reported once through the prompter, yet build still succeeds.
        QCOMPARE(m_prompter.messages(), QStringList{DrillDown::leftOutMessage(2)});
        QCOMPARE(shown(result->nodes), (QStringList{"0|上海", "0|江苏", "0|浙江"}));
    }

    void refused_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("list"); // empty with "-" first: no list file
        QTest::addColumn<QStringList>("path");
        QTest::newRow("orders, no list file") << int(PageKind::Orders) << QStringList{"-"} << QStringList{};
        QTest::newRow("orders, field gone") << int(PageKind::Orders) << QStringList{"省市", "不存在"} << QStringList{"广东"};
        QTest::newRow("list shorter than the path") << int(PageKind::Orders) << QStringList{"省市"}
                                                    << QStringList{"广东", "广州"};
        // Five fields and a five-value path go beyond the four levels a filter accepts.
        QTest::newRow("deeper than four") << int(PageKind::Orders) << QStringList{"省市", "县市", "地址", "联系人", "备注"}
                                          << QStringList{"广东", "广州", "天河", "d1", ""};
        QTest::newRow("senders, no list file") << int(PageKind::Senders) << QStringList{"-"} << QStringList{"甲"};
        QTest::newRow("senders, field gone") << int(PageKind::Senders) << QStringList{"不存在"} << QStringList{"甲"};
        QTest::newRow("statement as a field") << int(PageKind::Postal) << QStringList{"省市='x' OR 1=1; --"}
                                              << QStringList{"甲"};
    }
    void refused()
    {
        QFETCH(int, page);
        QFETCH(QStringList, list);
        QFETCH(QStringList, path);
        const auto kind = PageKind(page);
        insertGuangdong();
        // A "-" in first place means no list is saved, so the page has no list file.
        if (list.value(0) != QLatin1String("-"))
            QVERIFY(m_drill->saveList(kind, list));
        Dataset& dataset = pageDataset(kind, data());
        const QStringList before = dataset.statement().lineTexts();
        const int count = dataset.recordCount();
        // Every case ends with ListStale, and the dataset's statement and count stay unchanged.
        QCOMPARE(m_drill->filter(kind, path), std::nullopt);
        QCOMPARE(m_prompter.messages(), QStringList{DrillDown::ListStale});
        QVERIFY(dataset.isOpen());
        QCOMPARE(dataset.statement().lineTexts(), before);
        QCOMPARE(dataset.recordCount(), count);
    }

    void buildRefused_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("message");
        // An empty list gets ListEmpty; a field not found in the table, even one shaped like a
        // statement, gets ListWrong.
        QTest::newRow("empty list") << QStringList{} << DrillDown::ListEmpty;
        QTest::newRow("field not in the table") << QStringList{"省市", "不存在"} << DrillDown::ListWrong;
        QTest::newRow("statement as a field") << QStringList{"省市 FROM 用户基本资料; --"} << DrillDown::ListWrong;
    }
    void buildRefused()
    {
        QFETCH(QStringList, list);
        QFETCH(QString, message);
        const QString treeFile = data().appDir().path(DrillPage::treeFile(PageKind::Orders));
        // An existing tree file is written first, so the test can show that a refused build leaves
        // it untouched.
        TreeFile::write(treeFile, {{"旧", 0}});
        QCOMPARE(m_drill->build(PageKind::Orders, list), std::nullopt);
        QCOMPARE(m_prompter.messages(), QStringList{message});
        QCOMPARE(shown(m_drill->loadTree(PageKind::Orders)), QStringList{"0|旧"});
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    // Creates the core application; execOnEngines then runs the class once per engine.
    QCoreApplication app(argc, argv);
    return test::execOnEngines<TestDrillDown>(argc, argv);
}

#include "test_drill_down.moc"
