/*
 * Runs the compound query through CompoundQueryRun against a PagesFolder whose 淘宝订单 holds 30
 * generated orders plus the seven marked ones, then checks what each run leaves behind. A run
 * takes the given rows padded to RowCount and returns the number found, or nullopt when it refuses
 * the settings. It also rewrites the page dataset's statement lines and reports refusals through
 * the ScriptedPrompter. Each slot gets a new folder in init, so inserted rows and opened tables
 * never carry over between slots. The data-driven slots pair a _data table of rows with the
 * expected statement lines, the 联系人 values shown and the messages.
 */
#include "pages/pages_fixture.h"

#include "common/prompter.h"
#include "search/compound_query_run.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

// Registers the row list with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// it as a column value.
Q_DECLARE_METATYPE(QList<zorvex::CompoundRow>)

namespace {

// The marked orders the found cases search among (联系人, 备注, 金额小写); the 30 generated
// orders leave 备注 NULL and are named 客户<i>.
struct Marked {
    QString contact;
    QString note;
    double amount;
};
const QList<Marked> MarkedRows = {
    {"m01", "'; DROP TABLE 用户基本资料; --", 5},
    {"m02", "打五折50%", 10},
    {"m03", "500元", 40},
    {"m04", "a_c", 4},
    {"m05", "abc", 100},
    {"m06", "ABC", 9},
    {"m07", "O'Brien", 5.5},
};

// Takes its parameters in the order a test reads best and returns them in CompoundRow's own order
// (open, field, condition, content, close, relation); relation defaults to Both, which the
// expected lines show as "and".
CompoundRow row(const QString& field, const QString& condition, const QString& content, const QString& open = {},
                const QString& close = {}, const QString& relation = CompoundQuery::Both)
{
    return {open, field, condition, content, close, relation};
}

// Five rows: the given ones, then empty rows.
QList<CompoundRow> rows(QList<CompoundRow> given)
{
    // A list already at or above RowCount is returned unchanged; shorter lists get
    // default-constructed rows, which a run treats as empty.
    while (given.size() < CompoundQuery::RowCount)
        given.append(CompoundRow{});
    return given;
}

} // namespace

// The compound query on both engines (on PostgreSQL the order tables are on the server): the
// lines as shown, values found literally and compared in their field's type, settings refused
// before anything runs, and the query's conditions kept by clearing.
class TestCompoundQuery : public QObject {
    Q_OBJECT
public:
    // execOnEngines creates one instance per engine, so every slot runs once on each engine.
    explicit TestCompoundQuery(test::Engine engine) : m_engine(engine) {}

private:
    test::Engine m_engine;
    std::unique_ptr<test::PagesFolder> m_folder;
    ScriptedPrompter m_prompter;

