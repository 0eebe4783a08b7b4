/*
 * Tests how the designer canvas shows and edits the barcodes kept beside a template. openLabel
 * writes a 100 × 150 mm record and a codes file of two codes carrying unknown keys, then opens it
 * in a DesignerFixture. CanvasBarcodes, built over the form editor, paints the codes and finds the
 * one under a picture point. It turns press, drag, add, change and remove into steps on the
 * editor's undo stack, and saving the template writes the codes file. The last tests check
 * BarcodeElementRules, which names what keeps a code from printing and builds a new code at a
 * point.
 */
#include "designer_fixture.h"

#include "barcode/barcode_sidecar.h"
#include "designer/barcode_element_rules.h"
#include "designer/canvas_barcodes.h"

#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QtTest>

using namespace zorvex;

// Lets BarcodeElement travel in QTest data columns.
Q_DECLARE_METATYPE(BarcodeElement)

namespace {

const QString Name = QStringLiteral("热敏标签");

// The label's codes, with keys a script wrote that this program does not know.
BarcodeSet labelCodes()
{
    // The note key must come through painting, editing and saving unchanged.
    BarcodeElement tracking = BarcodeElement::code128Of(QStringLiteral("物流单号"), 10, 20);
    tracking.otherKeys.insert(QStringLiteral("note"), QStringLiteral("from the courier"));
    // A QR built with no field, then given fixed text.
    BarcodeElement qr = BarcodeElement::qrOf(QString(), 60, 80);
    qr.text = QStringLiteral("https://shop.example");
    // The set's own otherKeys carry an author key beside the elements.
    return BarcodeSet{{tracking, qr}, QJsonObject{{QStringLiteral("author"), QStringLiteral("script")}}};
}

const QSizeF LabelMm(100, 150);

// A label template at 3.78 px per mm with a Code 128 of 物流单号 at (10, 20) mm and a QR code
// of fixed text at (60, 80) mm.
void openLabel(DesignerFixture& f)
{
    TemplateParams record = sampleRecord();
    // Form sizes are stored in tenths of a millimetre, so 1000 × 1500 makes the 100 × 150 mm
    // label.
    record.setFormLength(1000);
    record.setFormHeight(1500);
    f.write(Name, record);
    BarcodeSidecar::write(BarcodeSidecar::path(f.appDir, Name), labelCodes());
    f.open(Name);
}

QPointF px(double xMm, double yMm)
{
    // Millimetres to canvas pixels at the picture scale.
    return QPointF(xMm, yMm) * CanvasScale::PicturePxPerMm;
}

} // namespace

