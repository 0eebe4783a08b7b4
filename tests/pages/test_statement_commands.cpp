/*
 * Tests StatementCommands' sort, show-all and clear against a fresh PagesFolder for each test, all
 * of them made from a prototype that initTestCase builds once per engine. Each test gets a
 * StatementCommands built over the folder's DataModule and the ScriptedPrompter, which answers
 * confirm questions from answers queued before the call. The search helper adds a bound LIKE
 * condition to the orders statement, reopens the table and retakes the stored count, so
 * sxrRecCount then reflects the search. The checks cover the statement's line texts, the rows
 * shown, the stored counts and the rows left in the tables.
 */
#include "pages_fixture.h"

#include "common/error.h"
#include "common/prompter.h"
#include "pages/statement_commands.h"

#include <QtTest>

using namespace zorvex;

// Sort, show-all and clear on the page datasets, the orders table holding 100,000 rows, on
// both engines (on PostgreSQL the order tables are on the server, in server mode).
class TestStatementCommands : public QObject {
    Q_OBJECT
public:
    // The engine is the one execOnEngines chose for this run of the class.
    explicit TestStatementCommands(test::Engine engine) : m_engine(engine) {}

private:
    test::Engine m_engine;
    // Rebuilt in init and dropped in cleanup, so every test starts from the prototype's data.
    std::unique_ptr<test::PagesFolder> m_folder;
    // Cleared in init, so an answer one test leaves unused never reaches the next.
    ScriptedPrompter m_prompter;
    std::unique_ptr<StatementCommands> m_commands;

    DataModule& data() { return m_folder->data(); }
    Dataset& orders() { return data().orders(); }
    // A search's condition line, as the search commands build it: the text is bound.
    static Condition likeCondition(const QString& field, const QString& text)
    {
        Condition condition;
        // This is what lineTexts shows. For example, field 地址 and text "order by" give "where 地址
        // like '%order by%'", the line sortKeepsASearchThatMentionsOrderBy expects.
        condition.displayText = QStringLiteral("where %1 like '%%2%'").arg(field, text);
        // The field is double-quoted and the text is left as a ? placeholder, so searched text
        // such as "order by" never becomes part of the SQL.
        condition.sql = QStringLiteral("\"%1\" LIKE ? ESCAPE '\\'").arg(field);
        // The bound value wraps the text in %, so 江苏 is bound as %江苏%.
        condition.binds = {QString(u'%' + text + u'%')};
        return condition;
    }
    // Keeps the lines already on the statement (select and any order line), adds the condition and
    // reopens. retakeCount then sets the stored count to the searched rows, for example 33,333 for
    // 江苏.
    void search(const Condition& condition)
    {
        Statement statement = orders().statement();
        statement.addCondition(condition);
        orders().open(statement);
        data().retakeCount(orders());
    }

    // PostgreSQL is the engine whose order tables live on the server, and there the show-all texts
    // differ.
    bool onServer() const { return m_engine == test::Engine::Postgres; }

private Q_SLOTS:
    void initTestCase()
    {
        // Skips the whole class when this engine is not available, before any prototype is built.
        ZORVEX_SKIP_UNLESS_ENGINE(m_engine);
        // Built once for the class and dropped in cleanupTestCase.
        test::PagesFolder::buildPrototype(m_engine);
    }
    void cleanupTestCase()
    {
        test::PagesFolder::dropPrototype();
    }
    void init()
    {
        m_folder = std::make_unique<test::PagesFolder>(m_engine);
        m_prompter.clear();
        m_commands = std::make_unique<StatementCommands>(data(), m_prompter);
    }
    void cleanup()
    {
        // The commands go first, so they never outlive the DataModule they were built over.
        m_commands.reset();
        m_folder.reset();
    }

