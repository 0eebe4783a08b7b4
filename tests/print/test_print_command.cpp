/*
 * Runs the print command against a fixture folder and checks its effects: exit code, stdout and
 * stderr, the PDF's pages, the rows in 打印记录 and the print tallies. runPrint and printCommand drive
 * the command in-process. pdfPages reads the PDF back through pdftotext. PrintSession and logRows
 * inspect the log afterwards. The CUPS cases need a running daemon and otherwise skip, and they
 * restore the PDF queue to accepting jobs when they finish. The last case runs the real executable
 * as a child process, terminates it partway through a long job, and checks that the log, the
 * tallies and the PDF still agree on how many forms were printed.
 */
#include "print_fixture.h"

#include "common/font_substitutions.h"
#include "print/cups_queue.h"
#include "print/print_command.h"
#include "print/print_tallies.h"
#include "support/test_support.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

namespace {

using Run = test::CommandRun;

Run runPrint(test::PrintFixture& f, const QStringList& args)
{
    PrintCommand command;
    // Builds a fresh PrintCommand for each call and runs it on the fixture's application folder.
    // The returned Run carries the exit code and the captured out and err text that every test
    // compares.
    return test::runCommand(command, f.folder.appDir(), args);
}

Run printCommand(test::PrintFixture& f, const QStringList& target)
{
    // Prints every record of the fixture template. The caller's target options, such as --printer
    // or --pdf, are appended after the fixed ones.
    return runPrint(f, QStringList{"--template", test::PrintFixture::TemplateName, "--records", "all"} + target);
}

int logRows(test::PrintFixture& f)
{
    QSqlQuery q(f.folder.databases().printLog());
    q.exec(QStringLiteral("SELECT count(*) FROM 打印记录"));
    // Returns -1 when the count query yields no row, so a failed query can never pass for the
    // expected 0 or 1.
    return q.next() ? q.value(0).toInt() : -1;
}

// PPD model given to lpadmin -m when the deleted-queue case first creates its throwaway queue.
const QString Model = QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd");

// The PDF's text as pdftotext gives it back, one string per page.
QStringList pdfPages(const QString& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Gives up after 20 seconds or on a nonzero exit and returns an empty list, so a page-count
    // comparison fails cleanly instead of reading partial output.
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    // pdftotext ends every page with a form feed, so splitting on it leaves one empty piece after
    // the last page. That piece is dropped only when it holds nothing but whitespace.
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

class TestPrintCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Font substitutions are registered once, before any case draws a form.
    void initTestCase() { registerFontSubstitutions(); }

    void printsTheRecordsIntoAPdf_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("contacts"); // the 联系人 of each page, in order
        // The fixture's own order is record 1 (张伟); the test body inserts 李娜 as record 2. A range
        // such as 2-9 that runs past the end still prints the records it overlaps.
        QTest::newRow("all") << QStringList{"--records", "all"} << QStringList{"张伟", "李娜"};
        QTest::newRow("one record") << QStringList{"--records", "2"} << QStringList{"李娜"};
        QTest::newRow("range past the end") << QStringList{"--records", "2-9"} << QStringList{"李娜"};
        // With --copies 2, each record's copies come out next to each other (张伟, 张伟, 李娜, 李娜), and
        // the log follows the same order.
        QTest::newRow("copies together") << QStringList{"--records", "1-2", "--copies", "2"}
                                         << QStringList{"张伟", "张伟", "李娜", "李娜"};
    }
    void printsTheRecordsIntoAPdf()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, contacts);
        test::PrintFixture f;
        // Maps the log's contact field to the 联系人 column, so logContacts at the end can be
        // compared with the expected contacts page by page.
        f.params.setLogField(TemplateParams::LogField::Contact, QStringLiteral("联系人"));
        f.saveTemplate();
        // The 收 column is left empty on purpose. An empty 收 still prints as 收 (see
        // specialFieldNames), which is why every page is checked for it below.
        f.folder.exec({QStringLiteral("INSERT INTO 淘宝订单 (联系人, 地址, 邮政编码, 金额小写, 收) "
                                      "VALUES ('李娜', '上海市浦东新区世纪大道100号', '200120', 8, '')")});
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("forms.pdf"));
        const Run run = runPrint(f, QStringList{"--template", test::PrintFixture::TemplateName, "--pdf", pdf} + options);
        QCOMPARE(run.code, 0);
        QCOMPARE(run.err, QString());
        // The form count covers copies: two records with two copies each report "printed 4 of 4".
        QVERIFY2(run.out.startsWith(QStringLiteral("printed %1 of %1 forms from 淘宝订单 on %2\n").arg(contacts.size()).arg(pdf)),
                 qPrintable(run.out));
        // The fixture starts with no tallies, so today's count and the running total both equal
        // the number of forms just printed.
        QVERIFY(run.out.contains(QStringLiteral("today %1, total %1\n").arg(contacts.size())));

        const QStringList pages = pdfPages(pdf);
        QCOMPARE(pages.size(), contacts.size());
        for (int i = 0; i < pages.size(); ++i) {
            QVERIFY2(pages[i].contains(contacts[i]), qPrintable(pages[i]));
            // The fixture template prints 好物小店 on every page, whichever record is drawn.
            QVERIFY2(pages[i].contains(QStringLiteral("好物小店")), qPrintable(pages[i]));
            QVERIFY(pages[i].contains(QStringLiteral("收")));
        }
        test::PrintSession session(f);
        QCOMPARE(session.logContacts(), contacts);
    }

    void noLogWritesNoRows()
    {
        test::PrintFixture f;
        QTemporaryDir out;
        // --no-log still produces the PDF page but must leave 打印记录 empty.
        const Run run = runPrint(f, {"--template", test::PrintFixture::TemplateName, "--records", "1", "--pdf",
                                     out.filePath("a.pdf"), "--no-log"});
        QCOMPARE(run.code, 0);
        QCOMPARE(pdfPages(out.filePath("a.pdf")).size(), 1);
        test::PrintSession session(f);
        QCOMPARE(session.logRows(), 0);
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        const QString t = test::PrintFixture::TemplateName;
        // Option errors exit with 2. Failures found after the options parse cleanly (unknown
        // template or table, an empty or backwards range) exit with 1.
        QTest::newRow("no records") << QStringList{"--template", t, "--pdf", "x.pdf"} << 2
                                    << "zorvex print: 缺少选项 --records\n";
        // Record numbers count from 1, so 0 is rejected as an option value.
        QTest::newRow("record 0") << QStringList{"--template", t, "--records", "0", "--pdf", "x.pdf"} << 2
                                  << "zorvex print: 选项 --records 的值“0”不对，应为 all、N 或 N-M（记录号从 1 起）\n";
        QTest::newRow("copies not a number") << QStringList{"--template", t, "--records", "1", "--copies", "x", "--pdf", "x.pdf"}
                                             << 2 << "zorvex print: 选项 --copies 的值“x”不对，应为 1 到 10000 的整数\n";
        QTest::newRow("unknown option") << QStringList{"--template", t, "--records", "1", "--colour", "red"} << 2
                                        << "zorvex print: 未知的选项 --colour\n";
        QTest::newRow("no such template") << QStringList{"--template", "无此单", "--records", "1", "--pdf", "x.pdf"} << 1
                                          << "zorvex print: no template named 无此单\n";
        QTest::newRow("no such table") << QStringList{"--template", t, "--table", "无此表", "--records", "1", "--pdf", "x.pdf"}
                                       << 1 << "zorvex print: 订单表“无此表”不存在。\n";
        // The fixture table has a single record, so 5-6 overlaps nothing and is refused, unlike
        // 2-9 in the data of printsTheRecordsIntoAPdf.
        QTest::newRow("range past the last record") << QStringList{"--template", t, "--records", "5-6", "--pdf", "x.pdf"} << 1
                                                    << "zorvex print: table 淘宝订单 has 1 records: nothing to print in that range\n";
        QTest::newRow("range backwards") << QStringList{"--template", t, "--records", "3-2", "--pdf", "x.pdf"}
                                         << 1 << "zorvex print: 打印范围设置错误！\n";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        test::PrintFixture f;
        QTemporaryDir out;
        // Rewrites the placeholder x.pdf into the temporary folder, so the existence check below
        // looks where the command would actually have written.
        for (QString& arg : args) {
            if (arg == u"x.pdf")
                arg = out.filePath(arg);
        }
        const Run run = runPrint(f, args);
        QCOMPARE(run.code, code);
        // Only the start of stderr must match; anything the command adds after the message is not
        // checked.
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        // A refused run must create no PDF and, below, write no log rows.
        QVERIFY(!QFile::exists(out.filePath("x.pdf")));
        test::PrintSession session(f);
        QCOMPARE(session.logRows(), 0);
    }

    void refusedQueuePrintsNothing_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QList<QStringList>>("setUp"); // commands, each a program and its arguments
        // cupsreject leaves the PDF queue existing but refusing jobs. The second row creates a
        // queue named Gone and then deletes it, so the printer name is one that once existed.
        QTest::newRow("rejecting jobs") << "PDF" << QList<QStringList>{{"cupsreject", "PDF"}};
        QTest::newRow("deleted") << "Gone"
                                 << QList<QStringList>{{"lpadmin", "-p", "Gone", "-E", "-v", "cups-pdf:/", "-m", Model},
                                                       {"lpadmin", "-x", "Gone"}};
    }
    void refusedQueuePrintsNothing()
    {
        QFETCH(QString, printer);
        QFETCH(QList<QStringList>, setUp);
        if (!test::haveCups())
            QSKIP("no CUPS daemon: run the tests through scripts/with-cups.sh (scripts/test.sh does)");
        // Any setup tool that fails ends the case here, before printing is attempted.
        for (const QStringList& command : setUp)
            QVERIFY(test::runCupsTool(command.first(), command.mid(1)));
        // Puts the PDF queue back to accepting on every way out of the case, including a failed
        // check, because the rejecting row leaves it refusing jobs.
        const auto accept = qScopeGuard([] { test::runCupsTool("cupsaccept", {"PDF"}); });
        test::PrintFixture f;
        const Run r = printCommand(f, {"--printer", printer});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QString());
        // One line, naming the printer.
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY2(r.err.contains(printer), qPrintable(r.err));
        QCOMPARE(logRows(f), 0);
        // A refused job must not even create the tallies' total file.
        QVERIFY(!QFile::exists(PrintTallies(f.folder.appDir()).totalPath()));
    }

    void acceptingQueuePrintsAndLogs()
    {
        if (!test::haveCups())
            QSKIP("no CUPS daemon: run the tests through scripts/with-cups.sh (scripts/test.sh does)");
        // Taken one second before the job, so a cups-pdf file stamped in the same second as the
        // start still counts as arrived.
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        // The newest job id before printing. The later check that it grew proves this run really
        // queued a job.
        const int before = CupsQueue::newestJobId("PDF");
        test::PrintFixture f;
        const Run r = printCommand(f, {"--printer", "PDF"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith("printed 1 of 1 forms"), qPrintable(r.out));
        QCOMPARE(r.err, QString());
        QCOMPARE(logRows(f), 1);
        const PrintTallies tallies(f.folder.appDir());
        QCOMPARE(tallies.total(), 1);
        // Both the running total and today's tally record the single form.
        QCOMPARE(tallies.daily(QDate::currentDate()), 1);
        const int job = CupsQueue::newestJobId("PDF");
        QVERIFY(job > before);

        // The job arrives as a file of the cups-pdf queue.
        const QString arrived = test::arrivedCupsPdf(started);
        QVERIFY2(!arrived.isEmpty(), "no PDF arrived from the CUPS queue");
        // The arrived file is removed so runs do not pile up output in the cups-pdf folder.
        QFile::remove(arrived);
    }

    void pdfIntoAMissingFolderNamesTheFolder()
    {
        test::PrintFixture f;
        QTemporaryDir out;
        const QString folder = out.filePath("missing");
        const Run r = printCommand(f, {"--pdf", folder + "/forms.pdf"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QString());
        // The error names both the full PDF path and the missing folder, and nothing is logged.
        QCOMPARE(r.err, QStringLiteral("zorvex print: 不能写入PDF文件 %1/forms.pdf：文件夹 %1 不存在。\n").arg(folder));
        QCOMPARE(logRows(f), 0);
    }

    void terminatedBatchKeepsLogAndTalliesTogether()
    {
        // The real program as a child on a long job, terminated while it draws.
        test::PrintFixture f;
        QTemporaryDir out;
        const QString pdf = out.filePath("terminated.pdf");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets the child draw without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        // 10000 copies is the largest value --copies accepts, which keeps the job running long
        // enough to be interrupted.
        child.start(QStringLiteral(ZORVEX_EXE), {"print", "--appdir", f.folder.appDir().root(), "--template",
                                                 test::PrintFixture::TemplateName, "--records", "all", "--copies",
                                                 "10000", "--pdf", pdf});
        QVERIFY(child.waitForStarted());
        QDeadlineTimer deadline(60000);
        // Waits until the PDF has grown past 100000 bytes, so the child is surely in the middle of
        // drawing, while bailing out if it exits or a minute passes.
        while (QFileInfo(pdf).size() < 100000 && child.state() == QProcess::Running && !deadline.hasExpired())
            QTest::qWait(20);
        QVERIFY2(child.state() == QProcess::Running, "the job ended before it could be terminated");
        child.terminate();
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // The child must exit normally with 143, that is 128 plus the number of SIGTERM, which
        // terminate() sends on Unix. This shows the command handled the signal rather than being
        // killed by it.
        QCOMPARE(child.exitCode(), 128 + 15);

        const int rows = logRows(f);
        const PrintTallies tallies(f.folder.appDir());
        // Some but not all forms were done. The log rows, both tallies and the PDF page count must
        // all equal that same number.
        QVERIFY2(rows > 0 && rows < 10000, qPrintable(QString::number(rows)));
        QCOMPARE(tallies.total(), rows);
        QCOMPARE(tallies.daily(QDate::currentDate()), rows);
        QCOMPARE(int(pdfPages(pdf).size()), rows);
        // Even when interrupted, the child reports how many of the 10000 forms it printed.
        QVERIFY(child.readAllStandardOutput().startsWith(QStringLiteral("printed %1 of 10000 forms").arg(rows).toUtf8()));
    }
};

QTEST_MAIN(TestPrintCommand)
#include "test_print_command.moc"