class TestCanvasBarcodes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theCanvasDrawsTheCodesInTheirBoxes()
    {
        DesignerFixture f;
        openLabel(f);
        CanvasBarcodes codes(f.editor);
        QImage canvas(f.editor.model().canvasSize(), QImage::Format_RGB32);
        canvas.fill(QColor(250, 240, 220));
        {
            QPainter painter(&canvas);
            codes.paint(painter);
        }
        // The quiet zone's corner is light, a bar of the code dark, the canvas around them untouched.
        QCOMPARE(canvas.pixelColor(px(10.5, 20.5).toPoint()), QColor(Qt::white));
        // 9.5 mm is left of the code's 10 mm x, so the fill colour must show there.
        QCOMPARE(canvas.pixelColor(px(9.5, 20.5).toPoint()), QColor(250, 240, 220));
        // 10 + 10 × 0.33 + 0.1 = 13.4 mm lies just past ten widths of 0.33 mm from the code's left
        // edge.
        QCOMPARE(canvas.pixelColor(px(10 + 10 * 0.33 + 0.1, 25).toPoint()), QColor(Qt::black)); // the start bar
        QCOMPARE(canvas.pixelColor(px(61.5, 81.5).toPoint()), QColor(Qt::white));
        // at() gives the index in the set of the code under a point, or nullopt on bare canvas.
        QCOMPARE(codes.at(px(11, 21)), std::optional<int>(0));
        QCOMPARE(codes.at(px(61, 81)), std::optional<int>(1));
        QCOMPARE(codes.at(px(5, 5)), std::nullopt);
    }

    void aDragMovesTheCodeInOneUndoStepAndTheSaveKeepsIt()
    {
        DesignerFixture f;
        openLabel(f);
        CanvasBarcodes codes(f.editor);
        // press reports that it grabbed the code under (12, 22) mm.
        QVERIFY(codes.press(px(12, 22)));
        // Four steps of (5, 10) mm move the grab point by (20, 40) mm in all, so the code goes
        // from (10, 20) to (30, 60).
        for (int step = 1; step <= 4; ++step)
            codes.dragTo(px(12 + 5 * step, 22 + 10 * step));
        codes.release();
        QCOMPARE(f.session.barcodes().elements[0].xMm, 30.0);
        QCOMPARE(f.session.barcodes().elements[0].yMm, 60.0);
        // The whole drag, however many moves, makes one undo step.
        QCOMPARE(f.editor.undoStack().count(), 1);

        QVERIFY(f.editor.saveTemplate());
        QCOMPARE(BarcodeSidecar::read(BarcodeSidecar::path(f.appDir, Name)).elements[0].yMm, 60.0);
        // Undo after the save still gives back (10, 20).
        f.editor.undoStack().undo();
        QCOMPARE(f.session.barcodes().elements[0].xMm, 10.0);
        QCOMPARE(f.session.barcodes().elements[0].yMm, 20.0);
    }

    // Adding, changing and deleting are one undo step each; undo and redo give back exactly the
    // sets before and after, and the save writes what the canvas shows, unknown keys included.
    void addChangeAndDeleteAreUndoableAndSaved()
    {
        DesignerFixture f;
        openLabel(f);
        CanvasBarcodes codes(f.editor);
        const BarcodeSet before = f.session.barcodes();

        BarcodeElement added = BarcodeElement::qrOf(QString(), 20, 100, 30);
        added.text = QStringLiteral("退货地址：杭州");
        codes.add(added);
        // The added code becomes index 2 and is selected.
        QCOMPARE(codes.selected(), std::optional<int>(2));
        BarcodeElement changed = before.elements[0];
        changed.rotation = 90;
        changed.moduleMm = 0.4;
        codes.change(0, changed);
        codes.change(0, changed); // no change: no step
        // Removing index 1, the fixed-text QR, leaves the changed code and then the added one.
        codes.remove(1);
        codes.remove(7); // no such code: no step
        // There are three steps, for add, the first change and remove.
        QCOMPARE(f.editor.undoStack().count(), 3);
        // The set-level keys stay as they were before.
        const BarcodeSet after{{changed, added}, before.otherKeys};
        QCOMPARE(f.session.barcodes(), after);

        QVERIFY(f.editor.saveTemplate());
        const QString path = BarcodeSidecar::path(f.appDir, Name);
        QCOMPARE(BarcodeSidecar::read(path), after);
        QCOMPARE(BarcodeSidecar::read(path).elements[0].otherKeys.value(QStringLiteral("note")).toString(),
                 QStringLiteral("from the courier"));

        while (f.editor.undoStack().canUndo())
            f.editor.undoStack().undo();
        QCOMPARE(f.session.barcodes(), before);
        QCOMPARE(codes.selected(), std::nullopt); // the added code went with its undo
        QVERIFY(f.editor.saveTemplate());
        // After everything is undone, a save writes the original set back.
        QCOMPARE(BarcodeSidecar::read(path), before);
        while (f.editor.undoStack().canRedo())
            f.editor.undoStack().redo();
        QCOMPARE(f.session.barcodes(), after);
    }

    // The save leaves a codes file it could not read alone, so a new code would be lost.
    void aTemplateWhoseCodesFileCannotBeReadTakesNoNewCodes()
    {
        DesignerFixture f;
        openLabel(f);
        QFile file(BarcodeSidecar::path(f.appDir, Name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A cut-off JSON object, so the codes file cannot be parsed.
        file.write("{\"version\": 1, \"elements\": [");
        file.close();
        // Reopening makes the session read the broken file.
        f.open(Name);
        CanvasBarcodes codes(f.editor);
        codes.add(BarcodeElement::code128Of(QStringLiteral("物流单号"), 10, 20));
        // add is refused: nothing enters the set and no undo step is pushed.
        QVERIFY(f.session.barcodes().isEmpty());
        QCOMPARE(f.editor.undoStack().count(), 0);
    }

    // A fixed text Code 128 cannot carry, as a script might write it: framed, and grabbed like a code.
    void aCodeThatCannotBeEncodedCanStillBeFoundAndDeleted()
    {
        DesignerFixture f;
        openLabel(f);
        BarcodeSet set = f.session.barcodes();
        BarcodeElement bad = BarcodeElement::code128Of(QString(), 30, 100);
        // Chinese text, which the rules reject for Code 128, as in the Chinese in Code 128 row
        // below.
        bad.text = QStringLiteral("顺丰");
        set.elements.append(bad);
        // The set goes straight into the session before CanvasBarcodes is built over it.
        f.session.setBarcodes(set);
        CanvasBarcodes codes(f.editor);
        QImage canvas(f.editor.model().canvasSize(), QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            codes.paint(painter);
        }
        // At the code's corner a red frame (200, 0, 0) is drawn instead of bars.
        QCOMPARE(canvas.pixelColor(px(30, 100).toPoint()), QColor(200, 0, 0));
        QVERIFY(codes.press(px(31, 101)));
        codes.release();
        // The press selected index 2, and removing it leaves the two codes from openLabel.
        codes.remove(*codes.selected());
        QCOMPARE(f.session.barcodes().elements.size(), 2);
    }

    void aPressSelectsTheCodeUnderIt()
    {
        DesignerFixture f;
        openLabel(f);
        CanvasBarcodes codes(f.editor);
        codes.press(px(61, 81));
        codes.release();
        QCOMPARE(codes.selected(), std::optional<int>(1));
        // A press on bare canvas clears the selection.
        codes.press(px(5, 5));
        QCOMPARE(codes.selected(), std::nullopt);
    }

    void theRulesSayWhatIsWrong_data()
    {
        QTest::addColumn<BarcodeElement>("element");
        QTest::addColumn<QString>("problem"); // empty: accepted; else the start of the message

        const BarcodeElement tracking = BarcodeElement::code128Of(QStringLiteral("物流单号"), 10, 20);
        // with changes a copy of the element and returns it, so each row starts again from
        // tracking.
        const auto with = [](BarcodeElement e, auto change) {
            change(e);
            return e;
        };
        // fixed turns tracking into a fixed-text code of the given type.
        const auto fixed = [&](BarcodeType type, const QString& text) {
            return with(tracking, [&](BarcodeElement& e) {
                e.type = type;
                e.text = text;
            });
        };
        QTest::newRow("fits") << tracking << QString();
        QTest::newRow("no field") << BarcodeElement::code128Of(QString(), 10, 20)
                                  << QStringLiteral("请选择条码要印的订单字段。");
        QTest::newRow("empty text") << fixed(BarcodeType::Qr, QString()) << QStringLiteral("请填写二维码要印的固定文字。");
        QTest::newRow("module too wide") << with(tracking, [](BarcodeElement& e) { e.moduleMm = 2.5; })
                                         << QStringLiteral("模块宽度应在 0.10 到 2.00 毫米之间。");
        QTest::newRow("bars too short") << with(tracking, [](BarcodeElement& e) { e.heightMm = 2; })
                                        << QStringLiteral("条高应在 5 到 200 毫米之间。");
        QTest::newRow("qr too small") << with(fixed(BarcodeType::Qr, QStringLiteral("x")), [](BarcodeElement& e) { e.sizeMm = 5; })
                                      << QStringLiteral("二维码边长应在 10 到 200 毫米之间。");
        QTest::newRow("Chinese in Code 128") << fixed(BarcodeType::Code128, QStringLiteral("顺丰"))
                                             << QStringLiteral("固定文字不能印成条码：内容含有");
        // 400 nines are more than a 10 mm QR can hold.
        QTest::newRow("too long for the qr side")
            << with(fixed(BarcodeType::Qr, QString(400, u'9')), [](BarcodeElement& e) { e.sizeMm = 10; })
            << QStringLiteral("内容太长，10 毫米的二维码放不下。");
        // About 50 mm wide and 18.5 mm high: across, it runs off the right edge; turned, it fits.
        QTest::newRow("off the right edge") << with(tracking, [](BarcodeElement& e) { e.xMm = 70; })
                                            << QStringLiteral("条码（");
        // Turned 90°, the 50 mm length runs down and the 18.5 mm depth runs across: 70 + 18.5
        // stays inside 100.
        QTest::newRow("turned fits") << with(tracking, [](BarcodeElement& e) {
            e.xMm = 70;
            e.rotation = 90;
        }) << QString();
        // At y 120 and turned, 120 + 50 passes the 150 mm height.
        QTest::newRow("turned off the bottom") << with(tracking, [](BarcodeElement& e) {
            e.xMm = 70;
            e.yMm = 120;
            e.rotation = 270;
        }) << QStringLiteral("条码（");
    }

    void theRulesSayWhatIsWrong()
    {
        QFETCH(BarcodeElement, element);
        QFETCH(QString, problem);
        // problem gives nullopt when the code can print, otherwise a message.
        const std::optional<QString> found = BarcodeElementRules::problem(element, LabelMm);
        if (problem.isEmpty()) {
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
            return;
        }
        QVERIFY(found);
        QVERIFY2(found->startsWith(problem), qPrintable(*found));
        if (problem == u"条码（")
            QVERIFY2(found->endsWith(QStringLiteral("超出了 100.0 × 150.0 毫米的单据。")), qPrintable(*found));
    }

    void aNewCodePrintsTheTrackingNumberOnTheForm()
    {
        const QStringList fields = {QStringLiteral("联系人"), QStringLiteral("物流单号")};
        // The point (140.4, −3) lies off the label; the code is placed at (99, 0) and takes 物流单号
        // over the first field.
        const BarcodeElement e = BarcodeElementRules::newElement(QPointF(140.4, -3), fields, LabelMm);
        QCOMPARE(e.field, QStringLiteral("物流单号"));
        QCOMPARE(QPointF(e.xMm, e.yMm), QPointF(99, 0));
        // With only 联系人 offered, the field is 联系人, and (10.4, 20.6) rounds to (10, 21) mm.
        QCOMPARE(BarcodeElementRules::newElement(QPointF(10.4, 20.6), {QStringLiteral("联系人")}, LabelMm),
                 BarcodeElement::code128Of(QStringLiteral("联系人"), 10, 21));
        // With no fields, the code gets fixed text that is set but empty.
        QCOMPARE(BarcodeElementRules::newElement(QPointF(), {}, LabelMm).text, std::optional<QString>(QString()));
    }
};

QTEST_MAIN(TestCanvasBarcodes)
#include "test_canvas_barcodes.moc"