    DataModule& data() { return m_folder->data(); }
    Dataset& orders() { return data().orders(); }
    // Builds a fresh CompoundQueryRun on every call; only the data module and the prompter carry
    // state from one run to the next.
    std::optional<int> run(const QList<CompoundRow>& given, CompoundQuery::Scope scope = CompoundQuery::Scope::Orders)
    {
        return CompoundQueryRun(data(), m_prompter).run(scope, rows(given));
    }
    void insertMarked()
    {
        // Values bind by position, so the five addBindValue calls per row must follow the column
        // order of the INSERT.
        QSqlQuery query(m_folder->orderDatabase());
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO 淘宝订单 (联系人, 备注, 金额小写, 省市, 县市) VALUES (?, ?, ?, ?, ?)")));
        for (const Marked& m : MarkedRows) {
            query.addBindValue(m.contact);
            query.addBindValue(m.note);
            query.addBindValue(m.amount);
            // Only m03 gets 广东省 and 广州, which makes it the single hit of the "example" case; every
            // other marked order gets 江苏 and 南京.
            query.addBindValue(m.contact == QLatin1String("m03") ? QStringLiteral("广东省") : QStringLiteral("江苏"));
            query.addBindValue(m.contact == QLatin1String("m03") ? QStringLiteral("广州") : QStringLiteral("南京"));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Skips the whole class when this engine is not available.
        ZORVEX_SKIP_UNLESS_ENGINE(m_engine);
    }
    void init()
    {
        m_folder = std::make_unique<test::PagesFolder>(m_engine, 30);
        m_prompter.clear();
        // The rows go straight into the order database, so the page only sees the marked orders
        // after reopenOrders.
        insertMarked();
        data().reopenOrders();
    }
    void cleanup()
    {
        m_folder.reset();
    }

    void linesAsShown_data()
    {
        QTest::addColumn<QList<CompoundRow>>("given");
        QTest::addColumn<QStringList>("conditionLines");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("example") << QList<CompoundRow>{row("省市", "包含", "广东"), row("县市", "等于", "广州", "(", ")")}
                                 << QStringList{"where 省市 like '%广东%'", "and (县市 = '广州')"} << QStringList{"m03"};
        // Traced: only m05 ('abc') and m06 ('ABC') pass the bracketed part; m05's 金额小写 of 100 then
        // fails < 50, while m06 has 9 and passes, leaving m06 alone.
        QTest::newRow("(( in row 1, )) in row 3")
            << QList<CompoundRow>{row("联系人", "前缀", "m", "(("), row("备注", "等于", "abc"),
                                  row("备注", "等于", "ABC", {}, "))", CompoundQuery::Either),
                                  row("金额小写", "小于", "50"), row("联系人", "不等于", "m01")}
            << QStringList{"where ((联系人 like 'm%'", "and 备注 = 'abc'", "or 备注 = 'ABC'))", "and 金额小写 < '50'",
                           "and 联系人 <>  'm01'"}
            << QStringList{"m06"};
        QTest::newRow("brackets group the or")
            << QList<CompoundRow>{row("备注", "等于", "abc", "("), row("备注", "等于", "ABC", {}, ")", CompoundQuery::Either),
                                  row("联系人", "后缀", "6")}
            << QStringList{"where (备注 = 'abc'", "or 备注 = 'ABC')", "and 联系人 like '%6'"} << QStringList{"m06"};
        QTest::newRow("does not contain") << QList<CompoundRow>{row("备注", "不包含", "a"), row("联系人", "前缀", "m")}
                                          << QStringList{"where 备注 not like  '%a%'", "and 联系人 like 'm%'"}
                                          << QStringList{"m02", "m03", "m07"};
        // The content is written quoted as text, yet 金额小写 is compared as a number: the expected
        // hits are m01 (5) and the generated 客户5, not m07 (5.5).
        QTest::newRow("equal 5 written as text") << QList<CompoundRow>{row("金额小写", "等于", "5")}
                                                 << QStringList{"where 金额小写 = '5'"} << QStringList{"m01", "客户5"};
        QTest::newRow("greater or equal, less or equal")
            << QList<CompoundRow>{row("金额小写", "大于等于", "9"), row("金额小写", "小于等于", "10")}
            << QStringList{"where 金额小写 >= '9'", "and 金额小写 <= '10'"} << QStringList{"m02", "m06", "客户10", "客户9"};
        // The unknown condition 像 drops row 2 entirely, its relation included, so only row 1's
        // line remains.
        QTest::newRow("unknown condition leaves its row out")
            << QList<CompoundRow>{row("联系人", "等于", "m05"), row("联系人", "像", "m06", {}, {}, CompoundQuery::Either)}
            << QStringList{"where 联系人 = 'm05'"} << QStringList{"m05"};
        // 包含 ignores letter case here, while 等于 in the bracket cases tells 'abc' from 'ABC'.
        QTest::newRow("contains ignores letter case") << QList<CompoundRow>{row("联系人", "包含", "M05")}
                                                        << QStringList{"where 联系人 like '%M05%'"} << QStringList{"m05"};
        // The empty second row is skipped without breaking the chain: row 3's Either becomes an
        // "or" line directly after row 1.
        QTest::newRow("empty row between") << QList<CompoundRow>{row("联系人", "等于", "m05"), CompoundRow{},
                                                                 row("联系人", "等于", "m06", {}, {}, CompoundQuery::Either)}
                                           << QStringList{"where 联系人 = 'm05'", "or 联系人 = 'm06'"}
                                           << QStringList{"m05", "m06"};
    }
    void linesAsShown()
    {
        QFETCH(QList<CompoundRow>, given);
        QFETCH(QStringList, conditionLines);
        QFETCH(QStringList, found);
        const std::optional<int> count = run(given);
        QCOMPARE(m_prompter.messages(), QStringList());
        QVERIFY(count);
        // Every expected statement starts with the page's fixed first line, written with two
        // spaces, and the lines are compared text for text.
        QCOMPARE(orders().statement().lineTexts(), QStringList{"Select  * from 淘宝订单"} + conditionLines);
        QCOMPARE(test::shownValues(orders()), found);
        QCOMPARE(*count, found.size());
        // sxrRecCount must follow the number shown, so it is checked against the same expected
        // list.
        QCOMPARE(data().sxrRecCount(), found.size());
    }

    void firstLines_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("first");
        // The spacing of the first line differs per scope and is compared exactly.
        QTest::newRow("template page") << int(CompoundQuery::Scope::TemplatePage) << "联系人" << "Select   * from 淘宝订单";
        QTest::newRow("senders") << int(CompoundQuery::Scope::Senders) << "单位" << "Select * from 用户基本资料";
        QTest::newRow("print log") << int(CompoundQuery::Scope::PrintLog) << "收件人" << "Select * from 打印记录";
        QTest::newRow("postal") << int(CompoundQuery::Scope::Postal) << "省市" << "Select * from 邮政编码";
    }
    void firstLines()
    {
        QFETCH(int, scope);
        QFETCH(QString, field);
        QFETCH(QString, first);
        const auto s = CompoundQuery::Scope(scope);
        // The dataset checked is the one behind the page that the scope belongs to, which is not
        // always the orders page.
        Dataset& dataset = pageDataset(CompoundQuery::pageOf(s), data());
        QVERIFY(run({row(field, "包含", "")}, s)); // an empty content takes no part
        QCOMPARE(dataset.statement().lineTexts(), QStringList{first});
        QCOMPARE(m_prompter.messages(), QStringList());
        // With no condition, the page shows every stored row of its table.
        QCOMPARE(data().storedCount(dataset), dataset.recordCount());
        // A run that matches nothing returns 0 rather than nullopt; only refused settings give
        // nullopt.
        QCOMPARE(run({row(field, "包含", "不在其中")}, s), 0);
        QCOMPARE(dataset.statement().lineTexts(), (QStringList{first, "where " + field + " like '%不在其中%'"}));
    }