    void sortsBothWaysAndReplacesOnlyTheOrderLine()
    {
        // Every tenth 省市 is NULL: NULLs come first ascending and last descending on both engines.
        m_folder->execOrders({"CREATE TABLE 带号 (Id integer, 省市 varchar(20))",
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                              "INSERT INTO 带号 SELECT 100001 - i, CASE WHEN i % 10 = 0 THEN NULL "
                              "WHEN i % 2 = 0 THEN '江苏' ELSE '浙江' END FROM n"});
        // Opening builds a select line and an "order by id" line, as the next check shows.
        data().openOrderTable(QStringLiteral("带号"));
        QCOMPARE(orders().statement().lineTexts(),
                 QStringList({m_folder->orderSelectText("带号"), "order by id"}));
        // Ids count down from 100,000, so id 1 is the last row inserted (i = 100,000). Seeing it
        // first shows the order line was applied.
        QCOMPARE(orders().value("Id").toInt(), 1);

        // false sorts ascending. Only the order line is replaced; the select line stays as it was.
        QVERIFY(m_commands->sort(PageKind::Orders, QStringLiteral("省市"), false));
        QCOMPARE(orders().statement().lineTexts(),
                 QStringList({m_folder->orderSelectText("带号"), "order by 省市"}));
        QVERIFY(orders().value("省市").isNull());
        // moveToRow is zero-based. Rows 0–9,999 hold the 10,000 NULLs (every i that is a multiple
        // of ten), so row 10,000 is the first of the 40,000 江苏 rows.
        orders().moveToRow(10000);
        QCOMPARE(orders().value("省市").toString(), QStringLiteral("江苏"));
        // Sorting leaves the stored count alone.
        QCOMPARE(data().sxrRecCount(), 100000);

        // Descending gives the 50,000 浙江 rows first (0–49,999), then 江苏 (50,000–89,999), then the
        // NULLs (90,000–99,999). Row 89,999 checked below is therefore the last 江苏.
        QVERIFY(m_commands->sort(PageKind::Orders, QStringLiteral("省市"), true));
        QCOMPARE(orders().statement().lineTexts().last(), QStringLiteral("order by 省市 DESC"));
        QCOMPARE(orders().value("省市").toString(), QStringLiteral("浙江"));
        orders().last();
        // recordNumber is one-based, so the last of 100,000 rows is 100,000.
        QCOMPARE(orders().recordNumber(), 100000);
        QVERIFY(orders().value("省市").isNull());
        orders().moveToRow(89999);
        QCOMPARE(orders().value("省市").toString(), QStringLiteral("江苏"));

        // Show-all opens the table as at first: the server's way in server mode.
        QVERIFY(m_commands->showAll(PageKind::Orders));
        // The expected select and order texts differ per engine, as listed here.
        QCOMPARE(orders().statement().lineTexts(),
                 onServer() ? QStringList({"select  *  from 带号", "order by id"})
                            : QStringList({"select * from 带号", "order by ID"}));
        QCOMPARE(orders().value("Id").toInt(), 1);
    }

    void sortKeepsASearchThatMentionsOrderBy()
    {
        // These are the rows the search below finds, exactly 10 by the count checked next.
        m_folder->execOrders({"UPDATE 淘宝订单 SET 地址 = 'x order by y' WHERE 金额小写 <= 10"});
        search(likeCondition(QStringLiteral("地址"), QStringLiteral("order by")));
        QCOMPARE(orders().recordCount(), 10);
        QVERIFY(m_commands->sort(PageKind::Orders, QStringLiteral("联系人"), true));
        // The where line's text also contains "order by", yet it survives. Only the real order
        // line is replaced.
        QCOMPARE(orders().statement().lineTexts().size(), 3);
        QCOMPARE(orders().statement().lineTexts().at(1), QStringLiteral("where 地址 like '%order by%'"));
        QCOMPARE(orders().statement().lineTexts().at(2), QStringLiteral("order by 联系人 DESC"));
        QCOMPARE(orders().recordCount(), 10);
        // The stored count came from the search's retakeCount, and the sort kept it at 10.
        QCOMPARE(data().sxrRecCount(), 10);
        QCOMPARE(orders().value("联系人").toString(), QStringLiteral("客户9"));
    }

