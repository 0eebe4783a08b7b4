/*
 * Tests the zorvex command line in two ways. `run` drives a CommandLine object in-process and
 * captures its two text streams. `runProgram` starts the built executable as a child process, so
 * its stderr also holds whatever Qt itself prints. Data-driven slots pair argument lists with an
 * expected exit code, an exact stderr line, or whether the words open a window instead of running
 * a command. The other slots take one folder through init, tables, postal lookup, template dump
 * and postal import, and check both the output and what lands on disk. Each slot makes its own
 * QTemporaryDir, so no state carries over between slots.
 */
#include "app/cli/command_line.h"
#include "support/command_run.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

class TestCommandLine : public QObject {
    Q_OBJECT
private:
    using Result = test::CommandResult;
    // The installed program, as a shell runs it: stderr without the Qt platform's own warnings
    // is what this checks, so nothing may run in-process.
    static Result runProgram(const QStringList& args)
    {
        QProcess program;
        // Starts from the caller's whole environment, so the child sees the same locale and paths
        // a shell would give it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without it Qt warns "QStandardPaths: XDG_RUNTIME_DIR not set" on every start.
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZORVEX_EXE), args);
        Result r;
        // A run that takes longer than 60 000 ms, or that ends in a crash, returns r without code,
        // out or err being filled in. exitCode is read only after a normal exit, because QProcess
        // gives it no meaning otherwise.
        if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit)
            return r;
        r.code = program.exitCode();
        // Both streams are decoded with the system locale's codec. The Chinese lines in the
        // expectations therefore match only where that codec reads the program's bytes as they
        // were written.
        r.out = QString::fromLocal8Bit(program.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(program.readAllStandardError());
        return r;
    }
    static Result run(const QStringList& args)
    {
        // Every call builds a fresh CommandLine, so no parsed state or output is shared between
        // rows.
        const auto commandLine = makeCommandLine();
        return test::captureCommand([&](QTextStream& out, QTextStream& err) {
            // The lambda returns the exit code of run, and captureCommand pairs it with the text
            // written to out and err.
            return commandLine->run(CommandLine::parse(args), out, err);
        });
    }

