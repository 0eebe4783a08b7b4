#include "app/cli/command_line.h"
#include "support/command_run.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

class TestCommandLine : public QObject {
    Q_OBJECT
private:
    using Result = test::CommandResult;
    static Result run(const QStringList& args)
    {
        const auto commandLine = makeCommandLine();
        return test::captureCommand([&](QTextStream& out, QTextStream& err) {
            return commandLine->run(CommandLine::parse(args), out, err);
        });
    }

private Q_SLOTS:
    void exitCodes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("help") << QStringList{"--help"} << 0;
        QTest::newRow("command help") << QStringList{"init", "--help"} << 0;
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2;
        QTest::newRow("appdir without folder") << QStringList{"tables", "--appdir"} << 2;
        QTest::newRow("extra argument") << QStringList{"init", "x"} << 2;
    }
    void exitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QCOMPARE(run(args).code, code);
    }

    void opensWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("window");
        QTest::newRow("no words") << QStringList{} << true;
        QTest::newRow("appdir only") << QStringList{"--appdir", "/tmp/shop"} << true;
        QTest::newRow("a file from the launcher") << QStringList{"orders.csv"} << true;
        QTest::newRow("a file and an appdir") << QStringList{"orders.csv", "--appdir", "/tmp/shop"} << true;
        QTest::newRow("a missing file") << QStringList{"missing.csv"} << false;
        QTest::newRow("a folder") << QStringList{"folder"} << false;
        QTest::newRow("two files") << QStringList{"orders.csv", "orders.csv"} << false;
        QTest::newRow("a command named like a file") << QStringList{"init"} << false;
        QTest::newRow("an option") << QStringList{"--help"} << false;
        QTest::newRow("appdir without folder") << QStringList{"--appdir"} << false;
    }
    void opensWindow()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, window);
        QTemporaryDir tmp;
        for (const char* name : {"orders.csv", "init"}) {
            QFile file(tmp.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(tmp.path()).mkdir("folder"));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(tmp.path()));
        const bool opens = makeCommandLine()->opensWindow(CommandLine::parse(args));
        QDir::setCurrent(previous);
        QCOMPARE(opens, window);
    }

    void initThenTables()
    {
        QTemporaryDir tmp;
        const QString home = tmp.filePath("shop");
        const Result init = run({"--appdir", home, "init"});
        QCOMPARE(init.code, 0);
        QCOMPARE(init.out, QDir::cleanPath(home) + "\n");
        const Result tables = run({"tables", "--appdir", home});
        QCOMPARE(tables.code, 0);
        // The national postal table comes with a new folder, every row of the shipped file.
        QCOMPARE(tables.out, QStringLiteral("orders\t淘宝订单\t0\nown\t用户基本资料\t0\nown\t邮政编码\t3133\nown\t序号\t1\nlog\t打印记录\t0\n"));
        const Result lookup = run({"--appdir", home, "postal", "lookup", "--code", "10008"});
        QCOMPARE(lookup.code, 0);
        QCOMPARE(lookup.out, QStringLiteral("100089\t北京市\t海淀区\n"));
        // The thermal label templates come with a new folder, with their barcodes.
        for (const QString& name : {QStringLiteral("热敏标签100×150"), QStringLiteral("热敏标签100×180")}) {
            const Result dump = run({"--appdir", home, "template", "dump", name});
            QCOMPARE(dump.code, 0);
            const QJsonObject record = QJsonDocument::fromJson(dump.out.toUtf8()).object();
            QCOMPARE(record.value("formLength").toInt(), 1000);
            QCOMPARE(record.value("formHeight").toInt(), name.endsWith(u"150") ? 1500 : 1800);
            QCOMPARE(record.value("barcodes").toArray().size(), 2);
        }
        // A second init changes nothing.
        const QString cs = home + QStringLiteral("/danju/热敏标签100×150.cs");
        const QDateTime written = QFileInfo(cs).lastModified();
        QCOMPARE(run({"--appdir", home, "init"}).code, 0);
        QCOMPARE(QFileInfo(cs).lastModified(), written);

        // A shop's own postal table is never replaced by the shipped one, even when a later
        // start seeds a database that went missing.
        QFile small(tmp.filePath("small.csv"));
        QVERIFY(small.open(QIODevice::WriteOnly));
        small.write("邮政编码,省市,县市\n999999,自家省,自家县\n");
        small.close();
        QCOMPARE(run({"--appdir", home, "postal", "import", small.fileName(), "--replace"}).code, 0);
        QVERIFY(QFile::remove(home + QStringLiteral("/data/客户数据总库.db")));
        QCOMPARE(run({"--appdir", home, "init"}).code, 0);
        QVERIFY(run({"tables", "--appdir", home}).out.contains(QStringLiteral("own\t邮政编码\t1\n")));
    }

    void tablesOnAMissingFolderFailsWithOneLine()
    {
        QTemporaryDir tmp;
        const Result r = run({"--appdir", tmp.filePath("none"), "tables"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(!QDir(tmp.filePath("none")).exists());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