    void sortTakesAnyFieldName()
    {
        // On the server the column's own collation is a linguistic one; text still sorts by bytes.
        const QString collation = onServer() ? QStringLiteral(" COLLATE \"und-x-icu\"") : QString();
        // The table name holds a quote, one column a blank and the other a doubled quote (its name
        // is a"b), so the sort must quote any name it is given.
        m_folder->execOrders({"CREATE TABLE \"odd 'table\" (\"ship to\" varchar(20)" + collation + ", \"a\"\"b\" varchar(10))",
                              "INSERT INTO \"odd 'table\" VALUES ('b', '2'), ('c', '1'), ('a', '3'), ('B', '4')"});
        data().openOrderTable(QStringLiteral("odd 'table"));
        QVERIFY(m_commands->sort(PageKind::Orders, QStringLiteral("ship to"), false));
        // With byte order, uppercase B sorts before lowercase a.
        QCOMPARE(orders().value("ship to").toString(), QStringLiteral("B"));
        orders().next();
        QCOMPARE(orders().value("ship to").toString(), QStringLiteral("a"));
        // Ascending on a"b puts its '1' first, and that is the row whose ship to is c.
        QVERIFY(m_commands->sort(PageKind::Orders, QStringLiteral("a\"b"), false));
        QCOMPARE(orders().value("ship to").toString(), QStringLiteral("c"));
        QVERIFY(m_commands->showAll(PageKind::Orders));
        QCOMPARE(orders().recordCount(), 4);
    }

    void sortAppendsToAOneLineStatement()
    {
        // The senders statement has only its select line, so sort appends an order line.
        QVERIFY(m_commands->sort(PageKind::Senders, QStringLiteral("寄件人"), true));
        QCOMPARE(data().senders().statement().lineTexts(),
                 QStringList({"select * from 用户基本资料", "order by 寄件人 DESC"}));
        // 甲 (U+7532) sorts after 乙 (U+4E59) in the engine's binary order.
        QCOMPARE(data().senders().value("寄件人").toString(), QStringLiteral("甲"));
        // A second sort replaces that line instead of adding one, so there are still two lines.
        QVERIFY(m_commands->sort(PageKind::Senders, QStringLiteral("单位"), false));
        QCOMPARE(data().senders().statement().lineTexts().size(), 2);
    }

    void showAllDropsTheSearchAndRetakesTheOrdersCount()
    {
        // 33,333 of the 100,000 orders match 江苏.
        search(likeCondition(QStringLiteral("省市"), QStringLiteral("江苏")));
        QCOMPARE(data().sxrRecCount(), 33333);
        QVERIFY(m_commands->showAll(PageKind::Orders));
        QCOMPARE(orders().statement().lineTexts(),
                 QStringList({onServer() ? "select  *  from 淘宝订单" : "select * from 淘宝订单"}));
        // Show-all also clears any row limit; 0 stands for none.
        QCOMPARE(orders().statement().rowLimit(), 0);
        QCOMPARE(data().sxrRecCount(), 100000);
        // The number after the slash follows the stored count, which show-all retook as 100,000.
        QCOMPARE(data().countText(orders()), QStringLiteral("1/100000"));
    }

    void showAllOnSendersKeepsTheStoredCount()
    {
        // Inserted behind the dataset's back, so the page shows 3 rows while the stored count
        // stays at 2.
        m_folder->execOwnData({"INSERT INTO 用户基本资料 (寄件人) VALUES ('丙')"});
        QVERIFY(m_commands->showAll(PageKind::Senders));
        QCOMPARE(data().senders().recordCount(), 3);
        QCOMPARE(data().fxrRecCount(), 2);
        // The print log's stored count is 3 here.
        QVERIFY(m_commands->showAll(PageKind::PrintLog));
        QCOMPARE(data().printJiLuRecCount(), 3);
    }

