/*
 * Qt Test cases for notes and the icon picture, driven through an OverlayEditor attached to the
 * fixture's FormEditor. A note's text is read from its danju file if that decodes, else from its
 * older set file, else shown as a numbered placeholder. Texts edited in memory are written as GBK
 * with CRLF line ends only by saveNoteTexts, which the tests call after saveTemplate. The
 * note-count dialog is used as beginNoteCount, then stepNoteCount or saveNoteCount, then
 * endNoteCount; the notes vanish while it is open and are rebuilt afterwards with typed texts
 * kept. The icon tests cover the picture path kept in set/tubiaoName, loads that fail but keep the
 * previous picture, and the icon dialog's size limits.
 */
#include "common/gbk_text_file.h"
#include "designer/font_chooser.h"
#include "form/form_layout.h"
#include "form/icon_picture.h"
#include "form/note_files.h"
#include "designer/overlay_editor.h"
#include "designer_fixture.h"

#include <QDir>
#include <QtTest>

using namespace zorvex;
using K = ElementKind;

namespace {

// Every test uses this one template name, so the helpers below can build its cs, danju and set
// paths.
const QString Name = QStringLiteral("京城快递");

// The sample layout with `count` notes 120 × 40 px in 10-point 宋体, note n at (40, 40 n).
TemplateParams withNotes(int count)
{
    // All 30 note entries get a position, size and font whatever the count, so raising the count
    // later finds complete data; note 2, for example, sits at (40, 80).
    TemplateParams r = sampleRecord();
    r.setNoteCount(count);
    for (int n = 1; n <= 30; ++n) {
        r.setNotePos(n, {40, 40 * n});
        r.setNoteSize(n, {120, 40});
        r.setNoteFont(n, FontSpec{QStringLiteral("宋体"), 10, 0, 0, 0});
    }
    return r;
}

struct NoteFixture : DesignerFixture {
    // The overlay editor works on the fixture's own editor, so both share one record and model.
    OverlayEditor overlays{editor};

    // The set folder is made up front, because writeRaw opens files under it without creating
    // folders.
    NoteFixture() { QDir(dir.path()).mkpath(QStringLiteral("set")); }

