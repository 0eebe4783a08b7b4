/*
 * Runs the table subcommand, create and drop, in-process against a three-row order folder for each
 * database engine, and checks the outcome through the tables listing. Each test builds a fresh
 * PagesFolder. For Postgres, the test also writes the two switch files so the command line reaches
 * the server. The failure rows require a fixed exit code, one stderr line with the stated message,
 * and an unchanged folder.
 */
#include "engine_database.h"
#include "pages_fixture.h"

#include "app/cli/command_line.h"
#include "common/gbk_text_file.h"
#include "storage/table_files.h"
#include "support/command_run.h"

#include <QtTest>

using namespace zorvex;
using test::Engine;

class TestTableCommand : public QObject {
    Q_OBJECT
public:
    explicit TestTableCommand(Engine engine) : m_engine(engine) {}

private:
    // The command line run in-process on the folder, as `zorvex --appdir DIR ARGS…`.
    test::CommandResult zorvex(test::PagesFolder& f, const QStringList& args)
    {
        const auto commandLine = makeCommandLine();
        const QStringList words = QStringList{QStringLiteral("--appdir"), f.appDir().root()} + args;
        return test::captureCommand([&](QTextStream& out, QTextStream& err) {
            return commandLine->run(CommandLine::parse(words), out, err);
        });
    }
    // The folder's order tables as `zorvex tables` lists them.
    QStringList listedOrderTables(test::PagesFolder& f)
    {
        const test::CommandResult tables = zorvex(f, {QStringLiteral("tables")});
        QStringList names;
        // Keeps only lines that start with orders and a tab, and takes the second tab-separated
        // field, the table name, so lines for other kinds are skipped.
        for (const QString& line : tables.out.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QLatin1String("orders\t")))
                names.append(line.section(u'\t', 1, 1));
        }
        return names;
    }
    std::unique_ptr<test::PagesFolder> folder()
    {
        // Created with 3; the tests below expect the default order table to hold three rows.
        auto f = std::make_unique<test::PagesFolder>(m_engine, 3);
        // The command line reaches the server through the folder's own files, as a shop's PC does.
        if (m_engine == Engine::Postgres) {
            GbkText::writeValue(f->appDir().path(QStringLiteral("sqlon.dat")), QStringLiteral("1"));
            GbkText::writeValue(f->appDir().path(QStringLiteral("sql.dat")), f->serverConnectionString());
        }
        return f;
    }

private Q_SLOTS:
    // Every test in this instance is skipped when its engine is not available.
    void initTestCase() { ZORVEX_SKIP_UNLESS_ENGINE(m_engine); }

    void createsListsAndDrops()
    {
        auto f = folder();
        // The name carries quote, semicolon and comment characters, and it must still be created,
        // listed and dropped as an ordinary table name.
        const QString name = QStringLiteral("x\"; DROP TABLE 打印记录; --");
        const test::CommandResult created = zorvex(*f, {"table", "create", name});
        QVERIFY2(created.code == 0, qPrintable(created.err));
        QCOMPARE(listedOrderTables(*f), (QStringList{"淘宝订单", name}));

        const test::CommandResult unconfirmed = zorvex(*f, {"table", "drop", name});
        // Drop without --yes exits 2, names the option, and leaves both tables in place.
        QCOMPARE(unconfirmed.code, 2);
        QVERIFY(unconfirmed.err.contains(QLatin1String("--yes")));
        QCOMPARE(listedOrderTables(*f), (QStringList{"淘宝订单", name}));

        const test::CommandResult dropped = zorvex(*f, {"table", "drop", name, "--yes"});
        QVERIFY2(dropped.code == 0, qPrintable(dropped.err));
        QCOMPARE(listedOrderTables(*f), QStringList{"淘宝订单"});
        // The default order table keeps its three rows through the create and the drop.
        QCOMPARE(f->countRows(QStringLiteral("淘宝订单")), 3);
    }

    void failuresSayWhyAndChangeNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        // Exit code 1 marks a refused name or a missing table. Exit code 2 marks a usage error,
        // whose whole message, ending in a newline, is given.
        QTest::newRow("existing name") << QStringList{"table", "create", "淘宝订单"} << 1 << TableFiles::NameExists;
        QTest::newRow("reserved name") << QStringList{"table", "create", "sqlite_x"} << 1
                                       << QStringLiteral("以 sqlite_ 开头的名称由数据库保留，不能用作表文件名称！");
        QTest::newRow("tab in the name") << QStringList{"table", "create", "a\tb"} << 1
                                         << QStringLiteral("表文件名称不能含有制表符、换行符等控制字符！");
        QTest::newRow("blank name") << QStringList{"table", "create", "  "} << 1 << TableFiles::EmptyName;
        QTest::newRow("missing table") << QStringList{"table", "drop", "无此表", "--yes"} << 1
                                       << QStringLiteral("订单表“无此表”不存在。");
        QTest::newRow("no name") << QStringList{"table", "create"} << 2 << QStringLiteral("zorvex table: 缺少参数 NAME\n");
        QTest::newRow("two names") << QStringList{"table", "create", "a", "b"} << 2
                                   << QStringLiteral("zorvex table: 多余的参数 b\n");
        QTest::newRow("unknown action") << QStringList{"table", "rename", "a"} << 2
                                        << QStringLiteral("zorvex table: 未知的操作 rename（可用：create、drop）\n");
        QTest::newRow("drop without --yes") << QStringList{"table", "drop", "淘宝订单"} << 2
                                            << QStringLiteral("zorvex table: drop 会删除表和其中的全部记录；确定要删除请加 --yes\n");
    }
    void failuresSayWhyAndChangeNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        auto f = folder();
        const test::CommandResult run = zorvex(*f, args);
        QCOMPARE(run.code, code);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // One newline in stderr: every failure is reported on a single line.
        QCOMPARE(run.err.count(u'\n'), 1);
        // After each failure, only the default table is listed and it still holds three rows.
        QCOMPARE(listedOrderTables(*f), QStringList{"淘宝订单"});
        QCOMPARE(f->countRows(QStringLiteral("淘宝订单")), 3);
    }

private:
    // The engine this instance tests, fixed at construction and read by both folder and
    // initTestCase.
    Engine m_engine;
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    // The application object stays alive for the whole execOnEngines run.
    QCoreApplication app(argc, argv);
    return test::execOnEngines<TestTableCommand>(argc, argv);
}

#include "test_table_command.moc"
