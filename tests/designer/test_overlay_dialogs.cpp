/*
 * Drives the designer's note and icon overlays on a page built from a sample record with two notes
 * and a shown icon. After each user action it checks what the model, the saved parameters file and
 * the note files hold. OverlayPage writes the first note's lines and a generated picture into the
 * working folder before it opens the selected template, so the form starts with text and an image.
 * Dialog tests call whenShown before the click that opens the dialog. The installed runner shows
 * the dialog without a modal loop, checks where it was placed and then runs the test's steps,
 * which is why each test can assert `ran` right after its click.
 */
#include "common/gbk_text_file.h"
#include "common/screen_centre.h"
#include "designer/font_chooser.h"
#include "form/icon_picture.h"
#include "form/note_files.h"
#include "designer/overlay_editor.h"
#include "designer/ui/icon_dialog.h"
#include "designer/ui/note_count_dialog.h"
#include "designer/ui/note_dialog.h"
#include "page_fixture.h"
#include "support/screenshot.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

using namespace zorvex;
using K = ElementKind;

namespace {

// Template name under which both the note files and the parameters file are looked up.
const QString Name = QStringLiteral("京城快递");

// The sample layout with two notes in 12-point 宋体 and the icon shown at (700, 330), 90 × 60.
TemplateParams overlayRecord()
{
    TemplateParams r = sampleRecord(false);
    r.setNoteCount(2);
    for (int n = 1; n <= 2; ++n) {
        // Note n sits at y = 250 + 70n: note 1 at 320 and note 2 at 390, so with a height of 56
        // they do not overlap (320 + 56 = 376).
        r.setNotePos(n, {480, 250 + 70 * n});
        r.setNoteSize(n, {200, 56});
        r.setNoteFont(n, FontSpec{QStringLiteral("宋体"), 12, 0, 0, 0});
    }
    r.setIconBounds(700, 330, 90, 60);
    // The icon starts shown; the icon dialog test hides it and then expects the session record to
    // say so.
    r.setIconShown(true);
    return r;
}

// A picture for the icon: a red ring on white.
QString writeLogo(const QString& folder)
{
    // The image matches the icon's 90 × 60 bounds, which is the image size
    // theFormShowsTwoNotesAndTheIcon expects on the icon element.
    QImage logo(90, 60, QImage::Format_RGB32);
    logo.fill(Qt::white);
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 90; ++x) {
            // d is the squared distance from the centre (45, 30), and only pixels with 22 <
            // distance < 28 turn red: (45, 5) gives d = 625 = 25², which is inside the ring.
            const int d = (x - 45) * (x - 45) + (y - 30) * (y - 30);
            if (d > 22 * 22 && d < 28 * 28)
                logo.setPixelColor(x, y, QColor(200, 30, 30));
        }
    }
    const QString path = folder + QStringLiteral("/好物小店.bmp");
    logo.save(path, "BMP");
    return path;
}

struct OverlayPage : test::PageFixture {
    ScriptedFontChooser fonts;
    OverlayPage()
        : PageFixture(overlayRecord())
    {
        // Only note 1 gets a file here, written before the page opens so the model loads its two
        // lines; note 2 starts without one.
        GbkText::writeLines(NoteFiles::danjuPath(appDir, Name, 1), {QStringLiteral("易碎物品"), QStringLiteral("请轻拿轻放")});
        // The picture stays in the temporary folder and only its path is stored, which the icon
        // dialog later shows in its name box.
        IconPicture::storePath(appDir, writeLogo(dir.path()));
        catalogue.openSelected();
        // The scripted chooser is installed after opening, so a face-box click in the note dialog
        // takes the queued choice instead of showing a real font dialog.
        designer->setFontChooser(fonts);
        QCoreApplication::processEvents();
    }
    // A point 6 px right of and below the element's top-left corner; clicks land inside as long as
    // the element is bigger than 6 × 6.
    QPoint inside(ElementId id) { return model().element(id).pos + QPoint(6, 6); }
    // Runs `steps` inside the next note or icon dialog, shown without a modal loop.
    template <class Dialog, class Steps>
    void whenShown(Steps steps)
    {
        // steps is captured by value because the runner outlives this call; the locals the steps
        // capture by reference must live until the opening click returns.
        designer->setOverlayDialogRunner([steps](QDialog& shown) {
            shown.show();
            QVERIFY(QTest::qWaitForWindowExposed(&shown));
            // Every note or icon dialog must open at the position twoThirdsAcrossScreen gives for
            // its size.
            QCOMPARE(shown.pos(), twoThirdsAcrossScreen(shown.size()));
            // The cast is unchecked, so Dialog must match the type of dialog that the next action
            // opens.
            steps(static_cast<Dialog&>(shown));
        });
    }
};

} // namespace

class TestOverlayDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theFormShowsTwoNotesAndTheIcon()
    {
        OverlayPage f;
        // The note file's two lines arrive joined by a single newline.
        QCOMPARE(f.model().element(OverlayEditor::note(1)).text, QStringLiteral("易碎物品\n请轻拿轻放"));
        QCOMPARE(f.model().element(OverlayEditor::icon()).image.size(), QSize(90, 60));
        QVERIFY(f.prompter.messages().isEmpty());
        test::saveScreenshot(f.page, QStringLiteral("notes-and-icon.png"));
    }

    void aClickOpensTheNoteForTypingAndTheSaveWritesIt()
    {
        OverlayPage f;
        f.view()->editNote(2);
        QPlainTextEdit* edit = f.view()->noteEditor();
        QVERIFY(edit);
        edit->insertPlainText(QStringLiteral("门卫代收")); // as an input method commits it
        // Return inside the editor starts a new line rather than closing it, as the \r\n between
        // the saved lines shows.
        QTest::keyClick(edit, Qt::Key_Return);
        edit->insertPlainText(QStringLiteral("谢谢"));
        test::saveScreenshot(f.page, QStringLiteral("note-typing.png"));
        // Saving closes the open editor and writes note 2 in GBK with every line ending in \r\n,
        // the last one included.
        f.saveData.trigger();
        QVERIFY(!f.view()->noteEditor());
        QFile file(NoteFiles::danjuPath(f.appDir, Name, 2));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), GbkText::encode(QStringLiteral("门卫代收\r\n谢谢\r\n")));

        // A click that does not move the note opens it too.
        QTest::mouseClick(f.view(), Qt::LeftButton, {}, f.inside(OverlayEditor::note(1)));
        // QTRY_VERIFY waits, because the editor does not appear within the click call itself.
        QTRY_VERIFY(f.view()->noteEditor());
        // The editor covers exactly the note's rectangle on the canvas.
        QCOMPARE(f.view()->noteEditor()->geometry(), f.model().element(OverlayEditor::note(1)).rect());
        QTest::keyClick(f.view()->noteEditor(), Qt::Key_Escape);
        QVERIFY(!f.view()->noteEditor());

        // Esc leaves the note as it was.
        f.view()->editNote(1);
        QTest::keyClicks(f.view()->noteEditor(), QStringLiteral("x"));
        QTest::keyClick(f.view()->noteEditor(), Qt::Key_Escape);
        // The typed "x" is discarded by Esc, so the text is still the original from the file.
        QCOMPARE(f.model().element(OverlayEditor::note(1)).text, QStringLiteral("易碎物品\n请轻拿轻放"));
    }

    void theNoteCountDialogTakesTheTypedCount()
    {
        OverlayPage f;
        bool ran = false;
        f.whenShown<NoteCountDialog>([&](NoteCountDialog& dialog) {
            ran = true;
            QCOMPARE(dialog.countBox()->value(), 2);
            test::saveScreenshot(dialog, QStringLiteral("note-count-dialog.png"));
            dialog.countBox()->selectAll();
            QTest::keyClicks(dialog.countBox(), QStringLiteral("3"));
            // Return presses the default button, which saves the count of 3 while the dialog stays
            // open; the Esc that follows closes it as rejected, but the 3 is kept.
            QTest::keyClick(dialog.countBox(), Qt::Key_Return); // "保存" is the default button
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        });
        f.panel()->noteCountButton()->click();
        QVERIFY(ran);
        // The new count reaches both the parameters file and the model, while note 1 keeps its
        // text.
        QCOMPARE(TemplateParams::fromFile(f.session.paramsPath(Name)).noteCount(), 3);
        QCOMPARE(f.model().count(K::Note), 3);
        QCOMPARE(f.model().element(OverlayEditor::note(1)).text, QStringLiteral("易碎物品\n请轻拿轻放"));
    }

    void aDoubleClickOpensTheNoteDialog()
    {
        OverlayPage f;
        bool ran = false;
        // The scripted chooser answers the next face-box click with 黑体 at 14.
        f.fonts.queue(FontChoice{QStringLiteral("黑体"), 14});
        f.whenShown<NoteDialog>([&](NoteDialog& dialog) {
            ran = true;
            QCOMPARE(dialog.faceBox()->text(), QStringLiteral("宋体"));
            QCOMPARE(dialog.sizeBox()->text(), QStringLiteral("12"));
            QCOMPARE(dialog.widthBox()->value(), 200);
            test::saveScreenshot(dialog, QStringLiteral("note-dialog.png"));
            dialog.widthBox()->setValue(240);
            // A width change applies to the model at once, before anything is saved.
            QCOMPARE(f.model().element(OverlayEditor::note(1)).size.width(), 240);
            QTest::mouseClick(dialog.faceBox(), Qt::LeftButton);
            QCOMPARE(dialog.faceBox()->text(), QStringLiteral("黑体"));
            QCOMPARE(dialog.sizeBox()->text(), QStringLiteral("14"));
            dialog.sizeBox()->setText(QStringLiteral("十四"));
            dialog.saveButton()->click();
            QCOMPARE(f.prompter.messages(), QStringList{OverlayEditor::NoteSizeNotNumberMessage});
            // A non-numeric size is refused with one message and nothing is saved: the file still
            // holds 200 × 56, even though the model width is already 240.
            QCOMPARE(TemplateParams::fromFile(f.session.paramsPath(Name)).noteSize(1), (NoteSize{200, 56}));
            dialog.sizeBox()->setText(QStringLiteral("14"));
            // Return in the size box saves the width, face and size checked after the dialog
            // closes.
            QTest::keyClick(dialog.sizeBox(), Qt::Key_Return);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QTest::mouseDClick(f.view(), Qt::LeftButton, {}, f.inside(OverlayEditor::note(1)));
        QVERIFY(ran);
        const TemplateParams saved = TemplateParams::fromFile(f.session.paramsPath(Name));
        QCOMPARE(saved.noteSize(1), (NoteSize{240, 56}));
        QCOMPARE(saved.noteFont(1).name, QStringLiteral("黑体"));
        QCOMPARE(saved.noteFont(1).size, 14);
    }

    void theIconDialogResizesHidesAndRemembersThePicture()
    {
        OverlayPage f;
        const QString other = f.dir.filePath(QStringLiteral("other.jpg"));
        QImage blue(20, 20, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(other, "JPG"));
        // The 20 × 20 JPG is queued as the answer to the next file prompt, which findPicture
        // consumes.
        f.prompter.queueFileName(other);
        bool ran = false;
        f.whenShown<IconDialog>([&](IconDialog& dialog) {
            ran = true;
            QCOMPARE(dialog.widthBox()->value(), 90);
            QCOMPARE(dialog.heightBox()->value(), 60);
            QVERIFY(dialog.shownBox()->isChecked());
            QCOMPARE(dialog.nameBox()->text(), IconPicture::storedPath(f.appDir).value());
            test::saveScreenshot(dialog, QStringLiteral("icon-dialog.png"));
            dialog.widthBox()->setValue(4);
            // Widths below 10 are raised to 10, both in the box and in the model.
            QCOMPARE(dialog.widthBox()->value(), 10);
            QCOMPARE(f.model().element(OverlayEditor::icon()).size, QSize(10, 60));
            dialog.shownBox()->click();
            QVERIFY(!f.model().element(OverlayEditor::icon()).visible);
            dialog.findPicture();
            QCOMPARE(dialog.nameBox()->text(), other);
            // Esc closes the dialog, yet the new picture path and the hidden state stay in effect.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QTest::mouseDClick(f.view(), Qt::LeftButton, {}, f.inside(OverlayEditor::icon()));
        QVERIFY(ran);
        QCOMPARE(IconPicture::storedPath(f.appDir), std::optional<QString>(other));
        QVERIFY(!f.session.record().iconShown());
    }
};

QTEST_MAIN(TestOverlayDialogs)
#include "test_overlay_dialogs.moc"