    void writeRaw(const QString& relative, const QByteArray& bytes) const
    {
        // The path is resolved under the application folder; a failed open makes QVERIFY fail the
        // test and return from this helper.
        QFile file(appDir.path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray readRaw(const QString& path) const
    {
        QFile file(path);
        // An absent file reads as the "<missing>" marker, which differs from every encoded text
        // these tests expect.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // This is the preferred note file location, the one saveNoteTexts writes.
    QString danju(int n) const { return NoteFiles::danjuPath(appDir, Name, n); }
    QString noteShown(int n) const { return element(K::Note, n).text; }
    // A picture file under the working folder.
    QString picture(const QString& file, const char* format, QColor colour = Qt::red) const
    {
        // A solid 32 × 24 image; the icon tests check that size to tell a loaded picture from
        // none.
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.filePath(file);
        image.save(path, format);
        return path;
    }
};

} // namespace

class TestNoteOverlays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void notesWithoutFilesReadTheirNumber()
    {
        NoteFixture f;
        f.write(Name, withNotes(2));
        f.open(Name);
        QCOMPARE(f.editor.model().count(K::Note), 2);
        // With no note file, each note shows text built from its number and is flagged as a
        // placeholder.
        QCOMPARE(f.noteShown(1), QStringLiteral("留言1"));
        QCOMPARE(f.noteShown(2), QStringLiteral("留言2"));
        QVERIFY(f.element(K::Note, 1).placeholder);
        QCOMPARE(f.element(K::Note, 2).rect(), QRect(40, 80, 120, 40));
        QCOMPARE(f.element(K::Note, 2).font.pointSize, 10);
        QVERIFY(f.prompter.messages().isEmpty());
    }

    void smallOrStrayNotesOpenOnTheCanvas_data()
    {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("shown");
        // A note smaller than 30 × 20 opens at that minimum.
        QTest::newRow("10 x 5 opens 30 x 20") << QPoint(40, 40) << QSize(10, 5) << QRect(40, 40, 30, 20);
        // A negative left or top is pulled to 0.
        QTest::newRow("left and top below 0") << QPoint(-5, -7) << QSize(50, 30) << QRect(0, 0, 50, 30);
        // A left past the canvas width is reset to 0.
        QTest::newRow("left beyond the canvas") << QPoint(2000, 90) << QSize(50, 30) << QRect(0, 90, 50, 30);
        // A top past the canvas is kept, unlike a stray left.
        QTest::newRow("top beyond the canvas stays") << QPoint(10, 2000) << QSize(50, 30) << QRect(10, 2000, 50, 30);
    }
    void smallOrStrayNotesOpenOnTheCanvas()
    {
        QFETCH(QPoint, stored);
        QFETCH(QSize, size);
        QFETCH(QRect, shown);
        NoteFixture f;
        TemplateParams r = withNotes(1);
        r.setNotePos(1, {stored.x(), stored.y()});
        r.setNoteSize(1, {size.width(), size.height()});
        f.write(Name, r);
        f.open(Name);
        QCOMPARE(f.element(K::Note, 1).rect(), shown);
        // Opening stores nothing: the record keeps what the file holds.
        QCOMPARE(f.editor.record().noteSize(1), (NoteSize{size.width(), size.height()}));
    }

    void typedTextIsSavedAsGbkAndWinsOverTheOlderFile()
    {
        NoteFixture f;
        f.write(Name, withNotes(2));
        f.writeRaw(QStringLiteral("set/京城快递-1.留言"), GbkText::encode(QStringLiteral("旧的留言\r\n第二行\r\n")));
        f.open(Name);
        // The CRLF line ends become LF, and the final line end is dropped from the shown text.
        QCOMPARE(f.noteShown(1), QStringLiteral("旧的留言\n第二行"));
        QVERIFY(!f.element(K::Note, 1).placeholder);

        f.overlays.editNoteText(1, QStringLiteral("请放门卫室\n易碎 轻放"));
        QVERIFY(f.overlays.hasUnsavedTexts());
        // The template is saved first; the note texts go out in their own later call.
        QVERIFY(f.editor.saveTemplate());
        f.overlays.saveNoteTexts();
        // The typed LF text is written back with CRLF after each line, the last one included.
        QCOMPARE(f.readRaw(f.danju(1)), GbkText::encode(QStringLiteral("请放门卫室\r\n易碎 轻放\r\n")));
        // The older location is never written, and an untouched note gets no file.
        QCOMPARE(f.readRaw(NoteFiles::setPath(f.appDir, Name, 1)), GbkText::encode(QStringLiteral("旧的留言\r\n第二行\r\n")));
        // Note 2 was never edited, so no file is made for it.
        QVERIFY(!QFile::exists(f.danju(2)));
        QVERIFY(!f.overlays.hasUnsavedTexts());

        f.open(Name);
        // On reopening, the new danju file wins over the older set file.
        QCOMPARE(f.noteShown(1), QStringLiteral("请放门卫室\n易碎 轻放"));
        QCOMPARE(f.noteShown(2), QStringLiteral("留言2"));
    }

    void aSaveWithoutEditsChangesNoByte()
    {
        NoteFixture f;
        f.write(Name, withNotes(2));
        // A note file with bare LF line ends, as a hand edit might leave it.
        const QByteArray note = GbkText::encode(QStringLiteral("门卫代收\n谢谢\n"));
        // These bytes are the note's danju file, with LF line ends as written.
        f.writeRaw(QStringLiteral("danju/京城快递-2.留言"), note);
        const QByteArray cs = f.fileBytes(Name);
        f.open(Name);
        QCOMPARE(f.noteShown(2), QStringLiteral("门卫代收\n谢谢"));
        QVERIFY(f.editor.saveTemplate());
        f.overlays.saveNoteTexts();
        // The template file is byte-identical after a save with no edits.
        QCOMPARE(f.fileBytes(Name), cs);
        // The unedited note file keeps its LF bytes; no CRLF rewrite happens.
        QCOMPARE(f.readRaw(f.danju(2)), note);
        QVERIFY(!QFile::exists(f.danju(1)));
    }

    void anUndecodableNoteFileIsPassedOverAndKept()
    {
        NoteFixture f;
        f.write(Name, withNotes(1));
        // These bytes are written as note 1's danju file, which the test expects the editor to
        // refuse to decode.
        const QByteArray broken("\x41\xff\x30\x5a\r\n", 6);
        f.writeRaw(QStringLiteral("danju/京城快递-1.留言"), broken);
        f.writeRaw(QStringLiteral("set/京城快递-1.留言"), GbkText::encode(QStringLiteral("旧的留言\r\n")));
        f.open(Name);
        // Exactly one message is raised, and it names the refused file's path.
        QCOMPARE(f.prompter.messages().size(), 1);
        QVERIFY(f.prompter.messages().first().contains(f.danju(1)));
        // Note 1 then falls back to the set file's text.
        QCOMPARE(f.noteShown(1), QStringLiteral("旧的留言"));
        QVERIFY(f.editor.saveTemplate());
        f.overlays.saveNoteTexts();
        // The refused file is left byte for byte as it was.
        QCOMPARE(f.readRaw(f.danju(1)), broken);
    }

    void loweringTheCountKeepsTheFilesAndRaisingBringsTextsBack()
    {
        NoteFixture f;
        f.write(Name, withNotes(3));
        for (int n = 1; n <= 3; ++n)
            f.writeRaw(QStringLiteral("danju/京城快递-%1.留言").arg(n), GbkText::encode(QStringLiteral("第%1条\r\n").arg(n)));
        f.open(Name);
        // While the count dialog is open, no note elements remain on the canvas, though the dialog
        // still shows the stored count of 3.
        f.overlays.beginNoteCount();
        QCOMPARE(f.editor.model().count(K::Note), 0);
        QCOMPARE(f.overlays.noteCountShown(), 3);
        // Saving a count writes the template file, checked below through fromFile.
        QVERIFY(f.overlays.saveNoteCount(QStringLiteral("1")));
        f.overlays.endNoteCount();
        QCOMPARE(f.editor.model().count(K::Note), 1);
        QCOMPARE(TemplateParams::fromFile(f.csPath(Name)).noteCount(), 1);
        // Lowering the count leaves the files of notes 2 and 3 in place.
        QVERIFY(QFile::exists(f.danju(2)) && QFile::exists(f.danju(3)));

        f.open(Name);
        f.overlays.beginNoteCount();
        f.overlays.stepNoteCount(2);
        QCOMPARE(f.editor.record().noteCount(), 2); // an arrow click stores at once
        // Spaces around the typed number are accepted.
        QVERIFY(f.overlays.saveNoteCount(QStringLiteral(" 3 ")));
        f.overlays.endNoteCount();
        // The raised notes read their texts back from the files kept earlier.
        QCOMPARE(f.noteShown(2), QStringLiteral("第2条"));
        QCOMPARE(f.noteShown(3), QStringLiteral("第3条"));
    }

    void theCountDialogKeepsTextsTypedButNotSaved()
    {
        NoteFixture f;
        f.write(Name, withNotes(3));
        f.open(Name);
        f.overlays.editNoteText(1, QStringLiteral("刚打的字"));
        f.overlays.editNoteText(3, QStringLiteral("第三条"));
        f.drag(K::RecipientSlot, 1, QPoint(5, 5));
        f.overlays.beginNoteCount();
        // Opening the dialog does not discard the earlier drag, so the undo stack still holds it.
        QVERIFY(!f.editor.undoStack().isClean()); // the moved slot still counts as unsaved
        QVERIFY(f.overlays.saveNoteCount(QStringLiteral("2")));
        f.overlays.endNoteCount();
        // Typed but unsaved text survives the dialog; note 2 had none and is back to its
        // placeholder.
        QCOMPARE(f.noteShown(1), QStringLiteral("刚打的字"));
        QCOMPARE(f.noteShown(2), QStringLiteral("留言2"));
        QVERIFY(f.element(K::Note, 2).placeholder);
        f.overlays.beginNoteCount();
        QVERIFY(f.overlays.saveNoteCount(QStringLiteral("3")));
        f.overlays.endNoteCount();
        // Note 3's typed text returns when the count is raised again, though it was out of range
        // in between.
        QCOMPARE(f.noteShown(3), QStringLiteral("第三条"));
        f.overlays.saveNoteTexts();
        // Only at saveNoteTexts does the typed text reach disk, with a CRLF line end.
        QCOMPARE(f.readRaw(f.danju(1)), GbkText::encode(QStringLiteral("刚打的字\r\n")));
    }

    void countsOutsideTheRecordAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Numbers outside the accepted range, 31 and −1 here, get the range message.
        QTest::newRow("31") << QStringLiteral("31") << OverlayEditor::NoteCountRangeMessage;
        QTest::newRow("-1") << QStringLiteral("-1") << OverlayEditor::NoteCountRangeMessage;
        // Text that is not a number, the empty string included, gets the not-a-number message.
        QTest::newRow("abc") << QStringLiteral("abc") << OverlayEditor::NoteCountNotNumberMessage;
        QTest::newRow("empty") << QString() << OverlayEditor::NoteCountNotNumberMessage;
    }
    void countsOutsideTheRecordAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        NoteFixture f;
        f.write(Name, withNotes(2));
        const QByteArray before = f.fileBytes(Name);
        f.open(Name);
        f.overlays.beginNoteCount();
        QVERIFY(!f.overlays.saveNoteCount(typed));
        f.overlays.endNoteCount();
        // Each refusal raises exactly its one message and changes neither the record, the file nor
        // the shown notes.
        QCOMPARE(f.prompter.messages(), QStringList{message});
        QCOMPARE(f.editor.record().noteCount(), 2);
        QCOMPARE(f.fileBytes(Name), before);
        QCOMPARE(f.editor.model().count(K::Note), 2);
    }

