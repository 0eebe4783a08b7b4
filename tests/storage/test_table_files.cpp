/*
 * Exercises TableFiles, which creates and drops order tables, once per storage engine, against a
 * PagesFolder whose open order table Orders holds OrderRows rows. A successful create is checked
 * for one orderTablesChanged signal, the new name in orderTables and the open table left alone. A
 * refused one is checked for its exact Error message, no signal and an unchanged table list.
 * Hostile names (quotes, an embedded DROP TABLE, brackets) go through create, open, edit, sort,
 * clear, import, print and drop. otherCounts compares every other table's row count before and
 * after, to show nothing else was touched.
 */
#include "engine_database.h"
#include "pages_fixture.h"

#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "import/import_command.h"
#include "print/print_command.h"
#include "print_fixture.h"
#include "storage/shop_access.h"
#include "pages/statement_commands.h"
#include "storage/data_module.h"
#include "storage/dataset.h"
#include "storage/number_counter.h"
#include "storage/sqlite_dialect.h"
#include "storage/table_files.h"
#include "storage/working_folder.h"
#include "support/test_support.h"

#include <QFile>
#include <functional>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;
using test::Engine;

namespace {

// Name of the order table each PagesFolder here creates and keeps open; table lists are compared
// against it.
const QString Orders = QStringLiteral("淘宝订单");
constexpr int OrderRows = 5;

// Row counts of every table the test does not create: the order tables and the local ones.
QMap<QString, int> otherCounts(test::PagesFolder& f, const QStringList& orderTables)
{
    QMap<QString, int> counts;
    for (const QString& table : orderTables)
        counts.insert(QStringLiteral("orders/") + table, f.countRows(table));
    // Returns -1 when the count fails, for example because the table is gone, so a dropped table
    // changes the map.
    const auto local = [](const QSqlDatabase& db, const QString& table) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT count(*) FROM ") + table);
        return query.next() ? query.value(0).toInt() : -1;
    };
    Databases& dbs = f.folder().databases();
    counts.insert(QStringLiteral("打印记录"), local(dbs.printLog(), QStringLiteral("打印记录")));
    counts.insert(QStringLiteral("用户基本资料"), local(dbs.ownData(), QStringLiteral("用户基本资料")));
    counts.insert(QStringLiteral("邮政编码"), local(dbs.ownData(), QStringLiteral("邮政编码")));
    counts.insert(QStringLiteral("local/淘宝订单"), local(dbs.orderDatabase(), QStringLiteral("淘宝订单")));
    return counts;
}

// Points the folder's sqlon.dat and sql.dat at the server the PostgreSQL folder uses, so the
// command line finds the same order tables.
void useServerFiles(test::PagesFolder& f, const QString& connection)
{
    // The value 1 in sqlon.dat and the connection in sql.dat together send the command line to the
    // server.
    GbkText::writeValue(f.appDir().path(QStringLiteral("sqlon.dat")), QStringLiteral("1"));
    GbkText::writeValue(f.appDir().path(QStringLiteral("sql.dat")), connection);
}

} // namespace

class TestTableFiles : public QObject {
    Q_OBJECT
public:
    // Each instance runs every test against one engine; m_engine chooses the fixture database and
    // the engine-specific expectations.
    explicit TestTableFiles(Engine engine) : m_engine(engine) {}

private Q_SLOTS:
    void initTestCase() { ZORVEX_SKIP_UNLESS_ENGINE(m_engine); }

