/*
 * Runs the search command-line command on a SQLite folder of 30 generated orders through
 * test::runCommand, which returns the exit code, standard output and standard error. A result is a
 * header line of field names followed by one line per record, with cells joined by tabs and
 * control characters written as backslash escapes. Refusals print nothing on standard output: the
 * expected code is 1 for an unknown field or table and 2 for an unknown page or a missing option.
 */
#include "pages/pages_fixture.h"
#include "support/test_support.h"

#include "search/page_search.h"
#include "search/search_command.h"

#include <QtTest>

using namespace zorvex;

// `zorvex search`: the page's records found, as a header line and tab-separated rows.
class TestSearchCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PagesFolder> m_folder;

    // A new SearchCommand for every call, run against the folder's app directory.
    test::CommandRun search(const QStringList& args)
    {
        SearchCommand command;
        return test::runCommand(command, m_folder->appDir(), args);
    }

private Q_SLOTS:
    void init() { m_folder = std::make_unique<test::PagesFolder>(test::Engine::Sqlite, 30); }
    void cleanup() { m_folder.reset(); }

    void printsHeaderAndEscapedRows()
    {
        // The value holds a tab, a newline, a backslash, a percent sign and a carriage return, all
        // built with char() so they reach the table unescaped.
        m_folder->execOrders({"INSERT INTO 淘宝订单 (联系人, 备注) VALUES ('标记', 'a' || char(9) || 'b' || char(10) || 'c\\d%' || char(13))"});
        const auto r = search({"--page", "orders", "--field", "备注", "--text", "c\\d%"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        const QStringList lines = r.out.split(u'\n');
        // Three pieces: the header, the one matching row, and the empty text after the final
        // newline.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines[0], m_folder->data().orders().fieldNames().join(u'\t'));
        const QStringList cells = lines[1].split(u'\t');
        QCOMPARE(cells.size(), m_folder->data().orders().fieldNames().size());
        QCOMPARE(cells.at(m_folder->data().orders().fieldIndex("联系人")), QStringLiteral("标记"));
        // Tab, newline and carriage return become \t, \n and \r, a backslash is doubled, and %
        // stays as it is.
        QCOMPARE(cells.at(m_folder->data().orders().fieldIndex("备注")), QStringLiteral("a\\tb\\nc\\\\d%\\r"));
        // A carriage return inside a value cannot end a line either.
        QVERIFY(!r.out.contains(u'\r'));
        // A script's search leaves the window's remembered field alone.
        QCOMPARE(m_folder->appDir().fileExists(PageSearch::fieldFile(PageKind::Orders)), false);
    }

    void pagesAndTables_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        QTest::newRow("postal") << QStringList{"--page", "postal", "--field", "省市", "--text", "江苏"}
                                << "邮政编码\t省市\t县市\n210000\t江苏省\t南京市\n";
        // The --option=value form is accepted as well as separate arguments.
        QTest::newRow("senders, other letter case") << QStringList{"--page=senders", "--field=单位", "--text=二"}
                                                    << "寄件人\t单位\t地址\t邮政编码\t电话\t手机\t登记日期\n乙\t二店\t\t\t\t\t\n";
        // NAME finds the column defined as name, the header keeps the defined spelling, and "b"
        // matches "Ab" regardless of letter case.
        QTest::newRow("named table") << QStringList{"--page", "orders", "--table", "小表", "--field", "NAME", "--text", "b"}
                                     << "name\tn\nAb\t2\n";
        QTest::newRow("nothing found") << QStringList{"--page", "log", "--field", "收件人", "--text", "赵"}
                                       << QString();
    }
    void pagesAndTables()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        // Created for every row, but only the named-table row reads it.
        m_folder->execOrders({"CREATE TABLE 小表 (name varchar(10), n integer)", "INSERT INTO 小表 VALUES ('Ab', 2), ('c', 3)"});
        const auto r = search(args);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        if (out.isEmpty())
            QVERIFY(r.out.count(u'\n') == 1);
        else
            QCOMPARE(r.out, out);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        QTest::newRow("unknown field") << QStringList{"--page", "orders", "--field", "城市", "--text", "x"} << 1
                                       << "zorvex search: 查询字段错误！\n";
        QTest::newRow("unknown table") << QStringList{"--page", "orders", "--table", "无表", "--field", "a", "--text", "x"} << 1
                                       << QString();
        QTest::newRow("unknown page") << QStringList{"--page", "all", "--field", "a", "--text", "x"} << 2 << QString();
        QTest::newRow("no text") << QStringList{"--page", "log", "--field", "收件人"} << 2 << QString();
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        const auto r = search(args);
        QCOMPARE(r.code, code);
        QCOMPARE(r.out, QString());
        // Rows without a fixed message require only that something was written to standard error.
        if (!err.isEmpty())
            QCOMPARE(r.err, err);
        else
            QVERIFY(!r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSearchCommand)
#include "test_search_command.moc"
