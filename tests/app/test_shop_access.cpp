/*
 * Runs the command-line subcommands in-process against a working folder switched to server mode,
 * and checks that tables, import and print read and write the server's order table rather than the
 * local one. run appends --appdir to the arguments and captures the exit code, stdout and stderr.
 * useServer writes the two switch files that the command line reads when it opens the folder. The
 * failure rows point the folder at a dead port or at a wrong password. They require exit code 1, a
 * single error line, and no echo of the password.
 */
#include "engine_database.h"
#include "print_fixture.h"

#include "app/cli/command_line.h"
#include "common/gbk_text_file.h"
#include "support/command_run.h"
#include "storage/working_folder.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

// Every subcommand opens the shop's data as the window does: in server mode the order tables
// are the server's, and a server that cannot be reached fails the command in one line.
class TestShopAccess : public QObject {
    Q_OBJECT
private:
    using Result = test::CommandResult;
    // args is taken by value so the --appdir pair can be appended without touching the caller's
    // list, and each call builds its own command line through makeCommandLine.
    static Result run(const AppDir& appDir, QStringList args)
    {
        args << QStringLiteral("--appdir") << appDir.root();
        const auto commandLine = makeCommandLine();
        return test::captureCommand([&](QTextStream& out, QTextStream& err) {
            return commandLine->run(CommandLine::parse(args), out, err);
        });
    }
    // Switches the folder to the server with this password and port, in the test's schema.
    static void useServer(const AppDir& appDir, const QString& schema, const QString& password, int port)
    {
        // sqlon.dat holding 1 turns server mode on, and sql.dat carries the connection line. Host,
        // user and database come from the PG environment variables with local defaults, so the
        // test follows whatever server the environment names.
        QFile on(appDir.path(QStringLiteral("sqlon.dat")));
        QVERIFY(on.open(QIODevice::WriteOnly));
        on.write("1\r\n");
        on.close();
        GbkText::writeValue(appDir.path(QStringLiteral("sql.dat")),
                            QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5 options='-c search_path=%6'")
                                .arg(qEnvironmentVariable("PGHOST", QStringLiteral("127.0.0.1")))
                                .arg(port)
                                .arg(qEnvironmentVariable("PGUSER", QStringLiteral("zorvex")), password,
                                     qEnvironmentVariable("PGDATABASE", QStringLiteral("zorvex_test")), schema));
    }
    static qint64 count(const QSqlDatabase& db, const QString& table)
    {
        QSqlQuery q(db);
        // A failed query or an empty result gives -1, so a missing table fails the QCOMPARE
        // instead of reading as a zero count.
        if (!q.exec(QStringLiteral("SELECT count(*) FROM ") + table) || !q.next())
            return -1;
        return q.value(0).toLongLong();
    }

private Q_SLOTS:
    void subcommandsReachTheServer()
    {
        ZORVEX_SKIP_WITHOUT_SERVER();
        // The local order table holds one order, the server's two.
        test::PrintFixture local;
        test::EngineDatabase server(test::Engine::Postgres);
        server.exec({test::EngineDatabase::createTableSql(test::Engine::Postgres, WorkingFolder::DefaultOrderTable,
                                                          WorkingFolder::defaultNewTableLines()),
                     QStringLiteral("INSERT INTO 淘宝订单 (联系人, 地址, 收) VALUES ('服务器甲', '杭州', ''), ('服务器乙', '宁波', '')")});
        const AppDir& appDir = local.folder.appDir();
        useServer(appDir, server.schema(), qEnvironmentVariable("PGPASSWORD"), qEnvironmentVariableIntValue("PGPORT"));

        // The server table holds two rows, so the listing must begin with the orders line for that
        // table with count 2; the print log is still listed, with 0 rows.
        const Result tables = run(appDir, {QStringLiteral("tables")});
        QCOMPARE(tables.code, 0);
        QVERIFY2(tables.out.startsWith(QStringLiteral("orders\t淘宝订单\t2\n")), qPrintable(tables.out));
        QVERIFY(tables.out.contains(QStringLiteral("log\t打印记录\t0\n")));

        QTemporaryDir csvDir;
        QFile csv(csvDir.filePath(QStringLiteral("report.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("联系人,地址\n导入一,温州\n导入二,台州\n导入三,金华\n");
        csv.close();
        // Three CSV rows go in, so the server count rises from 2 to 5 while the local table keeps
        // its single order.
        const Result import = run(appDir, {QStringLiteral("import"), csv.fileName()});
        QVERIFY2(import.code == 0, qPrintable(import.err));
        QCOMPARE(count(server.db(), QStringLiteral("淘宝订单")), 5);
        QCOMPARE(count(local.folder.databases().orderDatabase(), QStringLiteral("淘宝订单")), 1);

        const QString pdf = csvDir.filePath(QStringLiteral("out.pdf"));
        const Result print = run(appDir, {QStringLiteral("print"), QStringLiteral("--template"), test::PrintFixture::TemplateName,
                                          QStringLiteral("--records"), QStringLiteral("all"), QStringLiteral("--pdf"), pdf,
                                          QStringLiteral("--no-log")});
        QVERIFY2(print.code == 0, qPrintable(print.err));
        // Five forms: the server's orders, not the local one.
        QVERIFY2(print.out.contains(QStringLiteral("printed 5 of 5 forms")), qPrintable(print.out));
        QVERIFY(QFile::exists(pdf));
    }

    void serverOutOfReachFailsInOneLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("wrongPassword");
        const QStringList print = {QStringLiteral("print"), QStringLiteral("--template"), test::PrintFixture::TemplateName,
                                   QStringLiteral("--records"), QStringLiteral("all"), QStringLiteral("--pdf"),
                                   QStringLiteral("never.pdf")};
        for (bool wrong : {false, true}) {
            const char* why = wrong ? "wrong password" : "nobody listening";
            QTest::addRow("tables, %s", why) << QStringList{QStringLiteral("tables")} << wrong;
            QTest::addRow("import, %s", why) << QStringList{QStringLiteral("import"), QStringLiteral("none.csv")} << wrong;
            QTest::addRow("print, %s", why) << print << wrong;
        }
    }
    void serverOutOfReachFailsInOneLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, wrongPassword);
        // Only the wrong-password rows need a live server; the dead-port rows run everywhere.
        if (wrongPassword)
            ZORVEX_SKIP_WITHOUT_SERVER();
        test::PrintFixture local;
        const QString password = QStringLiteral("Geheim-7731");
        // Port 1 on loopback: nobody listens there, the refusal is immediate.
        useServer(local.folder.appDir(), QStringLiteral("public"), password,
                  wrongPassword ? qEnvironmentVariableIntValue("PGPORT") : 1);
        const Result r = run(local.folder.appDir(), args);
        QCOMPARE(r.code, 1);
        // Exactly one newline in stderr: whichever subcommand ran, the failure is reported in one
        // line.
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY2(r.err.contains(QStringLiteral("不能连接 SQL Server")), qPrintable(r.err));
        QVERIFY(!r.err.contains(password));
        QVERIFY(!r.out.contains(password));
        // The print row names a relative never.pdf, and its absence shows that the command stopped
        // before writing any output.
        QVERIFY(!QFile::exists(QStringLiteral("never.pdf")));
    }
};

QTEST_MAIN(TestShopAccess)
#include "test_shop_access.moc"