private Q_SLOTS:
    // Exit code 0 means help was printed. Exit code 2 means the words could not be turned into a
    // command, and this holds whether the fault is an unknown command, a missing option value or a
    // surplus argument.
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

    // Every subcommand answers a command line it cannot run the same way: exit code 2, nothing
    // on stdout, and one line on stderr naming the command and, in Chinese, what is wrong.
    void badCommandLines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("line");
        // A template name given only so that print rows get past the --template check and reach
        // the option each row is about.
        const QString t = QStringLiteral("测试单");
        const auto row = [](const char* name, const QStringList& args, const QString& line) {
            QTest::newRow(name) << args << line;
        };
        row("unknown command", {"frobnicate"}, "zorvex: 未知的命令 frobnicate（zorvex --help 列出命令）");
        row("unknown option before any command", {"--bogus"}, "zorvex: 未知的选项 --bogus（zorvex --help 列出命令）");
        row("appdir without its folder", {"tables", "--appdir"}, "zorvex tables: 选项 --appdir 缺少值");
        row("init: unknown option", {"init", "--bogus"}, "zorvex init: 未知的选项 --bogus");
        row("init: extra argument", {"init", "x"}, "zorvex init: 多余的参数 x");
        row("tables: unknown option", {"tables", "--bogus"}, "zorvex tables: 未知的选项 --bogus");
        row("table: unknown option", {"table", "create", "a", "--bogus"}, "zorvex table: 未知的选项 --bogus");
        row("table: missing name", {"table", "create"}, "zorvex table: 缺少参数 NAME");
        row("table: unknown verb", {"table", "rename", "a"}, "zorvex table: 未知的操作 rename（可用：create、drop）");
        row("table: drop unconfirmed", {"table", "drop", "a"},
            "zorvex table: drop 会删除表和其中的全部记录；确定要删除请加 --yes");
        row("template: unknown option", {"template", "--bogus"}, "zorvex template: 未知的选项 --bogus");
        row("template: missing name", {"template", "dump"}, "zorvex template: 缺少参数 NAME");
        row("template: extra argument", {"template", "list", "x"}, "zorvex template: 多余的参数 x");
        row("print: unknown option", {"print", "--bogus"}, "zorvex print: 未知的选项 --bogus");
        row("print: unknown option with a value", {"print", "--colour=red"}, "zorvex print: 未知的选项 --colour");
        row("print: missing value", {"print", "--template", t, "--records"}, "zorvex print: 选项 --records 缺少值");
        // The word "--records" is not taken as the value of --template, so the error names
        // --template rather than complaining about --records.
        row("print: value taken for an option", {"print", "--template", "--records", "1"},
            "zorvex print: 选项 --template 缺少值");
        row("print: bad range", {"print", "--template", t, "--records", "0-x", "--pdf", "x.pdf"},
            "zorvex print: 选项 --records 的值“0-x”不对，应为 all、N 或 N-M（记录号从 1 起）");
        // A copies value of 0 falls outside the accepted 1–10000 range. Every other option in the
        // row is valid, so this is the only complaint.
        row("print: bad copies", {"print", "--template", t, "--records", "1", "--copies", "0", "--pdf", "x.pdf"},
            "zorvex print: 选项 --copies 的值“0”不对，应为 1 到 10000 的整数");
        row("print: missing option", {"print", "--template", t, "--pdf", "x.pdf"}, "zorvex print: 缺少选项 --records");
        row("print: no target", {"print", "--template", t, "--records", "1"},
            "zorvex print: --pdf 和 --printer 要给且只给一个");
        row("labels: unknown option", {"labels", "--bogus"}, "zorvex labels: 未知的选项 --bogus");
        row("labels: missing value", {"labels", "--template"}, "zorvex labels: 选项 --template 缺少值");
        row("labels: two targets", {"labels", "--template", t, "--pdf", "x.pdf", "--printer", "PDF"},
            "zorvex labels: --pdf 和 --printer 要给且只给一个");
        row("import: unknown option", {"import", "a.csv", "--bogus"}, "zorvex import: 未知的选项 --bogus");
        row("import: missing file", {"import"}, "zorvex import: 缺少参数 FILE.csv");
        row("import: missing value", {"import", "a.csv", "--table"}, "zorvex import: 选项 --table 缺少值");
        // The "=" form with nothing after it hands --mapping an empty value, which the message
        // shows as empty quotes.
        row("import: bad mapping", {"import", "a.csv", "--mapping="},
            "zorvex import: 选项 --mapping 的值“”不对，应为 auto、remembered 或映射文件");
        row("postal: unknown option", {"postal", "--bogus"}, "zorvex postal: 未知的选项 --bogus");
        row("postal: unknown verb", {"postal", "export"}, "zorvex postal: 未知的操作 export（可用：import、lookup）");
        row("postal: missing value", {"postal", "lookup", "--code"}, "zorvex postal: 选项 --code 缺少值");
        row("postal: both keys", {"postal", "lookup", "--code", "1", "--address", "x"},
            "zorvex postal: --code 和 --address 要给且只给一个");
        row("search: unknown option", {"search", "--bogus"}, "zorvex search: 未知的选项 --bogus");
        row("search: missing value", {"search", "--page"}, "zorvex search: 选项 --page 缺少值");
        row("search: bad page", {"search", "--page", "all", "--field", "a", "--text", "x"},
            "zorvex search: 选项 --page 的值“all”不对，应为 orders、senders、log 或 postal");
        row("search: missing option", {"search", "--page", "log", "--field", "收件人"}, "zorvex search: 缺少选项 --text");
        row("migrate: unknown option", {"migrate", "--bogus"}, "zorvex migrate: 未知的选项 --bogus");
        row("migrate: missing value", {"migrate", "--from"}, "zorvex migrate: 选项 --from 缺少值");
        row("migrate: missing option", {"migrate", "--dry-run"}, "zorvex migrate: 缺少选项 --from");
    }
    void badCommandLines()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, line);
        QTemporaryDir tmp;
        // --appdir comes before the subcommand and points at a folder that does not yet exist, so
        // each row also checks that a refused command line creates nothing there.
        const Result r = runProgram(QStringList{"--appdir", tmp.filePath("shop")} + args);
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QString());
        // Exactly one line: the expected text followed by a single newline, with no Qt warning
        // beside it.
        QCOMPARE(r.err, line + u'\n');
        // Nothing was made of a folder no command could run on.
        QVERIFY(!QDir(tmp.filePath("shop")).exists());
    }

    // A failure's every line names the command, and Qt's own warnings about it show only when asked.
    void qtWarningsOnlyWhenVerbose()
    {
        QTemporaryDir tmp;
        const QString home = tmp.filePath("shop");
        // init has to succeed first, so that the print below fails only because of its output
        // path.
        QCOMPARE(runProgram({"--appdir", home, "init"}).code, 0);
        const QStringList print = {"--appdir", home, "print", "--template", QStringLiteral("热敏标签100×150"),
                                   "--records", "all", "--pdf", tmp.filePath("no folder/out.pdf")};
        const Result quiet = runProgram(print);
        // Exit code 1, unlike the 2 given for a bad command line: the words were valid, and the
        // work failed.
        QCOMPARE(quiet.code, 1);
        const QStringList lines = quiet.err.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(!lines.isEmpty(), "the failure says nothing");
        for (const QString& line : lines)
            QVERIFY2(line.startsWith(QStringLiteral("zorvex print: ")), qPrintable(quiet.err));
        QVERIFY2(!quiet.err.contains(QStringLiteral("QPainter")) && !quiet.err.contains(QStringLiteral("QStandardPaths")),
                 qPrintable(quiet.err));

        // --verbose goes in front of the same arguments, so the only difference between the two
        // runs is that flag.
        const Result verbose = runProgram(QStringList{"--verbose"} + print);
        QCOMPARE(verbose.code, 1);
        // MultilineOption lets ^ match at the start of each line. The QStandardPaths warning is
        // expected here because runProgram removed XDG_RUNTIME_DIR, and the program passes it on
        // behind the command prefix.
        QVERIFY2(verbose.err.contains(QRegularExpression(QStringLiteral("^zorvex print: QStandardPaths: "),
                                                         QRegularExpression::MultilineOption)),
                 qPrintable(verbose.err));
        for (const QString& line : verbose.err.split(u'\n', Qt::SkipEmptyParts))
            QVERIFY2(line.startsWith(QStringLiteral("zorvex print: ")), qPrintable(verbose.err));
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
        // Two empty files are created: one an ordinary CSV, the other named like the init command,
        // to test how the command-versus-file clash is decided.
        for (const char* name : {"orders.csv", "init"}) {
            QFile file(tmp.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(tmp.path()).mkdir("folder"));
        const QString previous = QDir::currentPath();
        // opensWindow resolves relative names against the current directory, so the temporary
        // folder becomes current for the call.
        QVERIFY(QDir::setCurrent(tmp.path()));
        const bool opens = makeCommandLine()->opensWindow(CommandLine::parse(args));
        // The directory is restored before the comparison, because a failing QCOMPARE returns at
        // once and would leave the process inside a folder that is about to be deleted.
        QDir::setCurrent(previous);
        QCOMPARE(opens, window);
    }

    void initThenTables()
    {
        QTemporaryDir tmp;
        const QString home = tmp.filePath("shop");
        const Result init = run({"--appdir", home, "init"});
        QCOMPARE(init.code, 0);
        // init prints the cleaned path of the folder it made, followed by a newline.
        QCOMPARE(init.out, QDir::cleanPath(home) + "\n");
        // Here --appdir comes after the subcommand, which is accepted just as the leading form is.
        const Result tables = run({"tables", "--appdir", home});
        QCOMPARE(tables.code, 0);
        // The national postal table comes with a new folder, every row of the shipped file.
        QCOMPARE(tables.out, QStringLiteral("orders\t淘宝订单\t0\nown\t用户基本资料\t0\nown\t邮政编码\t3133\nown\t序号\t1\nlog\t打印记录\t0\n"));
        // The five-digit key 10008 returns the six-digit row 100089, so the lookup does not
        // require an exact code.
        const Result lookup = run({"--appdir", home, "postal", "lookup", "--code", "10008"});
        QCOMPARE(lookup.code, 0);
        QCOMPARE(lookup.out, QStringLiteral("100089\t北京市\t海淀区\n"));
        // The thermal label templates come with a new folder, with their barcodes.
        for (const QString& name : {QStringLiteral("热敏标签100×150"), QStringLiteral("热敏标签100×180")}) {
            const Result dump = run({"--appdir", home, "template", "dump", name});
            QCOMPARE(dump.code, 0);
            const QJsonObject record = QJsonDocument::fromJson(dump.out.toUtf8()).object();
            QCOMPARE(record.value("formLength").toInt(), 1000);
            // A name ending in 150 expects a formHeight of 1500, and one ending in 180 expects
            // 1800. Both expect a formLength of 1000 and two barcodes.
            QCOMPARE(record.value("formHeight").toInt(), name.endsWith(u"150") ? 1500 : 1800);
            QCOMPARE(record.value("barcodes").toArray().size(), 2);
        }
        // A second init changes nothing.
        const QString cs = home + QStringLiteral("/danju/热敏标签100×150.cs");
        // The modification time is taken before the second init, so an unchanged time shows that
        // the template file was not rewritten.
        const QDateTime written = QFileInfo(cs).lastModified();
        QCOMPARE(run({"--appdir", home, "init"}).code, 0);
        QCOMPARE(QFileInfo(cs).lastModified(), written);

        // A shop's own postal table is never replaced by the shipped one, even when a later
        // start seeds a database that went missing.
        QFile small(tmp.filePath("small.csv"));
        QVERIFY(small.open(QIODevice::WriteOnly));
        // A header and one data row, so after a replacing import the postal count is exactly 1.
        small.write("邮政编码,省市,县市\n999999,自家省,自家县\n");
        small.close();
        QCOMPARE(run({"--appdir", home, "postal", "import", small.fileName(), "--replace"}).code, 0);
        // Deleting this database makes the next init seed one again. The check that follows shows
        // the postal count stays at 1 rather than going back to 3133.
        QVERIFY(QFile::remove(home + QStringLiteral("/data/客户数据总库.db")));
        QCOMPARE(run({"--appdir", home, "init"}).code, 0);
        QVERIFY(run({"tables", "--appdir", home}).out.contains(QStringLiteral("own\t邮政编码\t1\n")));
    }

    void tablesOnAMissingFolderFailsWithOneLine()
    {
        QTemporaryDir tmp;
        // A valid command line on a folder that does not exist gives 1, not 2. The folder is also
        // not created as a side effect.
        const Result r = run({"--appdir", tmp.filePath("none"), "tables"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY(!QDir(tmp.filePath("none")).exists());
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