    void aBadSizeInTheNoteDialogStoresNothing_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("message");
        QTest::newRow("size not a number") << QStringLiteral("黑体") << QStringLiteral("大") << OverlayEditor::NoteSizeNotNumberMessage;
        // A size of 0 is refused with the range message, distinct from a non-number.
        QTest::newRow("size 0") << QStringLiteral("黑体") << QStringLiteral("0") << OverlayEditor::NoteSizeRangeMessage;
        const QString longFace = QStringLiteral("方正兰亭超细黑简体字库");
        // The face has 11 characters at two GBK bytes each, 22 bytes, which the face-length check
        // refuses.
        QTest::newRow("face of 22 bytes") << longFace << QStringLiteral("12") << FormEditor::FaceTooLongMessage.arg(longFace);
    }
    void aBadSizeInTheNoteDialogStoresNothing()
    {
        QFETCH(QString, face);
        QFETCH(QString, size);
        QFETCH(QString, message);
        NoteFixture f;
        f.write(Name, withNotes(1));
        f.open(Name);
        // The box and the drag are applied before the snapshot, so the snapshot already holds the
        // stored drag position.
        f.overlays.setNoteBox(1, QSize(200, 60));
        f.drag(K::Note, 1, QPoint(10, 5));
        const QByteArray record = f.editor.record().bytes();
        const QByteArray file = f.fileBytes(Name);
        // A refused saveNote stores nothing further in the record and writes no file.
        QVERIFY(!f.overlays.saveNote(1, face, size));
        QCOMPARE(f.prompter.messages(), QStringList{message});
        QCOMPARE(f.editor.record().bytes(), record);
        QCOMPARE(f.fileBytes(Name), file);
    }

    void theNoteDialogStoresPositionSizeAndFont()
    {
        NoteFixture f;
        f.write(Name, withNotes(1));
        f.open(Name);
        ScriptedFontChooser fonts;
        fonts.queue(FontChoice{QStringLiteral("黑体"), 14, true, false, false, QColor(0, 0, 200)});
        // The scripted chooser returns the queued choice without showing a dialog.
        const auto chosen = f.overlays.chooseNoteFont(1, fonts);
        QVERIFY(chosen);
        // The chooser is offered the stored 10 points as its start.
        QCOMPARE(fonts.shown().first().pointSize, 10);
        QCOMPARE(f.element(K::Note, 1).font.family, QStringLiteral("黑体"));
        QCOMPARE(f.element(K::Note, 1).font.pointSize, 14);
        // The chosen font changes only the shown element; the record keeps 10 until the note is
        // saved.
        QCOMPARE(f.editor.record().noteFont(1).size, 10); // only "保存" stores it
        f.overlays.setNoteBox(1, QSize(0, 2000));
        // setNoteBox clamps both sides: width 0 becomes 1 and height 2000 becomes 1000.
        QCOMPARE(f.element(K::Note, 1).size, QSize(1, 1000));
        f.overlays.setNoteBox(1, QSize(150, 50));
        f.editor.nudge(OverlayEditor::note(1), QPoint(1, 0));
        f.editor.nudge(OverlayEditor::note(1), QPoint(0, -1));
        QCOMPARE(f.editor.record().notePos(1), (SlotPos{41, 39})); // positions are stored as they move

        // The size typed in the dialog, not the chooser's size, is what the save stores.
        QVERIFY(f.overlays.saveNote(1, QStringLiteral("黑体"), QStringLiteral("16")));
        const TemplateParams saved = TemplateParams::fromFile(f.csPath(Name));
        QCOMPARE(saved.notePos(1), (SlotPos{41, 39}));
        QCOMPARE(saved.noteSize(1), (NoteSize{150, 50}));
        // The stored size is the typed 16, not the chooser's 14.
        QCOMPARE(saved.noteFont(1), (FontSpec{QStringLiteral("黑体"), 16, 0, 0, 200}));
        // The typed size shows at the next opening.
        QCOMPARE(f.element(K::Note, 1).font.pointSize, 14);
        // Reopening rebuilds the note from the saved record, at the moved place and the typed box.
        f.open(Name);
        QCOMPARE(f.element(K::Note, 1).font.pointSize, 16);
        QCOMPARE(f.element(K::Note, 1).rect(), QRect(41, 39, 150, 50));
    }

    void draggingANoteShowsAndStoresItsPlace()
    {
        NoteFixture f;
        f.write(Name, withNotes(1));
        QVERIFY(f.writePicture(Name));
        f.open(Name);
        QSignalSpy status(&f.editor, &FormEditor::statusMessage);
        // On the picture canvas, dragging 38 px right stores (78, 40) in the record at once.
        f.drag(K::Note, 1, QPoint(38, 0));
        QCOMPARE(f.editor.record().notePos(1), (SlotPos{78, 40}));
        // The status shows millimetres at 3.78 px each: 78 / 3.78 = 20.63 and 40 / 3.78 = 10.58.
        QCOMPARE(status.last().first().toString(), QStringLiteral("当前位置（  20.63mm, 10.58mm  ）"));
        // Undo restores the stored position as well as the shown one.
        f.editor.undoStack().undo();
        QCOMPARE(f.editor.record().notePos(1), (SlotPos{40, 40}));
    }

    void theIconLoadsThePictureTheSettingNames_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("jpeg") << QStringLiteral("JPG");
        QTest::newRow("bitmap") << QStringLiteral("BMP");
        QTest::newRow("icon") << QStringLiteral("ICO");
    }
    void theIconLoadsThePictureTheSettingNames()
    {
        QFETCH(QString, format);
        NoteFixture f;
        f.write(Name, sampleRecord());
        // The picture is saved in the row's format, and storePath records its path.
        const QString path = f.picture(QStringLiteral("logo.") + format.toLower(), qPrintable(format));
        IconPicture::storePath(f.appDir, path);
        // The setting file holds the GBK path followed by CRLF.
        QCOMPARE(f.readRaw(f.appDir.path(QStringLiteral("set/tubiaoName"))), GbkText::encode(path) + "\r\n");
        f.open(Name);
        QVERIFY(f.prompter.messages().isEmpty());
        QCOMPARE(f.element(K::Icon).image.size(), QSize(32, 24));
        QCOMPARE(f.overlays.iconPath(), path);
    }

    void aPictureThatCannotBeLoadedKeepsTheIconsPicture_data()
    {
        QTest::addColumn<QString>("setting"); // the line of set/tubiaoName; %1 is the folder
        QTest::addColumn<bool>("message");
        // A file that is not a picture, or a JPEG with its end cut off, raises one message each.
        QTest::newRow("not a picture") << QStringLiteral("%1/logo.jpg") << true;
        QTest::newRow("cut-off jpeg") << QStringLiteral("%1/cut.jpg") << true;
        // A missing file or an empty setting is passed over silently.
        QTest::newRow("missing file") << QStringLiteral("%1/none.jpg") << false;
        QTest::newRow("empty setting") << QString() << false;
    }
    void aPictureThatCannotBeLoadedKeepsTheIconsPicture()
    {
        QFETCH(QString, setting);
        QFETCH(bool, message);
        NoteFixture f;
        TemplateParams r = withNotes(1);
        f.write(Name, r);
        // A blue picture is loaded first, so the checks after the second opening can tell that it
        // is kept.
        const QString good = f.picture(QStringLiteral("good.jpg"), "JPG", Qt::blue);
        IconPicture::storePath(f.appDir, good);
        f.open(Name);
        QCOMPARE(f.element(K::Icon).image.size(), QSize(32, 24));
        f.writeRaw(QStringLiteral("logo.jpg"), "not a picture");
        QFile jpeg(good);
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        // The cut file is the good JPEG with its last two bytes removed.
        f.writeRaw(QStringLiteral("cut.jpg"), jpeg.readAll().chopped(2));
        // The setting's %1 is replaced with the working folder before it is written as a GBK line.
        f.writeRaw(QStringLiteral("set/tubiaoName"), GbkText::encode(QString(setting).replace(QStringLiteral("%1"), f.dir.path())) + "\r\n");
        const QByteArray settingBytes = f.readRaw(f.appDir.path(QStringLiteral("set/tubiaoName")));

        f.prompter.clear();
        f.open(Name);
        QCOMPARE(f.prompter.messages().size(), message ? 1 : 0);
        // The template opened all the same, and the icon kept its picture.
        QCOMPARE(f.editor.model().count(K::Note), 1);
        // The earlier blue picture is still shown, although this opening's load failed.
        QCOMPARE(f.element(K::Icon).image.pixelColor(5, 5).blue() > 200, true);
        // A failed load leaves no icon path, and the setting file keeps its bytes.
        QCOMPARE(f.overlays.iconPath(), QString());
        QCOMPARE(f.readRaw(f.appDir.path(QStringLiteral("set/tubiaoName"))), settingBytes);
    }

    void aHiddenIconIsNotLoaded()
    {
        NoteFixture f;
        TemplateParams r = sampleRecord();
        // With the icon hidden, opening loads no picture and sets no path.
        r.setIconShown(false);
        f.write(Name, r);
        IconPicture::storePath(f.appDir, f.picture(QStringLiteral("logo.jpg"), "JPG"));
        f.open(Name);
        QVERIFY(!f.element(K::Icon).visible);
        QVERIFY(f.element(K::Icon).image.isNull());
        QCOMPARE(f.overlays.iconPath(), QString());
        // Checked again, it shows the picture.
        f.overlays.setIconShown(true);
        // Showing the icon loads the stored picture at that moment.
        QCOMPARE(f.element(K::Icon).image.size(), QSize(32, 24));
        QVERIFY(!f.overlays.iconPath().isEmpty());
    }

    void theIconDialogSizesShowsAndRemembers()
    {
        NoteFixture f;
        TemplateParams r = sampleRecord();
        // The stored width of 5 is below the dialog's minimum.
        r.setIconBounds(400, 10, 5, 30);
        f.write(Name, r);
        f.open(Name);
        // Opening the dialog returns and applies the clamped size, 10 × 30.
        QCOMPARE(f.overlays.openIconDialog(), QSize(10, 30));
        QCOMPARE(f.element(K::Icon).size, QSize(10, 30));
        // Width 1 is raised to 10 and height 2000 is capped at 1000.
        f.overlays.setIconSize(QSize(1, 2000));
        QCOMPARE(f.element(K::Icon).size, QSize(10, 1000));
        f.editor.nudge(OverlayEditor::icon(), QPoint(-1, 1));
        QCOMPARE(f.element(K::Icon).pos, QPoint(399, 11));

        // Hiding the icon stores its hidden state in the record at once.
        f.overlays.setIconShown(false);
        QVERIFY(!f.element(K::Icon).visible);
        QVERIFY(!f.editor.record().iconShown());

        const QString bad = f.dir.filePath(QStringLiteral("bad.ico"));
        // An empty file named .ico cannot be loaded, so choosing it fails with one message.
        QFile(bad).open(QIODevice::WriteOnly);
        QVERIFY(!f.overlays.chooseIconFile(bad));
        QCOMPARE(f.prompter.messages().size(), 1);
        const QString good = f.picture(QStringLiteral("标志.bmp"), "BMP");
        QVERIFY(f.overlays.chooseIconFile(good));
        QCOMPARE(f.overlays.iconPath(), good);
        // Closing the dialog with a path writes that path into the setting file.
        f.overlays.closeIconDialog(f.overlays.iconPath());
        QCOMPARE(IconPicture::storedPath(f.appDir), std::optional<QString>(good));

        // The rectangle reaches the record at the save.
        QVERIFY(f.editor.saveTemplate());
        const TemplateParams saved = TemplateParams::fromFile(f.csPath(Name));
        // The nudged position and the clamped size reach the file only at this save, together with
        // the hidden state.
        QCOMPARE(QRect(saved.iconLeft(), saved.iconTop(), saved.iconWidth(), saved.iconHeight()), QRect(399, 11, 10, 1000));
        QVERIFY(!saved.iconShown());
    }
};

QTEST_MAIN(TestNoteOverlays)
#include "test_note_overlays.moc"
