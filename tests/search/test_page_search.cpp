/*
 * Runs PageSearch's single-field search on a fresh working folder of 30 generated orders per case,
 * on the engine given to the constructor, and skips every case when ZORVEX_SKIP_UNLESS_ENGINE
 * rules that engine out. Each case searches through searchOrders or calls search and
 * searchFromDialog directly. It then checks the Outcome, the messages left on the
 * ScriptedPrompter, the dataset's statement lines and its record counts. Data-driven cases pair a
 * typed text or field with what must be found or refused. Other cases rename tables behind the
 * page to force failures, or follow a search with StatementCommands sort and clear to show that
 * the where line outlives them.
 */
#include "pages/pages_fixture.h"

#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "pages/statement_commands.h"
#include "search/page_search.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

namespace {

// 9999 copies of one character plus a different last one make exactly 10,000 characters. The
// "10,000 characters" row finds m10 only if neither the stored value nor the typed text is cut
// short, since the odd final character must match too.
const QString LongText = QString(9999, QChar(u'长')) + QStringLiteral("尾");

// The marked orders every case searches among, by the text in 备注 (the 30 generated orders
// leave 备注 NULL).
const QList<QPair<QString, QString>> MarkedRows = {
    {"m01", "'; DROP TABLE 打印记录; --"},
    {"m02", "打五折50%"},
    {"m03", "500元"},
    {"m04", "a_c"},
    {"m05", "abc"},
    {"m06", "ABC"},
    {"m07", "O'Brien"},
    {"m08", "C:\\dir"},
    {"m09", "C:dir"},
    {"m10", LongText},
    {"m11", ""},
};

} // namespace

// The single-field search on both engines (on PostgreSQL the order tables are on the server):
// typed text found literally, the statement's lines as shown, the field check, failures that
// keep the page's records, and the search's conditions kept by sort and clear.
class TestPageSearch : public QObject {
    Q_OBJECT
public:
    // Each instance runs every case on one engine; init rebuilds the folder for that engine before
    // each case.
    explicit TestPageSearch(test::Engine engine) : m_engine(engine) {}

private:
    test::Engine m_engine;
    // Recreated in init for every case, so no case sees another's rows, remembered-field files or
    // renamed tables.
    std::unique_ptr<test::PagesFolder> m_folder;
    // Records every message shown and answers queued confirmations; it outlives the cases, so init
    // clears it.
    ScriptedPrompter m_prompter;
    std::unique_ptr<PageSearch> m_search;

    DataModule& data() { return m_folder->data(); }
    Dataset& orders() { return data().orders(); }

