/*
 * Runs the postal command's import and lookup verbs in-process and checks the exact text each one
 * writes. The `run` helper captures the exit code and both streams as strings. One import test
 * runs the same file three times: the first run succeeds, the second is refused because the table
 * already has rows, and the third succeeds with --replace. The lookup and wrong-usage tests are
 * data-driven. Wrong usage must return 2, with its message on err and nothing on out. The last
 * test starts the real executable, kills it once progress has begun, and checks that the table is
 * unchanged.
 */
#include "postal_fixture.h"

#include "postal/postal_command.h"
#include "postal/postal_import.h"

#include <QProcess>

using namespace zorvex;

// `zorvex postal import` and `zorvex postal lookup`, run in-process with string streams, and
// the real program killed in the middle of an import.
class TestPostalCommand : public QObject {
    Q_OBJECT

    struct Result {
        int code;
        QString out;
        QString err;
    };
    // Each call builds a fresh PostalCommand on the fixture's app folder, so no state carries over
    // between runs except what the command wrote to the database.
    static Result run(const test::PostalFixture& f, const QStringList& args)
    {
        Result r{0, {}, {}};
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.code = PostalCommand().run(f.appDir(), args, out, err);
        // The streams buffer their text, so they must be flushed before the strings are returned;
        // otherwise `r.out` and `r.err` could come back short.
        out.flush();
        err.flush();
        return r;
    }

private Q_SLOTS:
    void importRefusedAgainThenReplaced()
    {
        test::PostalFixture f;
        const QString csv = test::PostalFixture::sharedCsv();
        Result r = run(f, {"import", csv});
        QCOMPARE(r.code, 0);
        // The shared file has a 地市 column that is not imported, and its seven-character codes
        // widen the code column from char(6) to char(7).
        QCOMPARE(r.out, QStringLiteral("未导入的列：“地市”\n字段已加宽：邮政编码 char(6) → char(7)\n共导入3133条邮政编码\n"));
        // Progress lines go to err, so only the end is checked: the last line must show the final
        // count of 3133.
        QVERIFY(r.err.endsWith(PostalImport::CounterText.arg(3133) + u'\n'));

        r = run(f, {"import", csv});
        // Code 1 marks a refused import, which keeps it apart from usage errors, which return 2.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err, QStringLiteral("zorvex postal: 邮政编码表中已有3133条记录，没有导入。要用这个文件替换它们，请加上 --replace。\n"));

        r = run(f, {"import", csv, "--replace"});
        QCOMPARE(r.code, 0);
        // No widening line appears this time, because the first import already left the column at
        // char(7).
        QCOMPARE(r.out, QStringLiteral("未导入的列：“地市”\n共导入3133条邮政编码\n"));
        QCOMPARE(f.postalRows().size(), 3133);
        QVERIFY(f.postalRows().contains(QStringLiteral("890至896|福建省|金门县")));
    }

    void lookup_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("out");
        QTest::newRow("code prefix") << QStringList{"--code", "10008"} << "100089\t北京市\t海淀区\n";
        // The prefix "0" finds 050000, so codes are compared as text and keep their leading zero.
        QTest::newRow("leading zero") << QStringList{"--code", "0"} << "050000\t河北省\t石家庄市\n";
        QTest::newRow("address") << QStringList{"--address", "北京市朝阳区建国路"} << "100020\t北京市\t朝阳区\n";
        // An address that names only the county still finds the row whose 县市 is 广州市.
        QTest::newRow("address by 县市") << QStringList{"--address", "广州市"} << "510000\t广东省\t广州市\n";
        // The apostrophe must not disturb the lookup: it finds nothing, exits 0 and writes nothing
        // to err.
        QTest::newRow("nothing found") << QStringList{"--address", "O'Brien路1号"} << "";
        // An empty code prefix prints nothing rather than matching every row.
        QTest::newRow("empty prefix finds nothing") << QStringList{"--code", ""} << "";
    }
    void lookup()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, out);
        test::PostalFixture f;
        f.importShared();
        const Result r = run(f, QStringList{"lookup"} + args);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, out);
        QCOMPARE(r.err, QString());
    }

    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");
        QTest::newRow("no verb") << QStringList{} << "zorvex postal: 缺少参数 import|lookup\n";
        QTest::newRow("unknown verb") << QStringList{"export"} << "zorvex postal: 未知的操作 export（可用：import、lookup）\n";
        QTest::newRow("import without file") << QStringList{"import"} << "zorvex postal: 缺少参数 FILE.csv\n";
        QTest::newRow("import, unknown flag") << QStringList{"import", "a.csv", "--force"} << "zorvex postal: 未知的选项 --force\n";
        // Giving neither key and giving both keys produce this same message.
        QTest::newRow("lookup without key") << QStringList{"lookup"} << "zorvex postal: --code 和 --address 要给且只给一个\n";
        QTest::newRow("lookup without value") << QStringList{"lookup", "--code"} << "zorvex postal: 选项 --code 缺少值\n";
        QTest::newRow("lookup, both keys") << QStringList{"lookup", "--code", "1", "--address", "x"}
                                           << "zorvex postal: --code 和 --address 要给且只给一个\n";
    }
    void wrongUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);
        test::PostalFixture f;
        const Result r = run(f, args);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, err);
        QCOMPARE(r.out, QString());
    }

    void killedMidwayLeavesTheTableAsBefore()
    {
        test::PostalFixture f;
        f.importShared();
        const QStringList before = f.postalRows();
        // Large enough that the import is still running when the first progress line arrives.
        QByteArray csv = "邮政编码,省市,县市\r\n";
        // Because i stays below 400000, i % 900000 never wraps, so the codes run from 100000 to
        // 499999.
        for (int i = 0; i < 400000; ++i)
            csv += QByteArray::number(100000 + i % 900000) + ",某省,某县\r\n";
        const QString path = f.writeFile("big.csv", csv);

        QProcess child;
        child.setReadChannel(QProcess::StandardError);
        // With --replace, the child gets past the refusal over the existing rows and starts
        // replacing them. --appdir points it at the fixture's folder.
        child.start(QStringLiteral(ZORVEX_EXE), {"postal", "import", path, "--replace", "--appdir", f.appDir().root()});
        QByteArray progress;
        // Reads stderr until the counter for ProgressEvery rows appears. Each wait for more output
        // has 30 s before the test fails.
        while (!progress.contains(PostalImport::CounterText.arg(PostalImport::ProgressEvery).toUtf8())) {
            QVERIFY2(child.waitForReadyRead(30000), "no progress from the child");
            progress += child.readAllStandardError();
        }
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        // A killed process ends with CrashExit. The table must then equal its earlier rows, so
        // neither the replacement's removal nor any new rows survived.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(f.postalRows(), before);
    }
};

QTEST_GUILESS_MAIN(TestPostalCommand)
#include "test_postal_command.moc"
