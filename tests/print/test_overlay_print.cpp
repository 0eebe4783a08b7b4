/*
 * Prints the fixture's order to PDF and checks the overlays as they land on paper. It checks a
 * two-line note file's line pitch, the icon picture's placement and that it prints only while
 * shown, and that an order's 备注 shown in note 1 is not saved into the note file. Expected places
 * come from paperMm, which turns canvas px into printer dots and back to mm. They are compared
 * with words read from the PDF, or with red pixels from a page rendered by pdftoppm; pdfimages
 * counts the embedded images.
 */
#include "print_fixture.h"

#include "common/font_substitutions.h"
#include "common/gbk_text_file.h"
#include "form/icon_picture.h"
#include "form/note_files.h"
#include "designer/overlay_editor.h"
#include "print/form_print_job.h"
#include "print/form_printer.h"

#include <QImage>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace zorvex;

namespace {

// The printer resolution that paperMm and the icon sizes assume.
constexpr int Dpi = 1200;

// Where the print factor puts a canvas coordinate on paper, in mm: whole printer dots
// round(px / displayScale × dpi / 180 × 7.1), halves to even, and back to mm.
double paperMm(double px, double scale)
{
    // For example px 300 at scale 3.78: 300 / 3.78 × 1200 / 180 × 7.1 ≈ 3756.6, which rounds to
    // 3757 dots, and 3757 / 1200 × 25.4 ≈ 79.52 mm.
    return std::nearbyint(px / scale * Dpi / 180.0 * 7.1) / Dpi * 25.4;
}

// The printed form of the fixture's order as a PDF, with the notes and icon the record holds.
bool printPdf(test::PrintFixture& f, const QString& pdf, double* scale)
{
    test::PrintSession printing(f);
    *scale = printing.session.displayScale();
    FormPrinter printer(printing.data, printing.session, printing.editor.model());
    const QPageLayout paper = printer.formPaper();
    // Zero offsets, so printed places follow the canvas straight through paperMm.
    return printer.printCurrent(PrintOffsets{}, [&](const QPageLayout*) {
        return FormPrintJob::makePrinter(PrintTarget::pdf(pdf), &paper);
    }, nullptr);
}

// The bounding box, in mm, of the pure red pixels of the PDF's page drawn at 254 dpi (0.1 mm a pixel).
QRectF redBoxMm(const QString& pdf)
{
    const QString base = pdf + QStringLiteral("-page");
    // 254 dpi is 10 pixels a mm, which is why the box is divided by 10.
    QProcess::execute(QStringLiteral("pdftoppm"), {"-r", "254", "-png", "-singlefile", pdf, base});
    const QImage page(base + QStringLiteral(".png"));
    int left = page.width(), top = page.height(), right = -1, bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // A colour test with margins, so slightly off-red edge pixels still count.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // No red pixel gives a null QRectF, which the hidden-icon case checks.
    if (right < 0)
        return {};
    // The +1 counts both edge pixels in the width and height.
    return QRectF(left / 10.0, top / 10.0, (right + 1 - left) / 10.0, (bottom + 1 - top) / 10.0);
}

QString imageList(const QString& pdf)
{
    QProcess p;
    // pdfimages -list prints two heading lines and then one line for each embedded image.
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestOverlayPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFontSubstitutions(); }

    void aTwoLineNotePrintsItsSecondLineSizePlus6PxLower()
    {
        test::PrintFixture f;
        // Note 1 at 300,150 gets a note file; note 2 is placed but has none. The icon is hidden,
        // so only the note text prints.
        f.params.setNoteCount(2);
        f.params.setNotePos(1, SlotPos{300, 150});
        f.params.setNoteSize(1, NoteSize{200, 60});
        f.params.setNoteFont(1, FontSpec{QStringLiteral("宋体"), 10, 0, 0, 0});
        f.params.setNotePos(2, SlotPos{300, 220});
        f.params.setNoteSize(2, NoteSize{200, 60});
        f.params.setNoteFont(2, FontSpec{QStringLiteral("宋体"), 10, 0, 0, 0});
        f.params.setIconShown(false);
        f.saveTemplate();
        const AppDir appDir = f.folder.appDir();
        // The note file is written as GBK text, one line for each printed line.
        GbkText::writeLines(NoteFiles::danjuPath(appDir, test::PrintFixture::TemplateName, 1),
                            {QStringLiteral("Fragile"), QStringLiteral("Handle")});
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("note.pdf"));
        double scale = 0;
        QVERIFY(printPdf(f, pdf, &scale));

