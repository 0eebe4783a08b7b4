/*
 * Tests the single-form printing path by printing a fixture template through FormPrinter to a PDF
 * or a CUPS queue, then reading the result back with pdftotext and pdfinfo to check positions, the
 * text layer, paper size and print-log rows. The anonymous-namespace helpers do three jobs: they
 * parse pdftotext output into millimetre boxes, compute where a canvas point should land on paper,
 * and reduce the fixture to one recipient slot. Printing wraps a PrintSession so a test can print
 * the current record, with the editor's offsets, to any PrintTarget. The offset tests drive
 * PrintController, BatchPrintDialog, PreviewController and the editor's save to check that offset
 * boxes that are not numbers stop each command. The command must stop before any prompt, print,
 * log row or file write.
 */
#include "print_fixture.h"

#include "common/error.h"
#include "common/font_substitutions.h"
#include "common/prompter.h"
#include "designer/form_editor.h"
#include "print/form_print_job.h"
#include "form/form_renderer.h"
#include "print/form_printer.h"
#include "print/ui/batch_print_dialog.h"
#include "print/ui/preview_controller.h"
#include "print/ui/print_controller.h"
#include "storage/data_module.h"
#include "storage/working_folder.h"
#include "template/template_session.h"

#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

#include <cmath>

using namespace zorvex;

namespace {

// One pdftotext -bbox word with its box converted from PDF points to millimetres; xMm/yMm is the
// top-left corner and xMax the right edge.
struct Word {
    QString text;
    double xMm, yMm;
    double xMax; // right edge, mm
};

// Words of a PDF with their top-left corners in mm, read back with pdftotext -bbox.
QList<Word> pdfWords(const QString& pdf)
{
    // If pdftotext is missing or fails, stdout is empty and the list comes back empty, so callers
    // verify it is non-empty before checking positions.
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished();
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Captures xMin, yMin, xMax and the word text; yMax must be present but is not kept. The
    // pattern is static so it is compiled once for all calls.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    QList<Word> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        // Points to millimetres is × 25.4 / 72, so a word at xMin 72 pt is at 25.4 mm.
        words.append({m.captured(4), m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72,
                      m.captured(3).toDouble() * 25.4 / 72});
    }
    return words;
}

// Where the print factor puts a canvas point on paper of `dpi`, in mm: whole printer dots
// round((px / displayScale + offset / 10) × dpi / 180 × 7.1), halves to even, and back to mm.
double expectedMm(double px, double scale, int offsetTenths, double dpi)
{
    // Example: px 378, scale 3.78, no offset, 1200 dpi gives 100 × 1200 / 180 × 7.1 = 4733.33,
    // which rounds to 4733 dots and converts back to 100.18 mm. std::nearbyint in the default
    // rounding mode sends halves to even, as the print path does.
    const double dots = std::nearbyint((px / scale + offsetTenths / 10.0) * dpi / 180.0 * 7.1);
    return dots / dpi * 25.4;
}