    void namesWorkFromCreateToDrop_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("chinese") << QStringLiteral("订单2024");
        QTest::newRow("space") << QStringLiteral("my orders");
        QTest::newRow("quote") << QStringLiteral("O'Neil");
        // The double quote must be doubled inside the quoted identifier; otherwise the rest would
        // run as a second statement that drops the print log.
        QTest::newRow("statement") << QStringLiteral("x\"; DROP TABLE 打印记录; --");
        QTest::newRow("brackets") << QStringLiteral("[a]");
        // 63 ASCII characters are 63 bytes, the longest name the server accepts according to the
        // refusal messages below.
        QTest::newRow("63 characters") << QString(63, u'n');
    }
    void namesWorkFromCreateToDrop()
    {
        QFETCH(QString, name);
        test::PagesFolder f(m_engine, OrderRows);
        const QMap<QString, int> before = otherCounts(f, {Orders});
        QSignalSpy listed(&f.data(), &DataModule::orderTablesChanged);

        TableFiles(f.data()).create(name);
        QCOMPARE(listed.count(), 1);
        QCOMPARE(f.data().orderTables(), (QStringList{Orders, name}));
        // The open table stays open.
        QCOMPARE(f.data().currentTableName(), Orders);
        QCOMPARE(f.data().orders().recordCount(), OrderRows);

        // Opened: the default file's columns, in order, with their kinds.
        f.data().openOrderTable(name);
        QCOMPARE(f.data().currentTableName(), name);
        QStringList expectedFields;
        const QStringList columnLines = WorkingFolder::defaultNewTableLines();
        // The default column file starts with a ( line and ends with a ) line, so mid(1, size - 2)
        // keeps only the column lines. The text before each line's first space is the column name:
        // for example, 甲 char(6), gives 甲.
        for (const QString& line : columnLines.mid(1, columnLines.size() - 2))
            expectedFields.append(line.section(u' ', 0, 0));
        // The server folds unquoted column names to lower case (Email becomes email); the program
        // finds fields without regard to letter case.
        const QStringList fieldNames = f.data().orders().fieldNames();
        QCOMPARE(fieldNames.size(), expectedFields.size());
        for (qsizetype i = 0; i < fieldNames.size(); ++i)
            QCOMPARE(fieldNames[i].toLower(), expectedFields[i].toLower());
        const FieldList fields = f.data().orders().fields();
        QCOMPARE(fields[indexOfField(fields, QStringLiteral("地址"))].type, FieldType::Text);
        QCOMPARE(fields[indexOfField(fields, QStringLiteral("地址"))].size, 60);
        QCOMPARE(fields[indexOfField(fields, QStringLiteral("金额小写"))].type, FieldType::Floating);
        QCOMPARE(fields[indexOfField(fields, QStringLiteral("备注"))].type, FieldType::Memo);

        // Records added through the dataset, sorted, cleared.
        Dataset& orders = f.data().orders();
        // Contacts go in out of order, so the later sort has something to reorder.
        for (const QString& contact : {QStringLiteral("乙"), QStringLiteral("甲"), QStringLiteral("丙")}) {
            orders.append();
            orders.setValue(QStringLiteral("联系人"), contact);
            orders.post();
        }
        QCOMPARE(f.countRows(name), 3);
        ScriptedPrompter prompter;
        StatementCommands commands(f.data(), prompter);
        QVERIFY(commands.sort(PageKind::Orders, QStringLiteral("金额小写"), false));
        QVERIFY(commands.sort(PageKind::Orders, QStringLiteral("联系人"), true));
        orders.first();
        QCOMPARE(orders.value(QStringLiteral("联系人")).toString(), QStringLiteral("甲"));
        orders.last();
        QCOMPARE(orders.value(QStringLiteral("联系人")).toString(), QStringLiteral("丙"));
        QCOMPARE(orders.recordCount(), 3);
        // clearAll asks for confirmation through the prompter; the queued yes lets it delete every
        // row of the new table.
        prompter.queueConfirm(true);
        QVERIFY(commands.clearAll(PageKind::Orders));
        QCOMPARE(f.countRows(name), 0);

        // Dropped once another table is open; every other table kept its rows.
        f.data().openOrderTable(Orders);
        TableFiles(f.data()).drop(name);
        QCOMPARE(f.data().orderTables(), QStringList{Orders});
        // Equal counts on every other table show that the hostile names touched nothing else.
        QCOMPARE(otherCounts(f, {Orders}), before);
    }

    void importsIntoTheNewTable()
    {
        test::PagesFolder f(m_engine, OrderRows);
        const QString name = QStringLiteral("x\"; DROP TABLE 打印记录; --");
        TableFiles(f.data()).create(name);
        // On PostgreSQL the command line reads its connection from the folder's files, so they
        // must name the server the fixture uses.
        if (m_engine == Engine::Postgres)
            useServerFiles(f, f.serverConnectionString());
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("orders.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A header line naming two columns, then two records, with CRLF line ends, encoded as
        // UTF-8.
        file.write(QStringLiteral("联系人,地址\r\n张三,北京\r\n李四,上海\r\n").toUtf8());
        file.close();
        ImportCommand command;
        const test::CommandRun run = test::runCommand(command, f.appDir(), {csv, QStringLiteral("--table"), name});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // Both records land in the new table, and the fixture's Orders keeps its rows.
        QCOMPARE(f.countRows(name), 2);
        QCOMPARE(f.countRows(Orders), OrderRows);
    }

    void printsFromTheNewTable()
    {
        if (m_engine != Engine::Sqlite)
            QSKIP("the print fixture's folder is local");
        test::PrintFixture f;
        f.saveTemplate();
        const QString name = QStringLiteral("x\"; DROP TABLE 打印记录; --");
        {
            // The DataModule is destroyed at the end of this block, before the row is inserted
            // directly and before the command opens the folder itself.
            DataModule data(f.folder.appDir());
            ShopAccess(data).open({ShopAccess::OrderTables});
            TableFiles(data).create(name);
        }
        // The identifier's double quote is written twice, the SQL way of putting one inside a
        // quoted name.
        f.folder.exec({QStringLiteral("INSERT INTO \"x\"\"; DROP TABLE 打印记录; --\" (联系人, 地址, 收) "
                                      "VALUES ('欧阳娜', '上海市', '收')")});
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("form.pdf"));
        PrintCommand command;
        const test::CommandRun run = test::runCommand(
            command, f.folder.appDir(),
            {"--template", test::PrintFixture::TemplateName, "--table", name, "--records", "all", "--pdf", pdf});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        QProcess text;
        // pdftotext with - writes the PDF's text to standard output, where the contact name must
        // appear.
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished(20000));
        QVERIFY(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("欧阳娜")));
        // The print log is still there and holds the form.
        test::PrintSession session(f);
        // One logged contact shows that the print log table survived the DROP TABLE inside the
        // table name.
        QCOMPARE(session.logContacts().size(), 1);
    }

    // refusedOnSqlite is false only for names that break the server's 63-byte limit. 22 Chinese
    // characters are 66 bytes in UTF-8 and 64 ASCII characters are 64 bytes, yet both are within
    // the 64-character limit that SQLite is held to.
    void refusesBadNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("refusedOnSqlite");
        const QString control = QStringLiteral("表文件名称不能含有制表符、换行符等控制字符！");
        QTest::newRow("empty") << QString() << TableFiles::EmptyName << true;
        QTest::newRow("spaces") << QStringLiteral("   ") << TableFiles::EmptyName << true;
        QTest::newRow("tab inside") << QStringLiteral("a\tb") << control << true;
        QTest::newRow("line break") << QStringLiteral("a\nb") << control << true;
        QTest::newRow("65 characters") << QString(65, u'n') << QStringLiteral("表文件名称不能超过 64 个字符！") << true;
        QTest::newRow("reserved") << QStringLiteral("sqlite_x")
                                  << QStringLiteral("以 sqlite_ 开头的名称由数据库保留，不能用作表文件名称！") << true;
        QTest::newRow("reserved, capitals") << QStringLiteral("SQLite_master")
                                            << QStringLiteral("以 sqlite_ 开头的名称由数据库保留，不能用作表文件名称！") << true;
        const QString blanks = QStringLiteral("表文件名称的开头和结尾不能有空格！");
        QTest::newRow("trailing space") << QStringLiteral("淘宝订单 ") << blanks << true;
        QTest::newRow("leading space") << QStringLiteral(" 存档") << blanks << true;
        QTest::newRow("number counter") << QStringLiteral("序号") << NumberCounter::NotAnOrderTable << true;
        // 66 bytes: the server would cut it to 63 without a word; SQLite keeps it whole.
        QTest::newRow("22 chinese characters")
            << QString(22, u'订') << QStringLiteral("表文件名称太长：服务器上的表名最多 63 个字节（一个汉字占 3 个字节）！") << false;
        QTest::newRow("64 ascii characters")
            << QString(64, u'n') << QStringLiteral("表文件名称太长：服务器上的表名最多 63 个字节（一个汉字占 3 个字节）！") << false;
    }
    void refusesBadNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, refusedOnSqlite);
        test::PagesFolder f(m_engine, OrderRows);
        QSignalSpy listed(&f.data(), &DataModule::orderTablesChanged);
        // Every name refused on SQLite is refused on PostgreSQL too; the byte-length rows are
        // refused only there.
        const bool refused = refusedOnSqlite || m_engine == Engine::Postgres;
        try {
            TableFiles(f.data()).create(name);
            QVERIFY2(!refused, "the name was taken");
            // A name SQLite accepts is listed after Orders.
            QCOMPARE(f.data().orderTables(), (QStringList{Orders, name}));
        } catch (const Error& e) {
            QVERIFY2(refused, qPrintable(e.message()));
            QCOMPARE(e.message(), message);
            QCOMPARE(listed.count(), 0);
            // The engine's own table list, not only the module's, still holds just Orders.
            QCOMPARE(f.orderDialect().listTables(f.orderDatabase()), QStringList{Orders});
        }
    }

    void existingNameIsRefusedWhateverItsLetterCase()
    {
        test::PagesFolder f(m_engine, OrderRows);
        TableFiles files(f.data());
        // Orders here is an ASCII name, a table distinct from the fixture's Orders constant.
        files.create(QStringLiteral("Orders"));
        // Every spelling, the exact one included, must be refused with NameExists and no signal.
        for (const QString& name : {QStringLiteral("orders"), QStringLiteral("ORDERS"), QStringLiteral("Orders")}) {
            QSignalSpy listed(&f.data(), &DataModule::orderTablesChanged);
            try {
                files.create(name);
                QFAIL(qPrintable(name + QStringLiteral(" was created")));
            } catch (const Error& e) {
                QCOMPARE(e.message(), TableFiles::NameExists);
            }
            QCOMPARE(listed.count(), 0);
        }
        // Still exactly two tables: none of the three attempts created anything.
        QCOMPARE(f.orderDialect().listTables(f.orderDatabase()), (QStringList{Orders, QStringLiteral("Orders")}));
    }

    void theCounterIsNoOrderTable()
    {
        // In server mode the counter lives beside the order tables; a shop may keep one there on
        // SQLite too.
        test::PagesFolder f(m_engine, OrderRows);
        f.execOrders({QStringLiteral("CREATE TABLE 序号 (编号1 integer)"), QStringLiteral("INSERT INTO 序号 VALUES (41)")});
        // refreshOrderTables reads the table list again and must leave the counter table out of
        // it.
        f.data().refreshOrderTables();
        QCOMPARE(f.data().orderTables(), QStringList{Orders});
        // Returns the Error message, or <done> when work does not throw, so a call that succeeds
        // fails the comparison.
        const auto refused = [](const std::function<void()>& work) {
            try {
                work();
            } catch (const Error& e) {
                return e.message();
            }
            return QStringLiteral("<done>");
        };
        QCOMPARE(refused([&] { f.data().openOrderTable(QStringLiteral("序号")); }), NumberCounter::NotAnOrderTable);
        // The refused open leaves the current table and its rows in place.
        QCOMPARE(f.data().currentTableName(), Orders);
        QCOMPARE(f.data().orders().recordCount(), OrderRows);
        QCOMPARE(refused([&] { TableFiles(f.data()).drop(QStringLiteral("序号")); }), NumberCounter::NotAnOrderTable);
        // The import opens its table as the command line names it.
        QCOMPARE(refused([&] { ShopAccess(f.data()).openOrderTable(QStringLiteral("序号")); }),
                 QStringLiteral("订单表“序号”不存在。"));
        // Neither refusal removed the counter table or its row.
        QVERIFY(f.orderDialect().listTables(f.orderDatabase()).contains(QStringLiteral("序号")));
        QCOMPARE(f.countRows(QStringLiteral("序号")), 1);
    }

    void theOpenTableIsNotDropped()
    {
        test::PagesFolder f(m_engine, OrderRows);
        try {
            TableFiles(f.data()).drop(Orders);
            QFAIL("the open table was dropped");
        } catch (const Error& e) {
            // The open table is refused with OpenTable instead of being closed, and it stays open
            // with its rows.
            QCOMPARE(e.message(), TableFiles::OpenTable);
        }
        QCOMPARE(f.countRows(Orders), OrderRows);
        QVERIFY(f.data().orders().isOpen());
    }

    void theDropNamesAListedTableExactly()
    {
        test::PagesFolder f(m_engine, OrderRows);
        TableFiles files(f.data());
        files.create(QStringLiteral("Archive"));
        f.execOrders({QStringLiteral("INSERT INTO \"Archive\" (联系人) VALUES ('甲')")});
        try {
            // create matches names without regard to case, but drop needs the exact listed
            // spelling, so archive is reported as not existing.
            files.drop(QStringLiteral("archive"));
            QFAIL("a table of another spelling was dropped");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("订单表“archive”不存在。"));
        }
        // The row inserted into Archive is still there.
        QCOMPARE(f.countRows(QStringLiteral("Archive")), 1);
    }

    void createStatementMapsOnlyTheTypes()
    {
        test::PagesFolder f(m_engine, OrderRows);
        GbkText::writeLines(f.appDir().path(TableFiles::ColumnFile),
                            {"(", "甲 char(6),", "乙 number,", "丙 memo,", "丁 currency", ")"});
        // SQLite keeps the column types as written and only adds TEXT after memo. PostgreSQL gets
        // double precision for number, text for memo and numeric(19,4) for currency. char(6)
        // passes unchanged on both.
        const QStringList mapped = m_engine == Engine::Sqlite
            ? QStringList{"(", "甲 char(6),", "乙 number,", "丙 memo TEXT,", "丁 currency", ")"}
            : QStringList{"(", "甲 char(6),", "乙 double precision,", "丙 text,", "丁 numeric(19,4)", ")"};
        const QString name = QStringLiteral("a\"b");
        // The statement is made of CRLF-joined lines: the create line with the name quoted and its
        // inner double quote doubled, then the column lines.
        QCOMPARE(TableFiles(f.data()).createStatement(name).split(QStringLiteral("\r\n")),
                 QStringList{QStringLiteral("create Table \"a\"\"b\"")} + mapped);
        TableFiles(f.data()).create(name);
        QCOMPARE(f.orderDialect().listTables(f.orderDatabase()), (QStringList{Orders, name}));
    }

    void aRejectedCreateChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("file"); // set/newtable.txt; "-" for none
        QTest::addColumn<QString>("message"); // the start of the message
        QTest::newRow("missing file") << QByteArray("-") << QStringLiteral("找不到新表的列定义文件");
        // An empty message column accepts any non-empty message.
        QTest::newRow("undecodable") << QByteArray("(\r\n\xff\xff char(5)\r\n)\r\n") << QString();
        // Column a is declared twice, which the engine itself rejects.
        QTest::newRow("engine rejects the columns") << QByteArray("(\r\na char(5),\r\na char(6)\r\n)\r\n") << QString();
        // Text after the closing ) would become a second statement, so the file is refused.
        QTest::newRow("second statement") << QByteArray("(\r\na char(5)\r\n); DROP TABLE x; --\r\n")
                                          << QStringLiteral("新表的列定义文件");
    }
    void aRejectedCreateChangesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        test::PagesFolder f(m_engine, OrderRows);
        const QString path = f.appDir().path(TableFiles::ColumnFile);
        // The seeded column file is removed first, so the missing-file row really has none; the
        // other rows' bytes are written raw, with no encoding.
        QFile::remove(path);
        if (file != "-") {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        QSignalSpy listed(&f.data(), &DataModule::orderTablesChanged);
        try {
            TableFiles(f.data()).create(QStringLiteral("新表"));
            QFAIL("the table was created");
        } catch (const Error& e) {
            QVERIFY2(!e.message().isEmpty(), "no message");
            if (!message.isEmpty())
                QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        }
        // No signal, no new table on the engine or in the list, and the open table still holds its
        // rows.
        QCOMPARE(listed.count(), 0);
        QCOMPARE(f.orderDialect().listTables(f.orderDatabase()), QStringList{Orders});
        QCOMPARE(f.data().orderTables(), QStringList{Orders});
        QCOMPARE(f.data().orders().recordCount(), OrderRows);
    }

    void serverModeLeavesTheLocalTablesAlone()
    {
        if (m_engine != Engine::Postgres)
            QSKIP("server mode only");
        test::PagesFolder f(m_engine, OrderRows);
        // A same-named table in the folder's local database, holding one row.
        f.folder().exec({QStringLiteral("CREATE TABLE 共用 (联系人 char(20))"),
                         QStringLiteral("INSERT INTO 共用 VALUES ('本地')")});
        TableFiles files(f.data());
        files.create(QStringLiteral("共用"));
        QCOMPARE(f.orderDialect().listTables(f.orderDatabase()), (QStringList{Orders, QStringLiteral("共用")}));
        files.drop(QStringLiteral("共用"));
        QCOMPARE(f.orderDialect().listTables(f.orderDatabase()), QStringList{Orders});
        QSqlQuery local(f.folder().databases().orderDatabase());
        QVERIFY(local.exec(QStringLiteral("SELECT count(*) FROM 共用")) && local.next());
        // Creating and dropping the table on the server left the local table and its row alone.
        QCOMPARE(local.value(0).toInt(), 1);
    }

private:
    Engine m_engine;
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    // Printing draws text, which needs a GUI application (headless under the offscreen platform).
    QGuiApplication app(argc, argv);
    return test::execOnEngines<TestTableFiles>(argc, argv);
}

#include "test_table_files.moc"
