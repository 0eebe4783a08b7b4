#include "designer_fixture.h"

#include "barcode/barcode_sidecar.h"
#include "designer/canvas_barcodes.h"

#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QtTest>

using namespace zorvex;

namespace {

const QString Name = QStringLiteral("热敏标签");

// A label template at 3.78 px per mm with a Code 128 of 物流单号 at (10, 20) mm and a QR code
// of fixed text at (60, 80) mm.
void openLabel(DesignerFixture& f)
{
    TemplateParams record = sampleRecord();
    record.setFormLength(1000);
    record.setFormHeight(1500);
    f.write(Name, record);
    const BarcodeElement tracking = BarcodeElement::code128Of(QStringLiteral("物流单号"), 10, 20);
    BarcodeElement qr = BarcodeElement::qrOf(QString(), 60, 80);
    qr.text = QStringLiteral("https://shop.example");
    BarcodeSidecar::write(BarcodeSidecar::path(f.appDir, Name), BarcodeSet{{tracking, qr}, {}});
    f.open(Name);
}

QPointF px(double xMm, double yMm)
{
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
        QCOMPARE(canvas.pixelColor(px(9.5, 20.5).toPoint()), QColor(250, 240, 220));
        QCOMPARE(canvas.pixelColor(px(10 + 10 * 0.33 + 0.1, 25).toPoint()), QColor(Qt::black)); // the start bar
        QCOMPARE(canvas.pixelColor(px(61.5, 81.5).toPoint()), QColor(Qt::white));
        QCOMPARE(codes.at(px(11, 21)), std::optional<int>(0));
        QCOMPARE(codes.at(px(61, 81)), std::optional<int>(1));
        QCOMPARE(codes.at(px(5, 5)), std::nullopt);
    }

    void aDragMovesTheCodeInOneUndoStepAndTheSaveKeepsIt()
    {
        DesignerFixture f;
        openLabel(f);
        CanvasBarcodes codes(f.editor);
        QVERIFY(codes.press(px(12, 22)));
        for (int step = 1; step <= 4; ++step)
            codes.dragTo(px(12 + 5 * step, 22 + 10 * step));
        codes.release();
        QCOMPARE(f.session.barcodes().elements[0].xMm, 30.0);
        QCOMPARE(f.session.barcodes().elements[0].yMm, 60.0);
        QCOMPARE(f.editor.undoStack().count(), 1);

        QVERIFY(f.editor.saveTemplate());
        QCOMPARE(BarcodeSidecar::read(BarcodeSidecar::path(f.appDir, Name)).elements[0].yMm, 60.0);
        f.editor.undoStack().undo();
        QCOMPARE(f.session.barcodes().elements[0].xMm, 10.0);
        QCOMPARE(f.session.barcodes().elements[0].yMm, 20.0);
    }
};

QTEST_MAIN(TestCanvasBarcodes)
#include "test_canvas_barcodes.moc"
