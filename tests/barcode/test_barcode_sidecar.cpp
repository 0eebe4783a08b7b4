/*
 * Tests the JSON sidecar that holds a label template's barcode elements. It covers parsing
 * script-written bytes into a BarcodeSet, writing a set back, and reading a sidecar from disk. A
 * write must apply edited fields and carry through keys the set does not model, both at the top
 * level and inside elements. Reading the written file must give back the edited set. A missing
 * file reads as an empty set, each malformed file raises one single-line Error naming the path and
 * the bad part, and a write that cannot complete leaves the old bytes in place.
 */
#include "barcode/barcode_sidecar.h"
#include "common/error.h"
#include "support/read_only_folder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

namespace {

// The sidecar as an outside script writes it: a Code 128 bound to a field and a QR with fixed
// text, plus keys the reader does not model (written_by, note, colour, and a size_mm on the Code
// 128) that a write must keep.
const QByteArray ScriptWritten = "{\n"
    "  \"version\": 1,\n"
    "  \"written_by\": \"label-script 2.0\",\n"
    "  \"elements\": [\n"
    "    {\"type\": \"code128\", \"field\": \"物流单号\", \"x_mm\": 10, \"y_mm\": 20, \"height_mm\": 15, \"module_mm\": 0.33,\n"
    "     \"rotation\": 90, \"human_readable\": true, \"note\": \"tracking\", \"size_mm\": 40},\n"
    "    {\"type\": \"qr\", \"text\": \"https://shop.example/退货\", \"x_mm\": 60, \"y_mm\": 5, \"size_mm\": 25,\n"
    "     \"rotation\": 0, \"human_readable\": false, \"colour\": {\"dark\": \"#000000\"}}\n"
    "  ]\n"
    "}";

// True only if the file opened and every byte was written; used to plant sidecars, including
// broken ones, for the reader.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unopenable file gives an empty array, so a missing output fails the comparison instead of
// throwing.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestBarcodeSidecar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsWhatScriptsWrite()
    {
        const BarcodeSet set = BarcodeSidecar::fromJson(ScriptWritten, "x.codes.json");
        QCOMPARE(set.elements.size(), 2);
        const BarcodeElement& code = set.elements[0];
        QCOMPARE(code.type, BarcodeType::Code128);
        QCOMPARE(code.field, QStringLiteral("物流单号"));
        // A field-bound element carries no fixed text; the bad-file rows require exactly one of
        // field or text.
        QVERIFY(!code.text);
        QCOMPARE(code.xMm, 10.0);
        QCOMPARE(code.moduleMm, 0.33);
        QCOMPARE(code.rotation, 90);
        const BarcodeElement& qr = set.elements[1];
        QCOMPARE(qr.type, BarcodeType::Qr);
        QCOMPARE(qr.text.value_or(QString()), QStringLiteral("https://shop.example/退货"));
        QCOMPARE(qr.sizeMm, 25.0);
        QVERIFY(!qr.humanReadable);
    }

    void keepsUnknownKeysThroughAWrite()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("单据.codes.json");
        BarcodeSet set = BarcodeSidecar::fromJson(ScriptWritten, path);
        // One modelled field is edited so the write has a change to apply alongside the preserved
        // keys.
        set.elements[0].xMm = 12.5;
        BarcodeSidecar::write(path, set);