    void clearAsksAndKeepsTheSearch_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("left");
        // A confirmed clear deletes only the 33,333 searched rows (100,000 − 33,333 = 66,667). A
        // refused one deletes nothing.
        QTest::newRow("confirmed") << true << 66667;
        QTest::newRow("refused") << false << 100000;
    }
    void clearAsksAndKeepsTheSearch()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, left);
        search(likeCondition(QStringLiteral("省市"), QStringLiteral("江苏")));
        Statement sorted = orders().statement();
        // Adds an order line to the searched statement, so the check below shows clear keeps both
        // the search and the sort.
        sorted.setOrder({{"联系人", false}}, "order by 联系人");
        orders().open(sorted);
        m_prompter.queueConfirm(confirmed);
        QCOMPARE(m_commands->clearAll(PageKind::Orders), confirmed);
        // Exactly one question is asked, whether it is confirmed or refused.
        QCOMPARE(m_prompter.shown(), QStringList({StatementCommands::ClearQuestion}));
        QCOMPARE(m_folder->countRows("淘宝订单"), left);
        QVERIFY(orders().isOpen());
        QCOMPARE(orders().statement().text(), sorted.text());
        // After a confirmed clear the reopened search finds nothing; after a refused one it still
        // finds 33,333.
        QCOMPARE(orders().recordCount(), confirmed ? 0 : 33333);
        // Clearing leaves the stored count as it was.
        QCOMPARE(data().sxrRecCount(), 33333);
    }

    void clearIsAllOrNone()
    {
        // A trigger that rejects one row makes the engine refuse the whole delete.
        if (onServer()) {
            m_folder->execOrders({"CREATE FUNCTION keep_row() RETURNS trigger LANGUAGE plpgsql AS "
                                  "$$ BEGIN IF old.联系人 = '客户77777' THEN RAISE EXCEPTION 'row 77777 is protected'; "
                                  "END IF; RETURN old; END $$",
                                  "CREATE TRIGGER keep BEFORE DELETE ON 淘宝订单 FOR EACH ROW EXECUTE FUNCTION keep_row()"});
        } else {
            m_folder->execOrders({"CREATE TRIGGER keep BEFORE DELETE ON 淘宝订单 WHEN old.联系人 = '客户77777' "
                                  "BEGIN SELECT RAISE(ABORT, 'row 77777 is protected'); END"});
        }
        // The delete is confirmed, so it is the engine that refuses it, not the user.
        m_prompter.queueConfirm(true);
        QVERIFY_THROWS_EXCEPTION(Error, m_commands->clearAll(PageKind::Orders));
        // No row is gone, not even the ones the trigger allowed.
        QCOMPARE(m_folder->countRows("淘宝订单"), 100000);
        QVERIFY(orders().isOpen());
        QCOMPARE(orders().recordCount(), 100000);
        // The failed transaction was rolled back at once: the connection takes the next commands.
        QVERIFY(m_commands->sort(PageKind::Orders, QStringLiteral("联系人"), true));
        // Descending on 联系人 puts 客户99999 first, showing the sort ran on the fresh statement.
        QCOMPARE(orders().value("联系人").toString(), QStringLiteral("客户99999"));
        orders().edit();
        orders().setValue("联系人", QStringLiteral("改过"));
        orders().post();
        // The stored value is read by bookmark, so the edit reached the table after the failed
        // clear.
        QCOMPARE(m_folder->storedText("淘宝订单", orders().bookmark(), "联系人"), QStringLiteral("改过"));
    }

    void nothingHappensWithoutAnOpenTable()
    {
        orders().close();
        // With the table closed, all three commands return false, ask nothing and delete nothing.
        QVERIFY(!m_commands->sort(PageKind::Orders, QStringLiteral("联系人"), false));
        QVERIFY(!m_commands->showAll(PageKind::Orders));
        QVERIFY(!m_commands->clearAll(PageKind::Orders));
        QVERIFY(!orders().isOpen());
        QVERIFY(m_prompter.shown().isEmpty());
        QCOMPARE(m_folder->countRows("淘宝订单"), 100000);
    }

    void postalCodesAreNeverCleared()
    {
        // The answer is queued only to show that it goes unused: Postal is refused before any
        // question.
        m_prompter.queueConfirm(true);
        QVERIFY(!m_commands->clearAll(PageKind::Postal));
        QCOMPARE(data().postal().recordCount(), 3);
    }

    void clearsSendersAndPrintLog()
    {
        // One answer for each of the two clears.
        m_prompter.queueConfirm(true);
        m_prompter.queueConfirm(true);
        QVERIFY(m_commands->clearAll(PageKind::Senders));
        QVERIFY(m_commands->clearAll(PageKind::PrintLog));
        QCOMPARE(data().senders().recordCount(), 0);
        QCOMPARE(data().printLog().recordCount(), 0);
        // The print log shows 0 rows, but its stored count stays 3 after clearing.
        QCOMPARE(data().countText(data().printLog()), QStringLiteral("0/3"));
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    QCoreApplication app(argc, argv);
    // Runs the class once per engine; the QCoreApplication exists before any test starts.
    return test::execOnEngines<TestStatementCommands>(argc, argv);
}
#include "test_statement_commands.moc"