        const QList<test::PdfWord> words = test::pdfWords(pdf);
        const auto find = [&](const QString& text) {
            for (const test::PdfWord& w : words) {
                if (w.text == text)
                    return std::optional<test::PdfWord>(w);
            }
            return std::optional<test::PdfWord>();
        };
        const auto first = find(QStringLiteral("Fragile"));
        const auto second = find(QStringLiteral("Handle"));
        QVERIFY(first && second);
        // Within 0.2 mm of where paperMm puts the note's canvas position.
        QVERIFY2(qAbs(first->xMm - paperMm(300, scale)) <= 0.2, qPrintable(QString::number(first->xMm)));
        QVERIFY2(qAbs(first->yMm - paperMm(150, scale)) <= 0.2, qPrintable(QString::number(first->yMm)));
        // Both lines start at the same x.
        QVERIFY(qAbs(second->xMm - first->xMm) <= 0.05);
        // 10 points + 6 = 16 canvas px between the lines, divided by displayScale.
        const double pitch = second->yMm - first->yMm;
        QVERIFY2(qAbs(pitch - 16 / scale) <= 0.2, qPrintable(QStringLiteral("pitch %1 mm at scale %2").arg(pitch).arg(scale)));
        // Note 2 has no file: its sample text never reaches paper.
        QVERIFY(!find(QStringLiteral("留言2")));
    }

    void theIconFillsItsRectangleOnlyWhileShown_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("unchecked") << false;
    }
    void theIconFillsItsRectangleOnlyWhileShown()
    {
        QFETCH(bool, shown);
        test::PrintFixture f;
        f.params.setIconShown(shown);
        f.params.setIconBounds(300, 100, 80, 40);
        f.saveTemplate();
        QTemporaryDir out;
        // A 16 × 8 bitmap stored as the icon picture; printing stretches it to the 80 × 40
        // rectangle.
        QImage red(16, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString picture = out.filePath(QStringLiteral("logo.bmp"));
        QVERIFY(red.save(picture, "BMP"));
        IconPicture::storePath(f.folder.appDir(), picture);
        const QString pdf = out.filePath(QStringLiteral("icon.pdf"));
        double scale = 0;
        QVERIFY(printPdf(f, pdf, &scale));

        const QRectF box = redBoxMm(pdf);
        if (!shown) {
            QVERIFY(box.isNull());
            QCOMPARE(imageList(pdf).count(QLatin1Char('\n')), 2); // the heading lines only
            return;
        }
        // left = X(icon left), right = left + round(width / displayScale × dots per mm).
        const double dotsPerMm = Dpi / 180.0 * 7.1;
        const double left = paperMm(300, scale), top = paperMm(100, scale);
        // The size is rounded to whole dots like paperMm, but measured as a span and not as an end
        // coordinate.
        const double width = std::nearbyint(80 / scale * dotsPerMm) / Dpi * 25.4;
        const double height = std::nearbyint(40 / scale * dotsPerMm) / Dpi * 25.4;
        const QString seen = QStringLiteral("%1,%2 %3x%4 mm").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
        QVERIFY2(qAbs(box.left() - left) <= 0.2 && qAbs(box.top() - top) <= 0.2, qPrintable(seen));
        QVERIFY2(qAbs(box.width() - width) <= 0.2 && qAbs(box.height() - height) <= 0.2, qPrintable(seen));
        // One line past the headings: the icon is embedded once.
        QCOMPARE(imageList(pdf).count(QLatin1Char('\n')), 3);
    }

    // Binding shows an order's 备注 in note 1; the save keeps the clerk's note file as it was.
    void anOrdersMemoShownInNote1IsNotSavedAsTheNote()
    {
        test::PrintFixture f;
        f.params.setSxrCount(4);
        // A fourth recipient slot bound to 备注, using slot 1's font.
        f.params.setSxrField(4, QStringLiteral("备注"));
        f.params.setSxrFont(4, f.params.sxrFont(1));
        f.params.setNoteCount(1);
        f.params.setNoteFont(1, FontSpec{QStringLiteral("宋体"), 10, 0, 0, 0});
        f.saveTemplate();
        QSqlQuery update(f.folder.databases().orderDatabase());
        // Every order gets the same memo, so the current one shows it.
        QVERIFY(update.exec(QStringLiteral("UPDATE 淘宝订单 SET 备注 = '周末送货'")));
        const QString noteFile = NoteFiles::danjuPath(f.folder.appDir(), test::PrintFixture::TemplateName, 1);
        GbkText::writeLines(noteFile, {QStringLiteral("易碎物品")});

        test::PrintSession printing(f);
        OverlayEditor overlays(printing.editor);
        printing.editor.rebuild();
        FormPrinter(printing.data, printing.session, printing.editor.model()).bindCurrent(FormPrinter::Purpose::Show);
        // Binding for Show puts the order's memo into note 1 on the canvas.
        QCOMPARE(printing.editor.model().element(OverlayEditor::note(1)).text, QStringLiteral("周末送货"));
        QVERIFY(printing.editor.saveTemplate());
        overlays.saveNoteTexts();
        // After both saves the note file still holds only the clerk's line.
        QCOMPARE(GbkText::readLines(noteFile), QStringList{QStringLiteral("易碎物品")});
    }
};

QTEST_MAIN(TestOverlayPrint)
#include "test_overlay_print.moc"