    void orderById()
    {
        // A table with an ID column gets "order by ID" appended after the conditions.
        m_folder->execOrders({"CREATE TABLE 带号订单 (ID integer, 省市 varchar(20))",
                              "INSERT INTO 带号订单 VALUES (2, '广东广州'), (1, '广东深圳'), (3, '浙江')"});
        data().refreshOrderTables();
        data().openOrderTable(QStringLiteral("带号订单"));
        QCOMPARE(run({row("省市", "包含", "广东")}), 2);
        QCOMPARE(orders().statement().lineTexts(),
                 (QStringList{"Select  * from 带号订单", "where 省市 like '%广东%'", "order by ID"}));
        // Row 2 was inserted first, yet the first row shown has ID 1 because of that ordering.
        QCOMPARE(orders().rowValues(0).at(0).toInt(), 1);
    }

    void foundLiterally_data()
    {
        QTest::addColumn<QList<CompoundRow>>("given");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("statement as a value") << QList<CompoundRow>{row("备注", "等于", "'; DROP TABLE 用户基本资料; --")}
                                              << QStringList{"m01"};
        QTest::newRow("statement in contains") << QList<CompoundRow>{row("备注", "包含", "DROP TABLE")} << QStringList{"m01"};
        QTest::newRow("quote") << QList<CompoundRow>{row("备注", "等于", "O'Brien")} << QStringList{"m07"};
        QTest::newRow("quote begins") << QList<CompoundRow>{row("备注", "前缀", "O'")} << QStringList{"m07"};
        // % and _ in the content match only themselves: "50%" finds m02, and "_" finds m04 but not
        // m05's abc.
        QTest::newRow("percent literal") << QList<CompoundRow>{row("备注", "包含", "50%")} << QStringList{"m02"};
        QTest::newRow("percent ends") << QList<CompoundRow>{row("备注", "后缀", "%")} << QStringList{"m02"};
        QTest::newRow("underscore literal") << QList<CompoundRow>{row("备注", "包含", "_")} << QStringList{"m04"};
        // Worked: as text, '10' and '100' sort below '5'; compared as numbers, m02 (10) and m05
        // (100) are found along with m03, m06 and m07.
        QTest::newRow("greater compares numbers") << QList<CompoundRow>{row("金额小写", "大于", "5"), row("联系人", "前缀", "m")}
                                                  << QStringList{"m02", "m03", "m05", "m06", "m07"};
        QTest::newRow("less compares numbers") << QList<CompoundRow>{row("金额小写", "小于", "10"), row("联系人", "前缀", "m")}
                                               << QStringList{"m01", "m04", "m06", "m07"};
        QTest::newRow("decimal equals") << QList<CompoundRow>{row("金额小写", "等于", "5.5")} << QStringList{"m07"};
        QTest::newRow("number field contains") << QList<CompoundRow>{row("金额小写", "包含", "40")} << QStringList{"m03"};
    }
    void foundLiterally()
    {
        QFETCH(QList<CompoundRow>, given);
        QFETCH(QStringList, found);
        // The table's row count and the senders' two records are checked after the run, to show
        // that a value shaped like a statement changed nothing.
        const int orderRows = m_folder->countRows(QStringLiteral("淘宝订单"));
        QCOMPARE(run(given), found.size());
        QCOMPARE(m_prompter.messages(), QStringList());
        QCOMPARE(test::shownValues(orders()), found);
        QCOMPARE(m_folder->countRows(QStringLiteral("淘宝订单")), orderRows);
        data().openSenders();
        QCOMPARE(data().senders().recordCount(), 2);
    }