    // Always searches the orders page with the current orders dataset's field names, so the field
    // check runs against whichever order table is open at the time.
    PageSearch::Outcome searchOrders(const QString& field, const QString& text)
    {
        return m_search->search(PageKind::Orders, orders().fieldNames(), field, text);
    }
    // Appends the eleven MarkedRows as new orders, with each marker in 联系人 so a case can name the
    // rows that matched. The prepared statement binds each text as a value, so quotes, backslashes
    // and the statement-like m01 go in unchanged.
    void insertMarked()
    {
        QSqlQuery query(m_folder->orderDatabase());
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO 淘宝订单 (联系人, 备注) VALUES (?, ?)")));
        for (const auto& [marker, text] : MarkedRows) {
            query.addBindValue(marker);
            query.addBindValue(text);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        ZORVEX_SKIP_UNLESS_ENGINE(m_engine);
    }
    void init()
    {
        // The count of 30 underlies the numbers later on: 10 of them match 江苏, another 10 match
        // 浙江, and the unfiltered grid shows 30.
        m_folder = std::make_unique<test::PagesFolder>(m_engine, 30);
        m_prompter.clear();
        m_search = std::make_unique<PageSearch>(data(), m_prompter);
    }
    void cleanup()
    {
        // The search was built from the folder's data, so it is destroyed first, the reverse of
        // the order init created them.
        m_search.reset();
        m_folder.reset();
    }

    void findsTheTextLiterally_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // Characters that SQL or LIKE treat specially must match only themselves. For example, "_"
        // alone finds only m04 "a_c" and not every non-empty value, and "%" alone finds only m02.
        QTest::newRow("statement in the text") << "'; DROP TABLE 打印记录; --" << QStringList{"m01"};
        QTest::newRow("percent") << "50%" << QStringList{"m02"};
        QTest::newRow("percent alone") << "%" << QStringList{"m02"};
        QTest::newRow("underscore") << "a_c" << QStringList{"m04"};
        QTest::newRow("underscore alone") << "_" << QStringList{"m04"};
        QTest::newRow("quote") << "O'Brien" << QStringList{"m07"};
        QTest::newRow("backslash") << "C:\\dir" << QStringList{"m08"};
        QTest::newRow("backslash alone") << "\\" << QStringList{"m08"};
        QTest::newRow("10,000 characters") << LongText << QStringList{"m10"};
        // Letter case is ignored in both directions: "abc" and "ABC" each find both m05 and m06.
        QTest::newRow("lower finds upper") << "abc" << QStringList{"m05", "m06"};
        QTest::newRow("upper finds lower") << "ABC" << QStringList{"m05", "m06"};
        // An empty text matches every stored value, including m11's empty string, but not the 30
        // generated orders whose 备注 is NULL. So exactly the eleven markers come back.
        QTest::newRow("empty: every value, no NULL")
            << "" << QStringList{"m01", "m02", "m03", "m04", "m05", "m06", "m07", "m08", "m09", "m10", "m11"};
        QTest::newRow("nothing") << "不在" << QStringList{};
    }
    void findsTheTextLiterally()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        insertMarked();
        // Taken after the marked rows are in, so the later count shows that no text, such as m01's
        // DROP TABLE, changed the table.
        const int orderRows = m_folder->countRows(QStringLiteral("淘宝订单"));
        // Found is expected even when nothing matches, as in the "nothing" row: the outcome
        // reports that the search ran, and the prompter must stay silent.
        QCOMPARE(searchOrders(QStringLiteral("备注"), text), PageSearch::Outcome::Found);
        QCOMPARE(m_prompter.messages(), QStringList());
        QCOMPARE(test::shownValues(orders()), found);
        // The page's stored count must follow the records found, e.g. 2 for the "lower finds
        // upper" row.
        QCOMPARE(data().sxrRecCount(), found.size());
        // Every table keeps its rows.
        QCOMPARE(m_folder->countRows(QStringLiteral("淘宝订单")), orderRows);
        // The print log is opened only after the search, so its count comes from the table itself;
        // 打印记录 is the table that m01's text names.
        data().openPrintLog();
        QCOMPARE(data().printLog().recordCount(), 3);
    }

    void linesAsShown_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("found");
        // The rows must match character for character. The orders bar writes two spaces after
        // Select and adds an "order by ID" line, the dialog writes one space and no order line,
        // and postal writes two spaces after from.
        QTest::newRow("orders bar") << int(PageKind::Orders) << false << "省市"
                                    << QStringList{"Select  * from 带号订单", "where 省市 like '%江苏%'", "order by ID"} << 2;
        QTest::newRow("orders dialog") << int(PageKind::Orders) << true << "省市"
                                       << QStringList{"Select * from 带号订单", "where 省市 like '%江苏%'"} << 2;
        QTest::newRow("senders") << int(PageKind::Senders) << false << "单位"
                                 << QStringList{"Select * from 用户基本资料", "where 单位 like '%江苏%'"} << 0;
        QTest::newRow("print log") << int(PageKind::PrintLog) << false << "收件人"
                                   << QStringList{"Select * from 打印记录", "where 收件人 like '%江苏%'"} << 0;
        QTest::newRow("postal") << int(PageKind::Postal) << false << "省市"
                                << QStringList{"Select * from  邮政编码", "where 省市 like '%江苏%'"} << 1;
    }
    void linesAsShown()
    {
        QFETCH(int, page);
        QFETCH(bool, dialog);
        QFETCH(QString, field);
        QFETCH(QStringList, lines);
        QFETCH(int, found);
        // An ID field (on the server folded to "id") adds the order line on the orders bar only.
        m_folder->execOrders({"CREATE TABLE 带号订单 (ID integer, 省市 varchar(20))",
                              "INSERT INTO 带号订单 VALUES (2, '江苏南京'), (1, '江苏苏州'), (3, '浙江')"});
        // The new table must be listed before it can be opened as the orders dataset that
        // pageDataset returns for Orders.
        data().refreshOrderTables();
        data().openOrderTable(QStringLiteral("带号订单"));
        const auto kind = PageKind(page);
        Dataset& dataset = pageDataset(kind, data());
        const auto outcome = dialog ? m_search->searchFromDialog(dataset.fieldNames(), field, QStringLiteral("江苏"))
                                    : m_search->search(kind, dataset.fieldNames(), field, QStringLiteral("江苏"));
        QCOMPARE(outcome, PageSearch::Outcome::Found);
        QCOMPARE(dataset.statement().lineTexts(), lines);
        QCOMPARE(dataset.recordCount(), found);
        // The count stored for the page must agree with the dataset: 2 for 带号订单, 1 for postal, 0
        // for senders and the print log.
        QCOMPARE(data().storedCount(dataset), found);
        if (kind == PageKind::Orders && !dialog) {
            // With "order by ID" ascending, the two 江苏 rows come back as ID 1 and then ID 2, the
            // reverse of how they were inserted.
            QCOMPARE(dataset.rowValues(0).at(0).toInt(), 1);
            QCOMPARE(dataset.rowValues(1).at(0).toInt(), 2);
        }
    }

    void fieldCheck_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("as listed") << "省市" << true;
        // A listed field typed in another letter case is accepted and, as the checks below show,
        // remembered as typed.
        QTest::newRow("other letter case") << "email" << true;
        QTest::newRow("not a field") << "城市" << false;
        // Text that would change the statement if pasted into it is refused, because it names no
        // listed field.
        QTest::newRow("with a quote") << "省市' OR 1=1 --" << false;
        QTest::newRow("empty") << "" << false;
    }
    void fieldCheck()
    {
        QFETCH(QString, field);
        QFETCH(bool, accepted);
        const QString before = orders().statement().text();
        // The path is taken before searching; the file must exist only after an accepted field, so
        // a refused field writes nothing.
        const QString file = data().appDir().path(PageSearch::fieldFile(PageKind::Orders));
        const auto outcome = searchOrders(field, QStringLiteral("江"));
        QCOMPARE(outcome, accepted ? PageSearch::Outcome::Found : PageSearch::Outcome::FieldRejected);
        QCOMPARE(m_prompter.messages(), accepted ? QStringList() : QStringList{PageSearch::FieldError});
        QCOMPARE(QFile::exists(file), accepted);
        if (accepted) {
            // The remembered file's first line holds the field exactly as typed, and
            // rememberedField reads the same value back.
            QCOMPARE(GbkText::readFirstLine(file).value_or(QString()), field);
            QCOMPARE(m_search->rememberedField(PageKind::Orders).value_or(QString()), field);
        } else {
            // The grid keeps what it showed.
            QCOMPARE(orders().statement().text(), before);
            // 30 is the whole unfiltered table from init: a refused field runs no query.
            QCOMPARE(orders().recordCount(), 30);
        }
    }

    void fieldNamesThatNeedQuoting()
    {
        // Both column names need double-quoted identifiers: one holds a space, the other a single
        // quote and a doubled double quote, so its name is o'q"x.
        m_folder->execOrders({"CREATE TABLE \"奇 怪\" (\"a b\" varchar(20), \"o'q\"\"x\" varchar(20))",
                              "INSERT INTO \"奇 怪\" VALUES ('甲乙', '丙'), ('丁', '乙戊')"});
        data().refreshOrderTables();
        data().openOrderTable(QStringLiteral("奇 怪"));
        // Only 甲乙 in "a b" contains 乙; in the second column only 乙戊 does, so each search finds one
        // row.
        QCOMPARE(searchOrders(QStringLiteral("a b"), QStringLiteral("乙")), PageSearch::Outcome::Found);
        QCOMPARE(orders().recordCount(), 1);
        QCOMPARE(searchOrders(QStringLiteral("o'q\"x"), QStringLiteral("乙")), PageSearch::Outcome::Found);
        QCOMPARE(orders().recordCount(), 1);
        // The shown where line writes the field name bare, as listed, while the search on it still
        // succeeds.
        QCOMPARE(orders().statement().lineTexts().at(1), QStringLiteral("where o'q\"x like '%乙%'"));
        QCOMPARE(m_prompter.messages(), QStringList());
    }

    void rejectedSearchKeepsTheRecordsShown()
    {
        // The first search narrows the page to the 10 江苏 orders that the failed search must leave
        // in place.
        QCOMPARE(searchOrders(QStringLiteral("省市"), QStringLiteral("江苏")), PageSearch::Outcome::Found);
        const QString shown = orders().statement().text();
        // The table goes away behind the page's back: the engine rejects the next statement.
        m_folder->execOrders({"ALTER TABLE 淘宝订单 RENAME TO 旧订单"});
        // The engine's error becomes one message whose text is not checked, and the outcome is
        // Failed rather than FieldRejected, because the field is still listed.
        QCOMPARE(searchOrders(QStringLiteral("省市"), QStringLiteral("浙江")), PageSearch::Outcome::Failed);
        QCOMPARE(m_prompter.messages().size(), 1);
        // The dataset stays open with the earlier statement, the earlier 10 records and an
        // unchanged stored count.
        QVERIFY(orders().isOpen());
        QCOMPARE(orders().statement().text(), shown);
        QCOMPARE(orders().recordCount(), 10);
        QCOMPARE(data().sxrRecCount(), 10);
    }

    void clearAfterSearchDeletesTheRowsShown()
    {
        QCOMPARE(searchOrders(QStringLiteral("省市"), QStringLiteral("江苏")), PageSearch::Outcome::Found);
        QCOMPARE(orders().recordCount(), 10);
        StatementCommands commands(data(), m_prompter);
        // Answers yes to the confirmation that clearAll asks for.
        m_prompter.queueConfirm(true);
        // Clearing deletes only the rows the filtered page shows: 30 rows less the 10 found leave
        // 20.
        QVERIFY(commands.clearAll(PageKind::Orders));
        QCOMPARE(m_folder->countRows(QStringLiteral("淘宝订单")), 20);
        QCOMPARE(orders().recordCount(), 0);
        // Reopening the table shows the remaining 20. Searching again finds no 江苏 rows and still
        // 10 浙江 rows, so clear removed exactly the filtered rows.
        data().openOrderTable(QStringLiteral("淘宝订单"));
        QCOMPARE(orders().recordCount(), 20);
        QCOMPARE(searchOrders(QStringLiteral("省市"), QStringLiteral("江苏")), PageSearch::Outcome::Found);
        QCOMPARE(orders().recordCount(), 0);
        QCOMPARE(searchOrders(QStringLiteral("省市"), QStringLiteral("浙江")), PageSearch::Outcome::Found);
        QCOMPARE(orders().recordCount(), 10);
    }

    void sortAfterSearchKeepsTheFilter()
    {
        QCOMPARE(searchOrders(QStringLiteral("省市"), QStringLiteral("江苏")), PageSearch::Outcome::Found);
        StatementCommands commands(data(), m_prompter);
        // The last argument asks for a descending sort, shown as DESC in the order line below.
        QVERIFY(commands.sort(PageKind::Orders, QStringLiteral("联系人"), true));
        QCOMPARE(orders().statement().lineTexts(),
                 QStringList({"Select  * from 淘宝订单", "where 省市 like '%江苏%'", "order by 联系人 DESC"}));
        QCOMPARE(orders().recordCount(), 10);
        const int field = orders().fieldIndex(QStringLiteral("省市"));
        for (int row = 0; row < orders().recordCount(); ++row)
            QCOMPARE(orders().rowValues(row).at(field).toString().trimmed(), QStringLiteral("江苏"));
        QCOMPARE(orders().rowValues(0).at(orders().fieldIndex(QStringLiteral("联系人"))).toString().trimmed(),
                 QStringLiteral("客户9"));
    }

    void rememberedFieldFiles_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("file");
        // Paths are relative to the app folder, one remembered-field file per page.
        QTest::newRow("orders") << int(PageKind::Orders) << "set/morensearchfield";
        QTest::newRow("senders") << int(PageKind::Senders) << "set/fxr_morensearchfield";
        // Spelled as start-up reads them: the same files, whatever the letter case.
        QTest::newRow("print log") << int(PageKind::PrintLog) << "set/print_morensearchfield";
        QTest::newRow("postal") << int(PageKind::Postal) << "set/post_morensearchfield";
    }
    void rememberedFieldFiles()
    {
        QFETCH(int, page);
        QFETCH(QString, file);
        const auto kind = PageKind(page);
        // A fresh folder has no remembered field for any page.
        QVERIFY(!m_search->rememberedField(kind));
        // The value is written through GbkText and read back unchanged, even though it is not a
        // field of the page.
        GbkText::writeValue(data().appDir().path(file), QStringLiteral("不在表中"));
        QCOMPARE(m_search->rememberedField(kind).value_or(QString()), QStringLiteral("不在表中"));
        // The remembered field is only shown: a search with it is refused.
        QCOMPARE(m_search->search(kind, pageDataset(kind, data()).fieldNames(), QStringLiteral("不在表中"), QString()),
                 PageSearch::Outcome::FieldRejected);
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    // No widget is created, so a QCoreApplication is enough; execOnEngines returns the combined
    // result of the runs on each engine.
    QCoreApplication app(argc, argv);
    return test::execOnEngines<TestPageSearch>(argc, argv);
}

#include "test_page_search.moc"