        // The output is read as raw JSON rather than through the reader, so keys outside
        // BarcodeSet can be checked.
        const QJsonObject written = QJsonDocument::fromJson(readFile(path)).object();
        QCOMPARE(written.value("written_by").toString(), QStringLiteral("label-script 2.0"));
        const QJsonArray elements = written.value("elements").toArray();
        const QJsonObject code = elements[0].toObject();
        QCOMPARE(code.value("note").toString(), QStringLiteral("tracking"));
        QCOMPARE(code.value("size_mm").toDouble(), 40.0); // a QR size on a Code 128 is not ours to drop
        QCOMPARE(code.value("x_mm").toDouble(), 12.5);
        QCOMPARE(elements[1].toObject().value("colour").toObject().value("dark").toString(), QStringLiteral("#000000"));
        // The extras must not disturb the modelled fields: reading back gives the edited set.
        QCOMPARE(BarcodeSidecar::read(path), set);
    }

    void aTemplateWithoutTheFileHasNoCodes()
    {
        QTemporaryDir dir;
        // A template with no sidecar is not an error; read returns an empty set.
        QVERIFY(BarcodeSidecar::read(dir.filePath("旧单据.codes.json")).isEmpty());
    }

    void aBadFileIsOneMessageNamingIt_data()
    {
        // Each row pairs a broken sidecar with a fragment its message must contain: syntax,
        // document shape, version, the elements list, and per-element rules (known type, exactly
        // one of field or text, numeric x_mm and y_mm both present, no negative module_mm, no
        // 45-degree rotation).
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("names");
        QTest::newRow("not JSON") << QByteArray("{\"version\": 1, \"elements\": [") << "JSON";
        QTest::newRow("not an object") << QByteArray("[1, 2]") << "JSON 对象";
        QTest::newRow("a newer version") << QByteArray("{\"version\": 2, \"elements\": []}") << "version";
        QTest::newRow("elements not a list") << QByteArray("{\"version\": 1, \"elements\": {}}") << "elements";
        QTest::newRow("unknown type")
            << QByteArray("{\"version\": 1, \"elements\": [{\"type\": \"ean13\", \"text\": \"1\", \"x_mm\": 0, \"y_mm\": 0}]}")
            << "type";
        QTest::newRow("field and text")
            << QByteArray("{\"version\": 1, \"elements\": [{\"type\": \"qr\", \"field\": \"a\", \"text\": \"b\", \"x_mm\": 0, \"y_mm\": 0}]}")
            << "field";
        QTest::newRow("neither field nor text")
            << QByteArray("{\"version\": 1, \"elements\": [{\"type\": \"qr\", \"x_mm\": 0, \"y_mm\": 0}]}") << "field";
        QTest::newRow("position as text")
            << QByteArray("{\"version\": 1, \"elements\": [{\"type\": \"qr\", \"text\": \"b\", \"x_mm\": \"10\", \"y_mm\": 0}]}")
            << "x_mm";
        QTest::newRow("no position")
            << QByteArray("{\"version\": 1, \"elements\": [{\"type\": \"qr\", \"text\": \"b\", \"x_mm\": 1}]}") << "y_mm";
        QTest::newRow("negative module")
            << QByteArray("{\"version\": 1, \"elements\": [{\"type\": \"code128\", \"text\": \"b\", \"x_mm\": 1, \"y_mm\": 1, \"module_mm\": -1}]}")
            << "module_mm";
        QTest::newRow("rotation 45")
            << QByteArray("{\"version\": 1, \"elements\": [{\"type\": \"code128\", \"text\": \"b\", \"x_mm\": 1, \"y_mm\": 1, \"rotation\": 45}]}")
            << "rotation";
        // An element that is not an object is named by its position, counted from one, since it
        // has no key to name.
        QTest::newRow("element not an object") << QByteArray("{\"version\": 1, \"elements\": [3]}") << "第 1 个条码";
    }

    void aBadFileIsOneMessageNamingIt()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, names);
        QTemporaryDir dir;
        const QString path = dir.filePath("坏的.codes.json");
        // The bytes go to disk so that read's own error, with the file path in it, is what gets
        // tested.
        QVERIFY(writeFile(path, json));
        try {
            BarcodeSidecar::read(path);
            QFAIL("a bad file was read");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(path) && e.message().contains(names), qPrintable(e.message()));
            // One message on one line: no newline anywhere.
            QVERIFY(!e.message().contains(u'\n'));
        }
    }

    void aFailedWriteLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("单据.codes.json");
        QVERIFY(writeFile(path, ScriptWritten));
        {
            // The guard exists only inside this block, so the old file can be read afterwards.
            const test::ReadOnlyFolder readOnly(dir.path());
            QVERIFY_THROWS_EXCEPTION(Error, BarcodeSidecar::write(path, BarcodeSet{}));
        }
        // The original bytes must survive unchanged, so a failed write must not truncate or
        // replace the file first.
        QCOMPARE(readFile(path), ScriptWritten);
    }
};

QTEST_GUILESS_MAIN(TestBarcodeSidecar)
#include "test_barcode_sidecar.moc"
