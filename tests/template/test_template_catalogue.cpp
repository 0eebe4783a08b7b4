/*
 * Drives TemplateCatalogue against a temporary working folder and a ScriptedPrompter that supplies
 * file names and records the messages shown. Tests select entries by index on the built-in list.
 * They then check what opening, searching, choosing a picture, copying and pasting parameters,
 * deleting and renaming leave in the TemplateSession and on disk. Canvas size and display scale
 * are checked against the record's form length and whether a decodable JPEG sits beside it.
 * Failure cases assert that one message names the bad file and that the open template and its
 * files are unchanged.
 */
#include "barcode/barcode_sidecar.h"
#include "common/app_dir.h"
#include "common/prompter.h"
#include "template/template_catalogue.h"
#include "template/template_session.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY here records a failure and returns from this helper only; the calling test carries on.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray jpegBytes(int width, int height)
{
    // A gradient, so most of the file is scan data that a cut can land in.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x * y) % 256));
    }
    // The JPEG is encoded into memory, so tests can write it anywhere or cut bytes off it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// A working folder with danju/ and set/, a session and a catalogue on the built-in list.
struct Fixture {
    // Members are built in declaration order: the folder before the AppDir made from its path, and
    // the session and prompter before the catalogue that takes them.
    QTemporaryDir dir;
    AppDir appDir{dir.path()};
    TemplateSession session{appDir};
    ScriptedPrompter prompter;
    TemplateCatalogue catalogue{session, prompter};

    // danju/ holds each template's .cs and .jpg; set/ holds the list and default-name files the
    // catalogue reads and writes.
    Fixture() { QDir(dir.path()).mkpath("danju"); QDir(dir.path()).mkpath("set"); }

    QString cs(const QString& name) const { return dir.filePath("danju/" + name + ".cs"); }
    QString jpg(const QString& name) const { return dir.filePath("danju/" + name + ".jpg"); }
    QString codes(const QString& name) const { return BarcodeSidecar::path(appDir, name); }
    // A codes file with one Code 128 of `field` and a key this program does not know.
    void writeCodes(const QString& name, const QString& field)
    {
        BarcodeElement element = BarcodeElement::code128Of(field, 5, 5);
        element.otherKeys.insert("from", "script");
        BarcodeSidecar::write(codes(name), BarcodeSet{{element}, {}});
    }
    void writeRecord(const QString& name, int formLength, int formHeight = 1000)
    {
        // A minimal record: form length, form height and slot 1's position, which the picture test
        // expects to survive a change of scale.
        TemplateParams params;
        params.setFormLength(formLength);
        params.setFormHeight(formHeight);
        params.setSxrPos(1, {120, 80});
        params.saveToFile(cs(name));
    }
    bool open(const QString& name)
    {
        // Picks the last top-level entry with this name, then opens it through the catalogue, so
        // failures reach the prompter.
        catalogue.select(catalogue.list().lastTopLevel(name));
        return catalogue.openSelected();
    }
};

} // namespace

class TestTemplateCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchOpensTheFirstEntryContainingTheText()
    {
        Fixture f;
        QSignalSpy opened(&f.catalogue, &TemplateCatalogue::templateOpened);
        // Entry 0, 特快专递, has 快 and 递 apart, so index 1 is the first entry containing 快递; the
        // search both selects and opens it, firing templateOpened once.
        f.catalogue.search(QStringLiteral("快递"));
        QCOMPARE(f.catalogue.selected(), 1);
        QCOMPARE(f.session.name(), QStringLiteral("京城快递"));
        QCOMPARE(opened.count(), 1);
        // Opening also writes the default-name file and the list file under set/.
        QCOMPARE(readAll(f.dir.filePath("set/moren_xinfeng")), QByteArray::fromHex("bea9b3c7bfecb5dd0d0a"));
        QVERIFY(QFile::exists(f.dir.filePath("set/xinfeng_TreeView.List")));
    }

    void canvasIsSizedFromTheControls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("formLength");
        QTest::addColumn<bool>("hasPicture");
        QTest::addColumn<int>("lengthControl");
        QTest::addColumn<int>("width");
        // Expected widths fit lengthControl / 10 × scale. 1250 gives 125 × 2.0 = 250 without a
        // picture, and 125 × 3.78 = 472.5 with one, rounding to even 472. 50 is shown as 100,
        // giving 20. 10000 is capped at 9999, and 999.9 × 2.0 = 1999.8 rounds to 2000. 标签纸 takes
        // the picture scale with no picture.
        QTest::newRow("length 50 shows as 100") << QStringLiteral("京城快递") << 50 << false << 100 << 20;
        QTest::newRow("plain canvas at 2.0") << QStringLiteral("京城快递") << 1250 << false << 1250 << 250;
        QTest::newRow("picture: 472.5 rounds to even") << QStringLiteral("京城快递") << 1250 << true << 1250 << 472;
        QTest::newRow("label sheet without a picture") << QStringLiteral("标签纸") << 1250 << false << 1250 << 472;
        QTest::newRow("above the upper limit") << QStringLiteral("京城快递") << 10000 << false << 9999 << 2000;
    }
    void canvasIsSizedFromTheControls()
    {
        QFETCH(QString, name);
        QFETCH(int, formLength);
        QFETCH(bool, hasPicture);
        QFETCH(int, lengthControl);
        QFETCH(int, width);
        Fixture f;
        // The picture is only 30 × 20, so the canvas width follows the record and scale, not the
        // image.
        f.writeRecord(name, formLength, 500);
        if (hasPicture)
            writeAll(f.jpg(name), jpegBytes(30, 20));
        // Opening through the session directly skips the catalogue; nullopt means success.
        QVERIFY(f.session.open(name) == std::nullopt);
        QCOMPARE(f.session.formLengthControl(), lengthControl);
        QCOMPARE(f.session.canvasSize().width(), width);
        // The record keeps its raw formLength even when the control shows another value, e.g. 50
        // stays 50 while the control reads 100.
        QCOMPARE(f.session.record().formLength(), formLength);
        QCOMPARE(f.session.picture().size(), hasPicture ? QSize(30, 20) : QSize(0, 0));
    }

    void pictureAddedLaterSwitchesTheScale()
    {
        Fixture f;
        f.writeRecord(QStringLiteral("圆通快递"), 1000);
        QVERIFY(f.open(QStringLiteral("圆通快递")));
        // Form length 1000 with no picture gives scale 2.0, a 200 × 200 canvas.
        QCOMPARE(f.session.displayScale(), 2.0);
        const QString source = f.dir.filePath("scan.jpg");
        writeAll(source, jpegBytes(40, 30));
        f.prompter.queueFileName(source);
        // choosePicture asks the prompter for a file once, then copies the chosen file over the
        // open template's .jpg.
        f.catalogue.choosePicture();
        QCOMPARE(f.prompter.shown(), QStringList{QStringLiteral("请选择一个jpg图片文件")});
        QCOMPARE(readAll(f.jpg(QStringLiteral("圆通快递"))), readAll(source));
        // With the picture in place the scale switches to 3.78, so 1000 / 10 × 3.78 = 378 on both
        // sides (form height is also 1000); slot 1 keeps its stored 120, 80.
        QCOMPARE(f.session.displayScale(), 3.78);
        QCOMPARE(f.session.canvasSize(), QSize(378, 378));
        QCOMPARE(f.session.picture().size(), QSize(40, 30));
        QCOMPARE(f.session.record().sxrPos(1), (SlotPos{120, 80}));
    }

    void choosingAnUndecodablePictureKeepsTheOldOne_data()
    {
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QString>("reason");
        // Three ways a chosen file can fail to decode; the single message must name the file and
        // contain the reason phrase of its row.
        QTest::newRow("not a picture") << QByteArray("plain text") << QStringLiteral("不是可以读取的 JPEG");
        QTest::newRow("a PNG") << QByteArray::fromHex("89504e470d0a1a0a") << QStringLiteral("不是可以读取的 JPEG");
        // Dropping the last 200 bytes keeps a valid start but loses the end, so the reason is an
        // incomplete file rather than a wrong format.
        QTest::newRow("cut-off JPEG") << jpegBytes(200, 100).chopped(200) << QStringLiteral("不完整");
    }
    void choosingAnUndecodablePictureKeepsTheOldOne()
    {
        QFETCH(QByteArray, chosen);
        QFETCH(QString, reason);
        Fixture f;
        const QByteArray old = jpegBytes(10, 10);
        writeAll(f.jpg(QStringLiteral("京城快递")), old);
        writeAll(f.dir.filePath("bad.jpg"), chosen);
        // Selecting by index does not open the entry, which the final isOpen check relies on.
        f.catalogue.select(1);
        f.prompter.queueFileName(f.dir.filePath("bad.jpg"));
        f.catalogue.choosePicture();
        QCOMPARE(f.prompter.messages().size(), 1);
        QVERIFY(f.prompter.messages().first().contains(f.dir.filePath("bad.jpg")));
        QVERIFY(f.prompter.messages().first().contains(reason));
        // The template's picture must still be the old bytes after a refused choice.
        QCOMPARE(readAll(f.jpg(QStringLiteral("京城快递"))), old);
        QVERIFY(!f.session.isOpen());
    }

    void choosingTheTemplatesOwnPictureChangesNothing()
    {
        Fixture f;
        const QByteArray picture = jpegBytes(10, 10);
        writeAll(f.jpg(QStringLiteral("京城快递")), picture);
        f.catalogue.select(1);
        // Choosing the template's own .jpg changes no bytes and shows no message, and the session
        // then carries this template's name.
        f.prompter.queueFileName(f.jpg(QStringLiteral("京城快递")));
        f.catalogue.choosePicture();
        QCOMPARE(readAll(f.jpg(QStringLiteral("京城快递"))), picture);
        QCOMPARE(f.session.name(), QStringLiteral("京城快递"));
        QVERIFY(f.prompter.messages().isEmpty());
    }

    void shortParamsFileKeepsThePreviousTemplateOpen()
    {
        Fixture f;
        f.writeRecord(QStringLiteral("京城快递"), 1000);
        QVERIFY(f.open(QStringLiteral("京城快递")));
        const QByteArray shown = f.session.record().bytes();
        // 19447 bytes is one short of the 19448-byte record, so opening 圆通快递 must fail even though
        // it has a picture.
        writeAll(f.cs(QStringLiteral("圆通快递")), QByteArray(19447, '\x7'));
        writeAll(f.jpg(QStringLiteral("圆通快递")), jpegBytes(50, 50));
        QSignalSpy opened(&f.catalogue, &TemplateCatalogue::templateOpened);
        // The failed open emits no templateOpened and keeps 京城快递 shown with the same bytes, scale
        // 2.0 and a 200 × 200 canvas. The short file is not rewritten.
        QVERIFY(!f.open(QStringLiteral("圆通快递")));
        QCOMPARE(opened.count(), 0);
        QCOMPARE(f.prompter.messages().size(), 1);
        QVERIFY(f.prompter.messages().first().contains(f.cs(QStringLiteral("圆通快递"))));
        QCOMPARE(f.session.name(), QStringLiteral("京城快递"));
        QCOMPARE(f.session.record().bytes(), shown);
        QCOMPARE(f.session.displayScale(), 2.0);
        QCOMPARE(f.session.canvasSize(), QSize(200, 200));
        QCOMPARE(readAll(f.cs(QStringLiteral("圆通快递"))).size(), 19447);
    }

    void badJpegOpensAPlainCanvasAtThePictureScale()
    {
        Fixture f;
        f.writeRecord(QStringLiteral("京城快递"), 1000);
        // A readable record with an unreadable JPEG still opens. It shows one message naming the
        // .jpg, has no picture, and uses the picture scale 3.78, giving a 378 × 378 canvas.
        writeAll(f.jpg(QStringLiteral("京城快递")), "not a jpeg");
        QVERIFY(f.open(QStringLiteral("京城快递")));
        QCOMPARE(f.prompter.messages().size(), 1);
        QVERIFY(f.prompter.messages().first().contains(f.jpg(QStringLiteral("京城快递"))));
        QCOMPARE(f.session.name(), QStringLiteral("京城快递"));
        QVERIFY(f.session.picture().isNull());
        QCOMPARE(f.session.displayScale(), 3.78);
        QCOMPARE(f.session.canvasSize(), QSize(378, 378));
    }

    void templateWithoutParamsStartsFromTheOneShownBefore()
    {
        Fixture f;
        f.writeRecord(QStringLiteral("圆通快递"), 1000);
        writeAll(f.jpg(QStringLiteral("圆通快递")), jpegBytes(20, 20));
        QVERIFY(f.open(QStringLiteral("圆通快递")));
        const QByteArray layout = f.session.record().bytes();
        // select(-1) clears the selection before addEntry. The new entry 新单据 has no .cs, so
        // opening it reuses the record shown before. With no picture it uses scale 2.0, and it
        // writes no file.
        f.catalogue.select(-1);
        f.catalogue.addEntry();
        QVERIFY(f.open(QStringLiteral("新单据")));
        QCOMPARE(f.session.record().bytes(), layout);
        QCOMPARE(f.session.displayScale(), 2.0);
        QVERIFY(f.session.picture().isNull());
        QVERIFY(!QFile::exists(f.cs(QStringLiteral("新单据"))));
    }

    void pasteWithAnEmptyBufferOnlyTellsTheUser()
    {
        Fixture f;
        f.catalogue.select(0);
        f.catalogue.copyParams(); // 特快专递 has no parameter file: the buffer stays empty
        f.catalogue.select(1);
        f.catalogue.pasteParams();
        // Pasting with nothing copied only shows this message, and danju stays empty.
        QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("请先复制单据参数,再粘贴！")});
        QVERIFY(QDir(f.dir.filePath("danju")).isEmpty());
    }

    void pasteCopiesTheParameterFileOnly()
    {
        Fixture f;
        f.writeRecord(QStringLiteral("京城快递"), 1234);
        writeAll(f.cs(QStringLiteral("圆通快递")), QByteArray(19448, '\x5'));
        f.catalogue.select(1);
        f.catalogue.copyParams();
        // Paste onto 圆通快递 at index 6, then onto the source itself; neither shows a message, and
        // the source stays a full 19448-byte record.
        f.catalogue.select(6);
        f.catalogue.pasteParams();
        f.catalogue.select(1);
        f.catalogue.pasteParams();
        QVERIFY(f.prompter.messages().isEmpty());
        QCOMPARE(readAll(f.cs(QStringLiteral("圆通快递"))), readAll(f.cs(QStringLiteral("京城快递"))));
        QCOMPARE(readAll(f.cs(QStringLiteral("京城快递"))).size(), 19448);
        // Only the .cs is copied; no .jpg appears at the target.
        QVERIFY(!QFile::exists(f.jpg(QStringLiteral("圆通快递"))));
    }

    void pasteBringsTheCopiedTemplatesBarcodes_data()
    {
        // Rows cover the sidecar following the copy: added to the target, overwriting the target's
        // own, and removed when the source has none.
        QTest::addColumn<bool>("sourceHasCodes");
        QTest::addColumn<bool>("targetHasCodes");
        QTest::newRow("onto a template without") << true << false;
        QTest::newRow("over other codes") << true << true;
        QTest::newRow("none replaces the target's") << false << true;
    }

    void pasteBringsTheCopiedTemplatesBarcodes()
    {
        QFETCH(bool, sourceHasCodes);
        QFETCH(bool, targetHasCodes);
        Fixture f;
        const QString source = QStringLiteral("京城快递");
        const QString target = QStringLiteral("圆通快递");
        f.writeRecord(source, 1234);
        f.writeRecord(target, 2000);
        if (sourceHasCodes)
            f.writeCodes(source, QStringLiteral("物流单号"));
        if (targetHasCodes)
            f.writeCodes(target, QStringLiteral("订单编号"));
        f.catalogue.select(1);
        f.catalogue.copyParams();
        f.catalogue.select(6);
        f.catalogue.pasteParams();
        QVERIFY(f.prompter.messages().isEmpty());
        QCOMPARE(readAll(f.cs(target)), readAll(f.cs(source)));
        // The target's sidecar exists exactly when the source had one; when neither exists, both
        // reads give empty arrays, so the comparison still holds.
        QCOMPARE(QFile::exists(f.codes(target)), sourceHasCodes);
        QCOMPARE(readAll(f.codes(target)), readAll(f.codes(source)));
    }

    void aBadCodesFileStopsThePasteBeforeAnythingIsWritten()
    {
        Fixture f;
        f.writeRecord(QStringLiteral("京城快递"), 1234);
        f.writeRecord(QStringLiteral("圆通快递"), 2000);
        // A truncated JSON sidecar at the source must stop the paste with one message naming it,
        // before the target's .cs or sidecar is touched.
        writeAll(f.codes(QStringLiteral("京城快递")), "{\"version\": 1, \"elements\": [");
        const QByteArray targetBefore = readAll(f.cs(QStringLiteral("圆通快递")));
        f.catalogue.select(1);
        f.catalogue.copyParams();
        f.catalogue.select(6);
        f.catalogue.pasteParams();
        QCOMPARE(f.prompter.messages().size(), 1);
        QVERIFY2(f.prompter.messages().first().contains(QStringLiteral("京城快递.codes.json")),
                 qPrintable(f.prompter.messages().first()));
        QCOMPARE(readAll(f.cs(QStringLiteral("圆通快递"))), targetBefore);
        QVERIFY(!QFile::exists(f.codes(QStringLiteral("圆通快递"))));
    }

    // The entry goes, the files stay, so a new entry of the same name brings the codes back too.
    void deletingAnEntryKeepsItsCodesFile()
    {
        Fixture f;
        f.writeCodes(QStringLiteral("京城快递"), QStringLiteral("物流单号"));
        const QByteArray codes = readAll(f.codes(QStringLiteral("京城快递")));
        f.catalogue.select(1);
        // Deleting by index removes the list entry while the sidecar on disk must keep its bytes.
        f.catalogue.deleteEntry();
        QCOMPARE(readAll(f.codes(QStringLiteral("京城快递"))), codes);
    }

    void pasteOfAShortFileIsRefused()
    {
        Fixture f;
        // A 100-byte .cs cannot be a record: across copy and paste exactly one message appears,
        // and the 19448-byte target keeps its bytes.
        writeAll(f.cs(QStringLiteral("京城快递")), QByteArray(100, '\x1'));
        writeAll(f.cs(QStringLiteral("圆通快递")), QByteArray(19448, '\x5'));
        f.catalogue.select(1);
        f.catalogue.copyParams();
        f.catalogue.select(6);
        f.catalogue.pasteParams();
        QCOMPARE(f.prompter.messages().size(), 1);
        QCOMPARE(readAll(f.cs(QStringLiteral("圆通快递"))), QByteArray(19448, '\x5'));
    }

    void startUpOpensTheLastEntryEqualToTheDefault()
    {
        Fixture f;
        // Lines end in CRLF; counting the tab-indented line, the entries are a, a, b, a at indices
        // 0 to 3, and the default a must open the last one, index 3.
        writeAll(f.dir.filePath("set/xinfeng_TreeView.List"), "a\r\n\ta\r\nb\r\na\r\n");
        writeAll(f.dir.filePath("set/moren_xinfeng"), "a\r\n");
        f.catalogue.loadList();
        f.catalogue.openDefault();
        QCOMPARE(f.catalogue.selected(), 3);
        QCOMPARE(f.session.name(), QStringLiteral("a"));
    }

    void startUpWithAnEmptyDefaultOpensNothing()
    {
        Fixture f;
        // An empty default names no entry, so nothing opens, and a closed session reports the
        // scale 3.78.
        writeAll(f.dir.filePath("set/moren_xinfeng"), "");
        f.catalogue.loadList();
        f.catalogue.openDefault();
        QVERIFY(!f.session.isOpen());
        QCOMPARE(f.session.displayScale(), 3.78);
    }

    void renameRefusalIsShownAndChangesNothing()
    {
        Fixture f;
        // A name containing ../ is refused: renameEntry returns false, shows one message and keeps
        // the entry's old name.
        QVERIFY(!f.catalogue.renameEntry(1, QStringLiteral("../上级")));
        QCOMPARE(f.prompter.messages().size(), 1);
        QCOMPARE(f.catalogue.list().at(1).name, QStringLiteral("京城快递"));
    }
};

QTEST_GUILESS_MAIN(TestTemplateCatalogue)
#include "test_template_catalogue.moc"