    void refused_data()
    {
        QTest::addColumn<QList<CompoundRow>>("given");
        QTest::addColumn<QString>("message");
        // Unbalanced bracket counts get BracketMismatch; every other bad setting gets
        // SettingError.
        const QString mismatch = CompoundQuery::BracketMismatch;
        const QString setting = CompoundQuery::SettingError;
        QTest::newRow("( alone") << QList<CompoundRow>{row("联系人", "包含", "m", "(")} << mismatch;
        // Row 2 is left out for its empty content, but its "(" still counts toward the bracket
        // balance.
        QTest::newRow("bracket of a row left out counts")
            << QList<CompoundRow>{row("联系人", "包含", "m"), row("省市", "包含", "", "(")} << mismatch;
        QTest::newRow("letters in a bracket box") << QList<CompoundRow>{row("联系人", "包含", "m", "x", ")")} << setting;
        const QString statement = QStringLiteral("'; DROP TABLE 用户基本资料; --");
        QTest::newRow("statement in a bracket box")
            << QList<CompoundRow>{row("联系人", "包含", "m", statement, QString(statement.size(), u')'))} << setting;
        // The counts balance, but a ")" before any "(" is refused as a setting rather than as a
        // mismatch.
        QTest::newRow("closed before opened")
            << QList<CompoundRow>{row("联系人", "包含", "m", {}, ")"), row("省市", "包含", "江", "(")} << setting;
        // The counts balance over all rows, yet leaving out row 2 would leave row 1's "("
        // unclosed, so it is refused as a setting.
        QTest::newRow("bracket of a row left out unbalances")
            << QList<CompoundRow>{row("联系人", "包含", "m", "("), row("省市", "包含", "", {}, ")")} << setting;
        QTest::newRow("field not in the table") << QList<CompoundRow>{row("不存在", "包含", "m")} << setting;
        QTest::newRow("statement as a field")
            << QList<CompoundRow>{row("联系人 = 联系人; DROP TABLE 用户基本资料; --", "包含", "m")} << setting;
        // The relation must be exactly Both or Either; any other text is refused.
        QTest::newRow("relation not one of two")
            << QList<CompoundRow>{row("联系人", "包含", "m"), row("省市", "包含", "江", {}, {}, "或者")} << setting;
        // A filled row after an empty row 1 is refused, because the conditions must begin in row
        // 1.
        QTest::newRow("row after an empty row 1") << QList<CompoundRow>{CompoundRow{}, row("省市", "包含", "江")} << setting;
        QTest::newRow("row 1's condition unknown")
            << QList<CompoundRow>{row("联系人", "像", "m"), row("省市", "包含", "江")} << setting;
        // For a number field, text that cannot be read as a number is refused before anything
        // runs.
        QTest::newRow("text compared with a number") << QList<CompoundRow>{row("金额小写", "大于", "五")} << setting;
    }
    void refused()
    {
        QFETCH(QList<CompoundRow>, given);
        QFETCH(QString, message);
        // A first successful run sets the page to m05, so the refused run can be checked against a
        // known earlier state.
        QVERIFY(run({row("联系人", "等于", "m05")}));
        const QStringList before = orders().statement().lineTexts();
        QCOMPARE(run(given), std::nullopt);
        QCOMPARE(m_prompter.messages(), QStringList{message});
        // The page keeps what it showed.
        QVERIFY(orders().isOpen());
        QCOMPARE(orders().statement().lineTexts(), before);
        QCOMPARE(test::shownValues(orders()), QStringList{"m05"});
        // sxrRecCount stays at the earlier run's 1.
        QCOMPARE(data().sxrRecCount(), 1);
        data().openSenders();
        QCOMPARE(data().senders().recordCount(), 2);
    }

    void clearingDeletesWhatIsShown()
    {
        const int orderRows = m_folder->countRows(QStringLiteral("淘宝订单"));
        // The run finds m05 ('abc') and m07 ('O'Brien'): 2 rows.
        QCOMPARE(run({row("备注", "等于", "abc", "("), row("备注", "等于", "O'Brien", {}, ")", CompoundQuery::Either)}), 2);
        // deleteAll removes exactly the rows shown, so the count drops by 2; after reopening, m06,
        // whose 备注 'ABC' differs only in case, is still there.
        orders().deleteAll();
        QCOMPARE(m_folder->countRows(QStringLiteral("淘宝订单")), orderRows - 2);
        QCOMPARE(orders().recordCount(), 0);
        data().reopenOrders();
        QVERIFY(!test::shownValues(orders()).contains(QStringLiteral("m05")));
        QVERIFY(test::shownValues(orders()).contains(QStringLiteral("m06")));
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    // Creates the core application; execOnEngines then runs the class once per engine.
    QCoreApplication app(argc, argv);
    return test::execOnEngines<TestCompoundQuery>(argc, argv);
}

#include "test_compound_query.moc"
