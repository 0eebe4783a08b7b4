#include "print_fixture.h"

#include "common/error.h"
#include "common/font_substitutions.h"
#include "common/prompter.h"
#include "designer/form_editor.h"
#include "print/form_print_job.h"
#include "designer/form_renderer.h"
#include "print/form_printer.h"
#include "print/ui/print_controller.h"
#include "storage/data_module.h"
#include "storage/working_folder.h"
#include "template/template_session.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

#include <cmath>

using namespace zorvex;

namespace {

struct Word {
    QString text;
    double xMm, yMm;
};

// Words of a PDF with their top-left corners in mm, read back with pdftotext -bbox.
QList<Word> pdfWords(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re");
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(3).normalized(QString::NormalizationForm_KC), m.captured(1).toDouble() * 25.4 / 72,
                      m.captured(2).toDouble() * 25.4 / 72});
    }
    return words;
}

// Where the print factor puts a canvas point on paper of `dpi`, in mm: whole printer dots
// round((px / displayScale + offset / 10) × dpi / 180 × 7.1), halves to even, and back to mm.
double expectedMm(double px, double scale, int offsetTenths, double dpi)
{
    const double dots = std::nearbyint((px / scale + offsetTenths / 10.0) * dpi / 180.0 * 7.1);
    return dots / dpi * 25.4;
}

struct Printing : test::PrintSession {
    using PrintSession::PrintSession;
    bool printTo(const PrintTarget& target, PrintLogWriter* log)
    {
        FormPrinter printer(data, session, editor.model());
        return printer.printCurrent(editor.offsets().value(),
                                    [&](const QPageLayout*) {
                                        const QPageLayout paper = printer.formPaper();
                                        return FormPrintJob::makePrinter(target, &paper);
                                    },
                                    log);
    }
};

} // namespace

class TestFormPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFontSubstitutions(); }

    void printFactorOf600Dpi()
    {
        // 100 mm at 600 dpi: 100 × 600 / 180 × 7.1 = 2366.67 dots.
        const RenderConversion paper = RenderConversion::onPaper(CanvasScale{3.78}, DeviceScale::fromDpi(600, 600), {});
        QCOMPARE(paper.x(378), 2367);
        QCOMPARE(paper.y(378), 2367);
        const RenderConversion shifted = RenderConversion::onPaper(CanvasScale{3.78}, DeviceScale::fromDpi(600, 600), {100, -50});
        QCOMPARE(shifted.x(378), 2603); // 110 mm: 2603.33
        QCOMPARE(shifted.y(378), 2248); // 95 mm: 2248.33
    }

    void positionsReadBackFromThePdf_data()
    {
        QTest::addColumn<int>("offsetX");
        QTest::addColumn<int>("offsetY");
        QTest::newRow("no offset") << 0 << 0;
        QTest::newRow("right 10 mm, up 5 mm") << 100 << -50;
    }
    void positionsReadBackFromThePdf()
    {
        QFETCH(int, offsetX);
        QFETCH(int, offsetY);
        test::PrintFixture f;
        f.params.setOffsetX(offsetX);
        f.params.setOffsetY(offsetY);
        f.saveTemplate();
        Printing printing(f);
        const double scale = printing.session.displayScale();
        QTemporaryDir out;
        const QString pdf = out.filePath("form.pdf");
        PrintLogWriter log(printing.data.databases().printLog());
        QVERIFY(printing.printTo(PrintTarget::pdf(pdf), &log));
        QCOMPARE(printing.logRows(), 1);

        const QList<Word> words = pdfWords(pdf);
        QVERIFY2(!words.isEmpty(), "pdftotext found no text");
        const auto check = [&](const QString& start, double px, double py) {
            for (const Word& w : words) {
                if (w.text.startsWith(start)) {
                    const double ex = expectedMm(px, scale, offsetX, 1200), ey = expectedMm(py, scale, offsetY, 1200);
                    QVERIFY2(qAbs(w.xMm - ex) <= 0.2 && qAbs(w.yMm - ey) <= 0.2,
                             qPrintable(QString("%1 at %2,%3 mm, expected %4,%5").arg(start).arg(w.xMm).arg(w.yMm).arg(ex).arg(ey)));
                    return;
                }
            }
            QFAIL(qPrintable("not printed: " + start));
        };
        check(QStringLiteral("张伟"), 60, 70);
        check(QStringLiteral("北京市"), 80, 110);
        check(QStringLiteral("收"), 100, 150);
        check(QStringLiteral("好物小店"), 250, 60);

        // The six postal digits print 6 mm apart from digit 1, whatever their screen places.
        QList<double> digitX;
        for (const Word& w : words) {
            if (w.text.size() == 1 && w.text.at(0).isDigit() && qAbs(w.yMm - expectedMm(200, scale, offsetY, 1200)) <= 0.2)
                digitX.append(w.xMm);
        }
        std::sort(digitX.begin(), digitX.end());
        QCOMPARE(digitX.size(), 6);
        for (int k = 0; k < 6; ++k)
            QVERIFY(qAbs(digitX[k] - (expectedMm(60, scale, offsetX, 1200) + k * 6 * 25.4 * 7.1 / 180)) <= 0.2);
    }

    void offsetsThatAreNotNumbersPrintNothing()
    {
        // The boxes are read where they are typed: print current stops there, before any
        // printer is asked for (that would be a dialog) or anything is logged.
        test::PrintFixture f;
        Printing printing(f);
        printing.editor.setOffsetTexts(QStringLiteral("10mm"), QStringLiteral("0"));
        PrintController controller(printing.data, printing.session, printing.editor, printing.prompter, nullptr, {});
        controller.printCurrent();
        QCOMPARE(printing.prompter.messages(), QStringList{QStringLiteral("位置校正应该填写数字!")});
        QCOMPARE(printing.logRows(), 0);
    }

    void cancelledPrinterPrintsAndLogsNothing()
    {
        test::PrintFixture f;
        Printing printing(f);
        PrintLogWriter log(printing.data.databases().printLog());
        FormPrinter printer(printing.data, printing.session, printing.editor.model());
        QVERIFY(!printer.printCurrent(PrintOffsets{}, [](const QPageLayout*) { return std::unique_ptr<QPrinter>(); }, &log));
        QCOMPARE(printing.logRows(), 0);
    }

    void formPaperFollowsTheFeed_data()
    {
        QTest::addColumn<int>("feed");
        QTest::addColumn<QSizeF>("paperMm");
        QTest::addColumn<QPageLayout::Orientation>("orientation");
        QTest::newRow("horizontal feed") << 0 << QSizeF(230, 127) << QPageLayout::Portrait;
        QTest::newRow("vertical feed") << 1 << QSizeF(127, 230) << QPageLayout::Landscape;
    }
    void formPaperFollowsTheFeed()
    {
        QFETCH(int, feed);
        QFETCH(QSizeF, paperMm);
        QFETCH(QPageLayout::Orientation, orientation);
        const QPageLayout layout = formPageLayout(2300, 1270, feed);
        QCOMPARE(layout.pageSize().size(QPageSize::Millimeter), paperMm);
        QCOMPARE(layout.orientation(), orientation);
        // Either way the drawn page is 长度 wide and 高度 high.
        QCOMPARE(layout.fullRect(QPageLayout::Millimeter).size(), QSizeF(230, 127));
    }

    void printsThroughCups()
    {
        const QString outDir = qEnvironmentVariable("ZORVEX_CUPS_PDF_OUT");
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || outDir.isEmpty())
            QSKIP("no CUPS daemon: run the tests through scripts/with-cups.sh (scripts/test.sh does)");
        test::PrintFixture f;
        Printing printing(f);
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        PrintLogWriter log(printing.data.databases().printLog());
        QVERIFY(printing.printTo(PrintTarget::printer("PDF"), &log));
        QCOMPARE(printing.logRows(), 1);
        QString arrived;
        for (int i = 0; i < 150 && arrived.isEmpty(); ++i) {
            QTest::qWait(200);
            QDirIterator it(outDir, {"*.pdf"}, QDir::Files);
            while (it.hasNext()) {
                const QString path = it.next();
                if (QFileInfo(path).lastModified() >= started && QFileInfo(path).size() > 0)
                    arrived = path;
            }
        }
        QVERIFY2(!arrived.isEmpty(), "no PDF arrived from the CUPS queue");
        QProcess info;
        info.start("pdfinfo", {arrived});
        info.waitForFinished();
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        QFile::remove(arrived);
        // cups-pdf may turn the page; a 230 × 127 mm form is 652 × 360 points either way round.
        QVERIFY2(text.contains(QRegularExpression(R"(Page size:\s+(65[12](\.\d+)? x 360|360(\.\d+)? x 65[12]))")), qPrintable(text));
    }
};

QTEST_MAIN(TestFormPrint)
#include "test_form_print.moc"
