/*
 * Checks how a template's barcode sidecar file travels with its binary record. Opening reads the
 * sidecar, and saving rewrites it without losing keys the program does not set. A missing sidecar
 * is never created, a bad one is reported and left untouched, and the template command's dump
 * includes it. Each test starts from a fresh temporary folder holding one fixture record under
 * Name, with the sidecar path taken from BarcodeSidecar.
 */
#include "barcode/barcode_sidecar.h"
#include "common/app_dir.h"
#include "record_fixture.h"
#include "support/test_support.h"
#include "template/template_command.h"
#include "template/template_session.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

namespace {

const QString Name = QStringLiteral("热敏面单");

// One code128 element plus the keys source and printer_hint, which the saving test expects to
// survive a round trip.
const QByteArray Codes = R"({"version": 1, "source": "erp-export",
  "elements": [{"type": "code128", "field": "物流单号", "x_mm": 10, "y_mm": 20, "height_mm": 15,
                "module_mm": 0.33, "rotation": 0, "human_readable": true, "printer_hint": 203}]})";

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestTemplateBarcodes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every test: emplace replaces the previous QTemporaryDir, which deletes its
    // folder, so no sidecar carries over from one test to the next.
    void init()
    {
        m_dir.emplace();
        QDir(m_dir->path()).mkpath("danju");
        m_appDir = AppDir(m_dir->path());
        QVERIFY(RecordFixture().writeTo(TemplateSession::paramsPath(m_appDir, Name)));
        m_codesPath = BarcodeSidecar::path(m_appDir, Name);
    }

    void openingReadsTheCodesAndSavingKeepsUnknownKeys()
    {
        QVERIFY(writeAll(m_codesPath, Codes));
        TemplateSession session(m_appDir);
        QVERIFY(!session.open(Name).has_value());
        QCOMPARE(session.barcodes().elements.size(), 1);
        BarcodeSet changed = session.barcodes();
        changed.elements[0].yMm = 30;
        session.setBarcodes(changed);
        // Read before saveRecord, so the comparison below covers the save itself.
        const QByteArray record = readAll(session.paramsPath(Name));
        session.saveRecord();

        QCOMPARE(readAll(session.paramsPath(Name)), record); // the record stays byte for byte
        // source and printer_hint are never set through the session, so they must be carried over
        // from the file read at opening, beside the y_mm moved to 30.
        const QJsonObject saved = QJsonDocument::fromJson(readAll(m_codesPath)).object();
        QCOMPARE(saved.value("source").toString(), QStringLiteral("erp-export"));
        const QJsonObject element = saved.value("elements").toArray().at(0).toObject();
        QCOMPARE(element.value("printer_hint").toInt(), 203);
        QCOMPARE(element.value("y_mm").toDouble(), 30.0);
    }

    void aTemplateWithoutCodesGetsNoFile()
    {
        TemplateSession session(m_appDir);
        QVERIFY(!session.open(Name).has_value());
        // With no sidecar on disk the set is empty, and saving must not create a file for it.
        QVERIFY(session.barcodes().isEmpty());
        session.saveRecord();
        QVERIFY(!QFile::exists(m_codesPath));
    }

    void aBadFileIsNamedOnOpeningAndLeftAsItIs()
    {
        // The test expects code39 to be refused, so the message must name both the file and the
        // offending key.
        const QByteArray bad = "{\"version\": 1, \"elements\": [{\"type\": \"code39\"}]}";
        QVERIFY(writeAll(m_codesPath, bad));
        TemplateSession session(m_appDir);
        const std::optional<QString> problem = session.open(Name);
        // An optional holding a value is the problem text; an empty optional means the open
        // succeeded, as the other tests assert.
        QVERIFY(problem.has_value());
        QVERIFY2(problem->contains(m_codesPath) && problem->contains("type"), qPrintable(*problem));
        QVERIFY(session.barcodes().isEmpty());
        // Saving after a failed read must leave the bad file exactly as it was written.
        session.saveRecord();
        QCOMPARE(readAll(m_codesPath), bad);
    }

    void dumpShowsTheCodes()
    {
        QVERIFY(writeAll(m_codesPath, Codes));
        TemplateCommand command;
        // The command gets the same AppDir, so it reads the sidecar written just above.
        const test::CommandRun run = test::runCommand(command, m_appDir, {"dump", Name});
        QCOMPARE(run.code, 0);
        const QJsonArray codes = QJsonDocument::fromJson(run.out.toUtf8()).object().value("barcodes").toArray();
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes.at(0).toObject().value("field").toString(), QStringLiteral("物流单号"));
        QCOMPARE(codes.at(0).toObject().value("type").toString(), QStringLiteral("code128"));

        // A sidecar that is not JSON makes dump exit 1 with the path on stderr, yet stdout still
        // carries the record's JSON.
        QVERIFY(writeAll(m_codesPath, "not json"));
        const test::CommandRun bad = test::runCommand(command, m_appDir, {"dump", Name});
        QCOMPARE(bad.code, 1);
        QVERIFY2(bad.err.contains(m_codesPath), qPrintable(bad.err));
        QVERIFY(QJsonDocument::fromJson(bad.out.toUtf8()).object().contains("formLength"));
    }

private:
    // Held in an optional so that init can replace the folder for each test.
    std::optional<QTemporaryDir> m_dir;
    AppDir m_appDir;
    QString m_codesPath;
};

QTEST_GUILESS_MAIN(TestTemplateBarcodes)
#include "test_template_barcodes.moc"
