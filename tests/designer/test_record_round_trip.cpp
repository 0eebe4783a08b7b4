#include "form/form_builder.h"
#include "form/form_model.h"
#include "form/form_renderer.h"
#include "template/template_params_json.h"
#include "designer_fixture.h"

#include <QImage>
#include <QJsonDocument>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

using namespace zorvex;

namespace {

constexpr int Records = 200;
// Damaged records draw big fonts; fewer keep the test quick.
constexpr int DamagedRecords = 50;

void putInt(QByteArray& bytes, int offset, qint32 value)
{
    qToLittleEndian<qint32>(value, bytes.data() + offset);
}

// A record whose every byte is random (reserved areas, string tails, length bytes, so some
// texts are not GBK), with what a working template needs: a form size the controls take, and
// slots that lie on the canvas (a label off the canvas is pulled onto it, which is a change).
// Some have more than 50 sender slots and a right-aligned slot 2 near the left edge.
QByteArray randomRecord(QRandomGenerator& random)
{
    QByteArray bytes(TemplateParams::Size, '\0');
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    const int length = random.bounded(1000, 3001);
    const int height = random.bounded(500, 2001);
    putInt(bytes, 10128, length);
    putInt(bytes, 10132, height);
    // Plain canvas (no picture, no "标签" in the name): 2 px per mm.
    const int width = TemplateSession::canvasPixels(length, TemplateSession::PlainScale);
    const int tall = TemplateSession::canvasPixels(height, TemplateSession::PlainScale);
    const int recipients = random.bounded(0, 62);
    const int senders = random.bounded(0, 4) == 0 ? random.bounded(51, 80) : random.bounded(0, 51);
    putInt(bytes, 2340, recipients);
    putInt(bytes, 4684, senders);
    for (int n = 0; n < 60; ++n) {
        putInt(bytes, 8 * n, random.bounded(0, width + 1));
        putInt(bytes, 8 * n + 4, random.bounded(0, tall + 1));
        if (n < 50) {
            putInt(bytes, 2344 + 8 * n, random.bounded(0, width + 1));
            putInt(bytes, 2344 + 8 * n + 4, random.bounded(0, tall + 1));
        }
    }
    if (random.bounded(2) == 0) {
        // sxrAlign[2] = 右齐 with its right edge left of its own width.
        bytes[16928 + 21] = 4;
        bytes.replace(16928 + 22, 4, QByteArray::fromHex("d3d2c6eb"));
        putInt(bytes, 8, random.bounded(0, 12));
    }
    return bytes;
}

// The same random bytes with positions, sizes and spacings of a damaged or hostile file: near
// ±2^31 as well as anywhere else.
QByteArray damagedRecord(QRandomGenerator& random)
{
    QByteArray bytes = randomRecord(random);
    const auto extreme = [&] {
        const qint32 values[] = {INT_MAX, INT_MIN, INT_MAX - 3, INT_MIN + 5, qint32(random.generate())};
        return values[random.bounded(5)];
    };
    for (int n = 0; n < 120; ++n)
        putInt(bytes, 8 * (n % 60) + (n < 60 ? 0 : 2344) + 4 * random.bounded(2), extreme());
    for (int offset : {10348, 10352, 10424, 10428, 10500, 10512, 10516, 10536, 10540, 10552, 10556, 10560, 10564,
                       10128, 10132, 10000, 10004})
        putInt(bytes, offset, extreme());
    for (int n = 0; n < 30; ++n) {
        putInt(bytes, 15480 + 8 * n + 4, extreme()); // notePos y
        putInt(bytes, 15720 + 8 * n, extreme());     // noteSize width
    }
    putInt(bytes, 2340, random.bounded(-2, 62));
    putInt(bytes, 10568, random.bounded(-2, 12));
    putInt(bytes, 15960, random.bounded(-2, 32));
    return bytes;
}

} // namespace

class TestRecordRoundTrip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anUneditedSaveKeepsEveryByte()
    {
        QRandomGenerator random(20261212);
        for (int i = 0; i < Records; ++i) {
            DesignerFixture f;
            const QByteArray original = randomRecord(random);
            const QString name = QStringLiteral("随机%1").arg(i);
            TemplateParams::fromBytes(original, name).saveToFile(f.csPath(name));
            f.open(name);
            QVERIFY(f.editor.saveTemplate());
            const QByteArray saved = f.fileBytes(name);
            QVERIFY2(differingOffsets(saved, original).isEmpty(),
                     qPrintable(QStringLiteral("record %1 changed at %2").arg(i).arg(QString::fromLatin1(differingOffsets(saved, original)))));
        }
    }

    void damagedRecordsOpenDumpSaveAndRender()
    {
        QRandomGenerator random(4242);
        for (int i = 0; i < DamagedRecords; ++i) {
            DesignerFixture f;
            const QByteArray original = damagedRecord(random);
            const QString name = QStringLiteral("损坏%1").arg(i);
            TemplateParams::fromBytes(original, name).saveToFile(f.csPath(name));
            f.open(name);
            QVERIFY(f.session.isOpen());
            QVERIFY(!QJsonDocument(TemplateParamsJson::toJson(f.session.record())).toJson().isEmpty());
            // The canvas and the paper of a 300-dpi printer (a small image keeps it quick).
            const FormRenderer renderer(f.editor.model(), f.session.record());
            QImage page(200, 150, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            RenderOptions designed{RenderConversion::onCanvas(f.editor.model().scale()), RenderContent::Designed, {}};
            renderer.render(painter, designed);
            RenderOptions printed{RenderConversion::onPaper(f.editor.model().scale(), DeviceScale::fromDpi(300, 300),
                                                            f.session.record().offsets()),
                                  RenderContent::Printed, {}};
            renderer.render(painter, printed);
            painter.end();
            // A resave of what was read keeps every byte.
            f.session.saveRecord();
            QCOMPARE(f.fileBytes(name), original);
        }
    }
};

QTEST_MAIN(TestRecordRoundTrip)
#include "test_record_round_trip.moc"