// Plain text of the whole PDF without boxes; the tests compare it exactly, trailing blank line and
// form feed included.
QString pdfText(const QString& pdf)
{
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The fixture with only recipient slot 1 (联系人) left on the form, holding `contact`.
bool oneSlotForm(test::PrintFixture& f, const QString& contact, const FontSpec& font)
{
    // Sender slots are set to zero and the post group is emptied so only the one contact prints.
    // The UPDATE has no WHERE clause, so every order row gets the contact and whichever record is
    // current prints it. The result of exec is returned so callers can QVERIFY it.
    f.params.setSxrCount(1);
    f.params.setSxrFont(1, font);
    f.params.setFxrCount(0);
    f.params.setSxrPost(PostGroup{});
    f.saveTemplate();
    QSqlQuery update(f.folder.databases().orderDatabase());
    update.prepare(QStringLiteral("UPDATE 淘宝订单 SET 联系人 = ?"));
    update.addBindValue(contact);
    return update.exec();
}

// printTo builds a FormPrinter over the session's data and the editor's model, then prints the
// current record with the editor's parsed offsets. The factory ignores the layout pointer it
// receives and makes the printer for printer.formPaper() instead, so the page always has the
// form's own size.
struct Printing : test::PrintSession {
    using PrintSession::PrintSession;
    bool printTo(const PrintTarget& target, PrintLogWriter* log)
    {
        FormPrinter printer(data, session, editor.model());
        // The tests that call printTo leave the offset boxes as the fixture saved them, so
        // offsets() holds a value here; log may be null to print without logging.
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
    // Runs once before any test so that stored face names resolve to installed families;
    // textLayerGivesThePrintedTextBack checks each mapping.
    void initTestCase() { registerFontSubstitutions(); }

    // 378 px at 3.78 px/mm is 100 mm. Offsets {100, -50} are tenths of mm, giving 110 mm, where
    // 110 × 600 / 180 × 7.1 = 2603.33 → 2603, and 95 mm, where 95 × 600 / 180 × 7.1 = 2248.33 →
    // 2248.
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
        // Offsets are in tenths of mm; a negative Y moves the print up.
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
        // The expected positions divide canvas px by this scale, so it is read from the session
        // rather than assumed.
        const double scale = printing.session.displayScale();
        QTemporaryDir out;
        const QString pdf = out.filePath("form.pdf");
        PrintLogWriter log(printing.data.databases().printLog());
        QVERIFY(printing.printTo(PrintTarget::pdf(pdf), &log));
        // A successful print writes exactly one print-log row.
        QCOMPARE(printing.logRows(), 1);

        const QList<Word> words = pdfWords(pdf);
        QVERIFY2(!words.isEmpty(), "pdftotext found no text");
        // Finds the first word that starts with `start` and checks its top-left corner against
        // expectedMm at 1200 dpi within 0.2 mm. The PDF target is taken as 1200 dpi here. If no
        // word matches, the test fails.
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
            // Postal digits are picked as single-digit words on the row at canvas y 200 (± 0.2
            // mm), so any other lone digit on that row would be counted too.
            if (w.text.size() == 1 && w.text.at(0).isDigit() && qAbs(w.yMm - expectedMm(200, scale, offsetY, 1200)) <= 0.2)
                digitX.append(w.xMm);
        }
        // Sorting left to right makes index k the k-th digit for the spacing check.
        std::sort(digitX.begin(), digitX.end());
        QCOMPARE(digitX.size(), 6);
        for (int k = 0; k < 6; ++k)
            QVERIFY(qAbs(digitX[k] - (expectedMm(60, scale, offsetX, 1200) + k * 6 * 25.4 * 7.1 / 180)) <= 0.2);
    }

    // Every face a stored name maps to gives the printed text back from the PDF exactly.
    void textLayerGivesThePrintedTextBack_data()
    {
        QTest::addColumn<QString>("face");   // as a template stores it
        QTest::addColumn<QString>("family"); // the face it prints in
        QTest::addColumn<QString>("text");
        // Five faces by five texts make 25 rows; two stored names map to the same family.
        const QList<std::pair<QString, QString>> faces = {{"宋体", "AR PL UMing CN"},
                                                          {"SimSun", "AR PL UMing CN"},
                                                          {"楷体", "AR PL UKai CN"},
                                                          {"黑体", "WenQuanYi Zen Hei"},
                                                          {"微软雅黑", "WenQuanYi Micro Hei"}};
        const QList<std::pair<const char*, QString>> texts = {
            {"Latin with digits", "Apt 5, No 1203 Road 0571-8888"},
            {"order number", "TB202401011234567890"},
            {"CJK", "小大心人口水火全角"},
            {"mixed", "张伟 Apt 5 小大心 TB2024 收"},
            {"full-width", "ＡＢＣ１２３，全角"},
        };
        for (const auto& [face, family] : faces)
            for (const auto& [name, text] : texts)
                QTest::addRow("%s, %s", qPrintable(face), name) << face << family << text;
    }
    void textLayerGivesThePrintedTextBack()
    {
        QFETCH(QString, face);
        QFETCH(QString, family);
        QFETCH(QString, text);
        // The substitution is checked first, so a wrong mapping fails here instead of as garbled
        // PDF text.
        QCOMPARE(QFontInfo(QFont(face)).family(), family);
        test::PrintFixture f;
        QVERIFY(oneSlotForm(f, text, FontSpec{face, 12, 0, 0, 0}));
        Printing printing(f);
        QTemporaryDir out;
        const QString pdf = out.filePath("text.pdf");
        QVERIFY(printing.printTo(PrintTarget::pdf(pdf), nullptr));
        // The page holds the one text: pdftotext ends its block with a blank line and the page break.
        QCOMPARE(pdfText(pdf), text + "\n\n\f");
    }

    void placeholdersNeverReachPaper_data()
    {
        QTest::addColumn<bool>("amountColumn");
        QTest::addColumn<QString>("printed");
        // Without 金额小写 the capitals keep their sample numerals; no record fills the notes.
        QTest::newRow("no amount column") << false << QStringLiteral("张伟\n\n\f");
        // With the amount column the three capitals print 零, 壹 and 玖 as separate blocks; the notes
        // still print nothing.
        QTest::newRow("amount 19.5") << true << QStringLiteral("张伟\n\n零\n\n壹\n\n玖\n\n\f");
    }
    void placeholdersNeverReachPaper()
    {
        QFETCH(bool, amountColumn);
        QFETCH(QString, printed);
        test::PrintFixture f;
        const FontSpec font{QStringLiteral("宋体"), 12, 0, 0, 0};
        QVERIFY(oneSlotForm(f, QStringLiteral("张伟"), font));
        // Three capital slots at x 330, 360 and 390 px on y 180, and two 120 × 24 note boxes at y
        // 130 and 160, all in the slot's font.
        f.params.setCapitalCount(3);
        for (int k = 1; k <= 3; ++k) {
            f.params.setCapitalPos(k, SlotPos{300 + 30 * k, 180});
            f.params.setCapitalFont(k, font);
        }
        f.params.setNoteCount(2);
        for (int n = 1; n <= 2; ++n) {
            f.params.setNotePos(n, SlotPos{60, 100 + 30 * n});
            f.params.setNoteSize(n, NoteSize{120, 24});
            f.params.setNoteFont(n, font);
        }
        f.saveTemplate();
        // The column is dropped after the template is saved and before the session is built, so
        // printing sees a table without 金额小写.
        if (!amountColumn)
            f.folder.exec({"ALTER TABLE 淘宝订单 DROP COLUMN 金额小写"});
        Printing printing(f);
        QTemporaryDir out;
        const QString pdf = out.filePath("placeholders.pdf");
        QVERIFY(printing.printTo(PrintTarget::pdf(pdf), nullptr));
        QCOMPARE(pdfText(pdf), printed);
        // The canvas still shows what each element is.
        const FormModel& canvas = printing.editor.model();
        // Placeholders stay on the canvas even though they never print: note 2 keeps 留言2, and
        // capital 2 shows the filled digit 壹 only when the amount column exists, otherwise the
        // sample 贰.
        QCOMPARE(canvas.element({ElementKind::Note, 2}).text, QStringLiteral("留言2"));
        QCOMPARE(canvas.element({ElementKind::Capital, 2}).text, amountColumn ? QStringLiteral("壹") : QStringLiteral("贰"));
    }

    // 12 pt slots on a 2.0 px/mm canvas: line 1 ends at the wrap position on paper.
    void wrappedLineEndsAtTheWrapPosition_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("shortestEndMm"); // line 1 ends no further left: the next piece would not fit
        QTest::newRow("Chinese") << QString("浙江省杭州市西湖区文三路").repeated(6) << 200 - 4.5;
        QTest::newRow("Chinese and digits") << QString("杭州市文三路0571号").repeated(6) << 200 - 4.5;
    }
    void wrappedLineEndsAtTheWrapPosition()
    {
        QFETCH(QString, text);
        QFETCH(double, shortestEndMm);
        test::PrintFixture f;
        // A 230 mm form, the slot 10 mm from its left edge, wrapping 30 mm from its right edge.
        f.params.setSxrPos(1, SlotPos{20, 40});
        // The wrap value is tenths of mm from the right edge: 230 − 30 = 200 mm, the bound checked
        // below.
        f.params.setSxrWrap(1, WrapSpec{300, 0});
        QVERIFY(oneSlotForm(f, text, FontSpec{QStringLiteral("宋体"), 12, 0, 0, 0}));
        Printing printing(f);
        // The positions in px only mean the stated millimetres at 2.0 px/mm, so the scale is
        // checked before printing.
        QCOMPARE(printing.session.displayScale(), 2.0);
        QTemporaryDir out;
        const QString pdf = out.filePath("wrap.pdf");
        QVERIFY(printing.printTo(PrintTarget::pdf(pdf), nullptr));
        const QList<Word> words = pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        const double firstLineY = words.first().yMm;
        double end = 0;
        QString first;
        for (const Word& w : words) {
            if (qAbs(w.yMm - firstLineY) < 1) {
                end = qMax(end, w.xMax);
                first += w.text;
            }
        }
        // The line may run up to 1 mm past 200 mm for rounding.
        QVERIFY2(end <= 200 + 1 && end >= shortestEndMm,
                 qPrintable(QString("line 1 \"%1\" ends at %2 mm").arg(first).arg(end)));
        QVERIFY(text.startsWith(first) && first.size() < text.size());
    }

    void offsetsThatAreNotNumbersPrintNothing()
    {
        // The boxes are read where they are typed: print current stops there, before any
        // printer is asked for (that would be a dialog) or anything is logged.
        test::PrintFixture f;
        Printing printing(f);
        printing.editor.setOffsetTexts(QStringLiteral("10mm"), QStringLiteral("0"));
        PrintController controller(printing.data, printing.session, printing.editor, printing.prompter, nullptr, {});
        // The malformed left box ("10mm") must stop printing with the one message.
        controller.printCurrent();
        QCOMPARE(printing.prompter.messages(), QStringList{QStringLiteral("位置校正应该填写数字!")});
        QCOMPARE(printing.logRows(), 0);
    }

    // The boxes are read once, where they are typed, and every command that uses them has the
    // same check and message: it stops before anything is asked, printed, shown or written.
    void offsetsThatAreNotNumbersStopEveryCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        // Four commands by two malformed inputs make eight rows; an empty box counts as not a
        // number just like "10mm".
        for (const char* command : {"print current", "batch", "preview", "save"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, left in mm").arg(command))) << command << "10mm" << "0";
            QTest::newRow(qPrintable(QStringLiteral("%1, top empty").arg(command))) << command << "0" << "";
        }
    }
    void offsetsThatAreNotNumbersStopEveryCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, left);
        QFETCH(QString, top);
        test::PrintFixture f;
        // The saved template bytes are captured before the session starts; a file that cannot be
        // opened reads as empty.
        const QByteArray saved = [&] {
            QFile file(f.folder.appDir().path(QStringLiteral("danju/测试单.cs")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        Printing printing(f);
        printing.editor.setOffsetTexts(left, top);
        PrintController print(printing.data, printing.session, printing.editor, printing.prompter, nullptr, {});
        bool asked = false;
        if (command == u"print current") {
            print.printCurrent();
        } else if (command == u"batch") {
            BatchPrintDialog::runModal({printing.data, printing.session, printing.editor, printing.prompter, {}}, nullptr);
        } else if (command == u"preview") {
            PreviewController preview(printing.data, printing.session, printing.editor, printing.prompter, print,
                                      [&](const QString&) { return asked = true; }, nullptr, nullptr);
            preview.showPreview();
        } else {
            // Saving with a bad offset must return false, and the byte check below shows it left
            // the template file untouched.
            QVERIFY(!printing.editor.saveTemplate());
        }
        QCOMPARE(printing.prompter.messages(), QStringList{QStringLiteral("位置校正应该填写数字!")});
        QVERIFY(!asked);
        QCOMPARE(printing.logRows(), 0);
        QFile file(f.folder.appDir().path(QStringLiteral("danju/测试单.cs")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);
    }

    void cancelledPrinterPrintsAndLogsNothing()
    {
        test::PrintFixture f;
        Printing printing(f);
        PrintLogWriter log(printing.data.databases().printLog());
        FormPrinter printer(printing.data, printing.session, printing.editor.model());
        // A factory that yields no printer makes printCurrent return false and write no log row.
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
        // Sizes are tenths of mm, 230 × 127 mm. Feed 1 swaps the page size to 127 × 230 and turns
        // it landscape, so the drawn rectangle stays 230 × 127 either way.
        const QPageLayout layout = formPageLayout(2300, 1270, feed);
        QCOMPARE(layout.pageSize().size(QPageSize::Millimeter), paperMm);
        QCOMPARE(layout.orientation(), orientation);
        // Either way the drawn page is 长度 wide and 高度 high.
        QCOMPARE(layout.fullRect(QPageLayout::Millimeter).size(), QSizeF(230, 127));
    }

    void printsThroughCups()
    {
        const QString outDir = qEnvironmentVariable("ZORVEX_CUPS_PDF_OUT");
        // Skipped unless both a CUPS server and the cups-pdf output folder are set in the
        // environment.
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || outDir.isEmpty())
            QSKIP("no CUPS daemon: run the tests through scripts/with-cups.sh (scripts/test.sh does)");
        test::PrintFixture f;
        Printing printing(f);
        // One second earlier than now, so a file whose timestamp is rounded down still counts as
        // new.
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        PrintLogWriter log(printing.data.databases().printLog());
        QVERIFY(printing.printTo(PrintTarget::printer("PDF"), &log));
        QCOMPARE(printing.logRows(), 1);
        QString arrived;
        // The folder is polled every 200 ms for up to 150 rounds (30 s). The last new non-empty
        // PDF listed is taken as the job's output.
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
        // The file is removed so a later run cannot take it as its own output.
        QFile::remove(arrived);
        // cups-pdf may turn the page; a 230 × 127 mm form is 652 × 360 points either way round.
        QVERIFY2(text.contains(QRegularExpression(R"(Page size:\s+(65[12](\.\d+)? x 360|360(\.\d+)? x 65[12]))")), qPrintable(text));
    }
};

// QTEST_MAIN creates a GUI application object, which the font lookups and printing here need.
QTEST_MAIN(TestFormPrint)
#include "test_form_print.moc"
