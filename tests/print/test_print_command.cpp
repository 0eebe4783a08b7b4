#include "print_fixture.h"

#include "common/font_substitutions.h"
#include "print/cups_queue.h"
#include "print/print_command.h"
#include "print/print_tallies.h"
#include "support/test_support.h"

#include <QDirIterator>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

namespace {

using Run = test::CommandRun;

Run printCommand(const test::PrintFixture& f, const QStringList& target)
{
    PrintCommand command;
    return test::runCommand(command, f.folder.appDir(),
                            QStringList{"--template", test::PrintFixture::TemplateName, "--records", "all"} + target);
}

int logRows(test::PrintFixture& f)
{
    QSqlQuery q(f.folder.databases().printLog());
    q.exec(QStringLiteral("SELECT count(*) FROM 打印记录"));
    return q.next() ? q.value(0).toInt() : -1;
}

const QString Model = QStringLiteral("lsb/usr/cups-pdf/CUPS-PDF_opt.ppd");

} // namespace

class TestPrintCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFontSubstitutions(); }

    void refusedQueuePrintsNothing_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QList<QStringList>>("setUp"); // commands, each a program and its arguments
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
        for (const QStringList& command : setUp)
            QVERIFY(test::runCupsTool(command.first(), command.mid(1)));
        const auto accept = qScopeGuard([] { test::runCupsTool("cupsaccept", {"PDF"}); });
        test::PrintFixture f;
        const Run r = printCommand(f, {"--printer", printer});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QString());
        // One line, naming the printer.
        QCOMPARE(r.err.count(u'\n'), 1);
        QVERIFY2(r.err.contains(printer), qPrintable(r.err));
        QCOMPARE(logRows(f), 0);
        QVERIFY(!QFile::exists(PrintTallies(f.folder.appDir()).totalPath()));
    }

    void acceptingQueuePrintsAndLogs()
    {
        if (!test::haveCups())
            QSKIP("no CUPS daemon: run the tests through scripts/with-cups.sh (scripts/test.sh does)");
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        const int before = CupsQueue::newestJobId("PDF");
        test::PrintFixture f;
        const Run r = printCommand(f, {"--printer", "PDF"});
        QCOMPARE(r.code, 0);
        QVERIFY2(r.out.startsWith("printed 1 of 1 forms"), qPrintable(r.out));
        QCOMPARE(r.err, QString());
        QCOMPARE(logRows(f), 1);
        const PrintTallies tallies(f.folder.appDir());
        QCOMPARE(tallies.total(), 1);
        QCOMPARE(tallies.daily(QDate::currentDate()), 1);
        const int job = CupsQueue::newestJobId("PDF");
        QVERIFY(job > before);

        // The job arrives as a file of the cups-pdf queue.
        const QString outDir = qEnvironmentVariable("ZORVEX_CUPS_PDF_OUT");
        QString arrived;
        for (int i = 0; i < 150 && arrived.isEmpty(); ++i) {
            QTest::qWait(200);
            for (QDirIterator it(outDir, {"*.pdf"}, QDir::Files); it.hasNext();) {
                const QFileInfo file(it.next());
                if (file.lastModified() >= started && file.size() > 0)
                    arrived = file.filePath();
            }
        }
        QVERIFY2(!arrived.isEmpty(), "no PDF arrived from the CUPS queue");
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
        QCOMPARE(r.err, QStringLiteral("zorvex print: 不能写入PDF文件 %1/forms.pdf：文件夹 %1 不存在。\n").arg(folder));
        QCOMPARE(logRows(f), 0);
    }
};

QTEST_MAIN(TestPrintCommand)
#include "test_print_command.moc"
