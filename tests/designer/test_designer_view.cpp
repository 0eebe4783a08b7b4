/*
 * Widget-level tests for the template designer page: each builds a PageFixture, which supplies the
 * page with its canvas, view and panel, the menu actions, a scripted prompter and the session, and
 * then drives the widgets with QTest mouse and key events, by triggering actions or by emitting
 * signals. Results are checked in three places: the form model, the stored template record (in
 * memory through the session, or reread from the params file), and pixels grabbed from the canvas.
 * Content dialogs reach the test through the controller's dialog runner, which hands over the live
 * dialog to be operated and closed; other dialogs are built standalone. Screenshots are written
 * only when a directory is given in the environment.
 */
#include "common/prompter.h"
#include "form/form_layout.h"
#include "designer/ui/content_slot_dialog.h"
#include "designer/ui/designer_controller.h"
#include "designer/ui/font_color_dialog.h"
#include "designer/ui/designer_panel.h"
#include "designer/ui/form_canvas_view.h"
#include "page_fixture.h"
#include "template/template_catalogue.h"
#include "template/ui/template_canvas.h"
#include "template/ui/template_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace zorvex;
using K = ElementKind;
using test::PageFixture;

namespace {

void saveScreenshot(QWidget& widget, const QString& name)
{
    // With ZORVEX_SCREENSHOT_DIR unset or empty nothing is grabbed, so ordinary runs write no
    // files; the image format follows the name's extension.
    const QString dir = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget.grab().save(dir + u'/' + name);
}

} // namespace

// Each private slot is one test case run by QTest; a slot with a _data companion runs once per row
// added there.
class TestDesignerView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The sample template's form length of 2300 is 230 mm, and 230 × 3.78 = 869.4 rounds to 869,
    // hence 869 × 480. The view must cover exactly the canvas rect so that view coordinates equal
    // model coordinates, which the pixel checks below depend on.
    void theViewCoversTheCanvasAndDrawsTheModel()
    {
        PageFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QCOMPARE(f.page.canvas()->size(), QSize(869, 480));
        QCOMPARE(f.view()->geometry(), f.page.canvas()->rect());
        saveScreenshot(f.page, QStringLiteral("designer-page.png"));
        // A label is drawn opaque over the picture, at the model's position and size.
        f.model().setText({K::RecipientSlot, 1}, QStringLiteral("    "));
        // The text of four spaces gives no visible glyphs, so the only thing painted inside the
        // label's rect should be its Light ground.
        const QImage shown = f.page.canvas()->grab().toImage();
        const QRect label = f.model().element({K::RecipientSlot, 1}).rect();
        const QColor ground = f.view()->palette().color(QPalette::Light);
        // QRect::bottomRight() is inclusive (left + width − 1), so both corners tested lie inside
        // the label, while one pixel up-left and one pixel down-right lie just outside it.
        QCOMPARE(QColor(shown.pixel(label.topLeft())), ground);
        QCOMPARE(QColor(shown.pixel(label.bottomRight())), ground);
        const QColor picture = shown.pixel(label.topLeft() - QPoint(1, 1));
        // The picture behind the label must be strongly red with clearly less blue; the colour
        // name is printed if the check fails.
        QVERIFY2(picture.blue() < 230 && picture.red() > 240, qPrintable(picture.name()));
        QVERIFY(QColor(shown.pixel(label.bottomRight() + QPoint(1, 1))) != ground);
    }

    void thePanelFitsTheShopLaptopScreen()
    {
        PageFixture f;
        // The page as the main window holds it on a 1366-pixel screen, inside the tab's frame.
        f.page.resize(1366 - 24, 690);
        // The panel sits in a QScrollArea as panel → viewport → scroll area, hence the two
        // parentWidget() calls. It fits when its minimum width is no wider than the viewport, and
        // then the horizontal scroll bar stays hidden.
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        // processEvents() lets the layout settle and the scroll area update its bars before they
        // are read.
        QCoreApplication::processEvents();
        const auto* scroller = qobject_cast<QScrollArea*>(f.panel()->parentWidget()->parentWidget());
        QVERIFY(scroller);
        QVERIFY2(f.panel()->minimumSizeHint().width() <= scroller->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(f.panel()->minimumSizeHint().width()).arg(scroller->viewport()->width())));
        QVERIFY(!scroller->horizontalScrollBar()->isVisible());
    }

    // The pointer grabs the label 4, 3 inside its corner, yet the press readout gives the corner
    // itself, not the pointer. Two moves and a release must move the element by the pointer's
    // total travel, (57, −31), and leave a single undo entry instead of one per move.
    void aMouseDragLandsWhereTheModelSays()
    {
        PageFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QSignalSpy status(f.designer.get(), &DesignerController::statusMessage);
        const ElementId id{K::SenderSlot, 2};
        const QPoint before = f.model().element(id).pos;
        const QPoint grab = before + QPoint(4, 3);
        QTest::mousePress(f.view(), Qt::LeftButton, {}, grab);
        // The readout converts pixels to millimetres at 3.78 pixels per millimetre, the sample
        // template's canvas scale.
        QCOMPARE(status.last().at(0).toString(), FormLayout::positionReadout(before, CanvasScale{3.78}));
        QTest::mouseMove(f.view(), grab + QPoint(10, 4));
        QTest::mouseMove(f.view(), grab + QPoint(57, -31));
        QTest::mouseRelease(f.view(), Qt::LeftButton, {}, grab + QPoint(57, -31));
        QCOMPARE(f.model().element(id).pos, before + QPoint(57, -31));
        QCOMPARE(status.last().at(0).toString(), FormLayout::positionReadout(before + QPoint(57, -31), CanvasScale{3.78}));
        QCOMPARE(f.designer->editor().undoStack().count(), 1);
        // What is drawn is where the model is: the label's ground at its new corner.
        const QImage shown = f.page.canvas()->grab().toImage();
        // One pixel below the new top-left corner, (57, −30) from the old one, lies inside the
        // moved label, so it must be the Light ground; this ties the painting to the model's new
        // position.
        QCOMPARE(QColor(shown.pixel(before + QPoint(57, -30))), f.view()->palette().color(QPalette::Light));
        // After the release, moving the pointer moves nothing.
        QTest::mouseMove(f.view(), grab + QPoint(100, 100));
        QCOMPARE(f.model().element(id).pos, before + QPoint(57, -31));
        // Saved through the menu command, reopened: the same place.
        f.saveData.trigger();
        // Sender slot n is stored under fxrPos(n); reading the params file back proves the menu
        // command wrote the moved place.
        QVERIFY(f.prompter.messages().isEmpty());
        QCOMPARE(TemplateParams::fromFile(f.session.paramsPath(QStringLiteral("京城快递"))).fxrPos(2),
                 (SlotPos{before.x() + 57, before.y() - 31}));
    }

    // Spin steps differ by setting: 10 for form length, 1 for height, 2 for recipient postal
    // spacing. The amount spacing box is disabled for a template that does not lay out amount
    // cells.
    void editorControlsStoreWhatTheUserChanges()
    {
        PageFixture f;
        QSpinBox* length = f.panel()->settingBox(EditorSetting::FormLength);
        QCOMPARE(length->value(), 2300);
        QCOMPARE(length->singleStep(), 10);
        QCOMPARE(f.panel()->settingBox(EditorSetting::FormHeight)->singleStep(), 1);
        QCOMPARE(f.panel()->settingBox(EditorSetting::SxrPostSpacing)->singleStep(), 2);
        QVERIFY(!f.panel()->settingBox(EditorSetting::AmountBoxSpacing)->isEnabled());
        // Typed below the limit: pulled to 100, stored, and the canvas follows.
        length->selectAll();
        // Typing 50 below the minimum of 100 is pulled up to 100 on Return; 100 is 10 mm, and 10 ×
        // 3.78 = 37.8 rounds to a canvas 38 pixels wide.
        QTest::keyClicks(length, QStringLiteral("50"));
        QTest::keyClick(length, Qt::Key_Return);
        QCOMPARE(f.session.record().formLength(), 100);
        QCOMPARE(f.page.canvas()->width(), 38);
        // Letters are refused.
        length->selectAll();
        // The spin box's validator refuses the letters, so the text stays 100 and Return stores
        // nothing new.
        QTest::keyClicks(length, QStringLiteral("abc"));
        QTest::keyClick(length, Qt::Key_Return);
        QCOMPARE(f.session.record().formLength(), 100);
        // An arrow click stores at once.
        length->stepUp();
        // stepUp() adds one single step, 10, to the shown 100 and stores it without Return.
        QCOMPARE(f.session.record().formLength(), 110);

        // Offsets are read by the save.
        f.panel()->offsetXEdit()->clear();
        // The offset line edits are checked only when saving: a non-number makes save() fail with
        // a prompter message, and −15 then saves and reads back from the params file.
        QTest::keyClicks(f.panel()->offsetXEdit(), QStringLiteral("abc"));
        QVERIFY(!f.designer->save());
        QCOMPARE(f.prompter.messages().last(), QStringLiteral("位置校正应该填写数字!"));
        f.panel()->offsetXEdit()->clear();
        QTest::keyClicks(f.panel()->offsetXEdit(), QStringLiteral("-15"));
        QVERIFY(f.designer->save());
        QCOMPARE(TemplateParams::fromFile(f.session.paramsPath(QStringLiteral("京城快递"))).offsetX(), -15);
        // Saving leaves the automatic printer setting off.
        QVERIFY(!f.autoSetPrinter.isChecked());
    }

    // Recipient check box 1 stands for the postal group and boxes 2 upward for slots 1 upward, so
    // box 4 is slot 3. Boxes past the last field show a numbered placeholder and are disabled.
    // Clicking the box of an element outside the canvas brings the element back.
    void checkBoxesShowTheSlotsAndRescueThem()
    {
        PageFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        QCheckBox* postal = f.panel()->checkBox(SlotGroup::Recipient, 1);
        QCOMPARE(postal->text(), QStringLiteral("邮政编码"));
        QVERIFY(postal->isEnabled());
        QCOMPARE(f.panel()->checkBox(SlotGroup::Recipient, 4)->text(), QStringLiteral("手机"));
        QCOMPARE(f.panel()->checkBox(SlotGroup::Recipient, 5)->text(), QStringLiteral("内容05"));
        QVERIFY(!f.panel()->checkBox(SlotGroup::Recipient, 5)->isEnabled());
        QCOMPARE(f.panel()->checkBox(SlotGroup::Sender, 3)->text(), QStringLiteral("电话"));
        QCOMPARE(f.panel()->checkBox(SlotGroup::Sender, 12)->text(), QStringLiteral("内容12"));
        f.model().setPos({K::RecipientSlot, 3}, QPoint(-50, -50));
        QCheckBox* box = f.panel()->checkBox(SlotGroup::Recipient, 4);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        // Slot 3 at (−50, −50) is outside on both axes, so its y also changes, to 480 / 2 + 20 =
        // 260.
        QCOMPARE(f.model().element({K::RecipientSlot, 3}).pos, QPoint(434, 260)); // round(869 / 2) = 434, halves to even
    }

    void theContentDialogsRebuildTheirGroup()
    {
        PageFixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.page));
        // The runner is called with each content dialog the controller opens; the checks after
        // trigger() test what the controller rebuilt from the stored choices.
        f.designer->setDialogRunner([&](ContentSlotDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("订单打印字段选择"));
            QCOMPARE(dialog.availableList()->count(), 5);
            QCOMPARE(dialog.chosenList()->count(), 3);
            QCOMPARE(dialog.postalList()->item(0)->text(), QStringLiteral("邮政编码"));
            // This move-up click is the one that produces the single prompter message checked
            // after the run.
            dialog.button(QStringLiteral("上移"))->click();
            dialog.chosenList()->setCurrentRow(1);
            dialog.alignmentBox()->setCurrentIndex(2);
            // QComboBox::setCurrentIndex() does not emit activated(), which Qt emits only for a
            // user's choice, so the signal is emitted by hand to make the dialog take alignment
            // index 2 for chosen row 1.
            Q_EMIT dialog.alignmentBox()->activated(2);
            // Selecting everything and moving it up, as the checks below show, leaves no recipient
            // postal digits, turns check box 1 into a disabled placeholder and lists five slots.
            dialog.button(QStringLiteral("全选"))->click();
            dialog.button(QStringLiteral("↑"))->click();
            dialog.show();
            QCoreApplication::processEvents();
            saveScreenshot(dialog, QStringLiteral("recipient-content-dialog.png"));
            dialog.button(QStringLiteral("保存"))->click();
            dialog.button(QStringLiteral("返回"))->click();
        });
        f.defineRecipient.trigger();
        // The prompter records exactly one message, the one from the blocked move-up.
        QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("已经到达最前边！")});
        QCOMPARE(f.session.record().sxrAlign(2), QStringLiteral("右齐"));
        QCOMPARE(f.model().count(K::RecipientSlot), 5);
        QCOMPARE(f.model().count(K::RecipientPostDigit), 0);
        // Capitals are a separate kind and keep their count of 3 through the recipient rebuild.
        QCOMPARE(f.model().count(K::Capital), 3);
        QCOMPARE(f.panel()->checkBox(SlotGroup::Recipient, 6)->text(), QStringLiteral("金额小写"));
        QVERIFY(!f.panel()->checkBox(SlotGroup::Recipient, 1)->isEnabled());
        QCOMPARE(f.panel()->checkBox(SlotGroup::Recipient, 1)->text(), QStringLiteral("内容01"));
        // Slot 2 is now aligned right: it stays where it was and stores its right edge.
        const FormElement& slot2 = f.model().element({K::RecipientSlot, 2});
        // Slot 2's on-screen left stays 300 after the change of alignment.
        QCOMPARE(slot2.pos.x(), 300);
        QCOMPARE(f.session.record().sxrPos(2).x, 300 + slot2.size.width());

        // The sender dialog has no alignment choice. Adding available row 1 gives a third sender
        // slot whose text is checked below, the six sender postal digits remain, and this runner
        // saves without pressing the return button.
        f.designer->setDialogRunner([&](ContentSlotDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("通讯单据用户字段选择"));
            QVERIFY(!dialog.alignmentBox()->isVisible());
            dialog.availableList()->setCurrentRow(1);
            dialog.button(QStringLiteral("添加"))->click();
            dialog.show();
            QCoreApplication::processEvents();
            saveScreenshot(dialog, QStringLiteral("sender-content-dialog.png"));
            dialog.button(QStringLiteral("保存"))->click();
        });
        // The define button's clicked() signal is emitted directly instead of clicking the widget.
        Q_EMIT f.panel()->defineButton(SlotGroup::Sender)->clicked();
        QCOMPARE(f.model().count(K::SenderSlot), 3);
        QCOMPARE(f.model().element({K::SenderSlot, 3}).text, QStringLiteral("电话"));
        QCOMPARE(f.model().count(K::SenderPostDigit), 6);
        saveScreenshot(f.page, QStringLiteral("designer-after-dialogs.png"));
    }

    // The zero-fill action mirrors the record: its checked state comes from the opened template,
    // each trigger flips the record's flag, and a save writes it to the file. Reopening reads the
    // file again, so the later unsaved true gives way to the saved false.
    void postZeroFillIsShownFromTheTemplateAndSetByTheMenu()
    {
        TemplateParams record = sampleRecord(false);
        record.setPostZeroFill(true);
        PageFixture f(record);
        QVERIFY(f.postZeroFill.isEnabled());
        QVERIFY(f.postZeroFill.isChecked());
        f.postZeroFill.trigger();
        QVERIFY(!f.postZeroFill.isChecked());
        QVERIFY(!f.session.record().postZeroFill());
        QVERIFY(f.designer->save());
        QVERIFY(!TemplateParams::fromFile(f.session.paramsPath(QStringLiteral("京城快递"))).postZeroFill());
        f.postZeroFill.trigger();
        QVERIFY(f.session.record().postZeroFill());
        // Opening the template again shows the stored flag.
        f.catalogue.openSelected();
        QVERIFY(!f.postZeroFill.isChecked());
    }

    // Two rows: the scripted prompter answers the unsaved-layout question with yes or with no.
    void reopeningWithUnsavedLayoutOffersTheSave_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes saves, then reopens") << true;
        QTest::newRow("no reopens from the file") << false;
    }
    // A drag through the editor makes the layout unsaved; reopening then asks once, naming the
    // template. Pressing at +2, +2 and dragging to +22, +12 moves the slot by (20, 10). Yes saves
    // first, so the reopened slot keeps that place; no reloads the file's place. Either way the
    // reopened undo stack is clean.
    void reopeningWithUnsavedLayoutOffersTheSave()
    {
        QFETCH(bool, answer);
        PageFixture f;
        const ElementId id{K::SenderSlot, 1};
        const QPoint before = f.model().element(id).pos;
        // Clean: a click reopens without a question.
        f.catalogue.openSelected();
        QVERIFY(f.prompter.shown().isEmpty());
        // Before this drag the layout is clean, so the reopen above asked nothing.
        f.designer->editor().press(id, before + QPoint(2, 2));
        f.designer->editor().dragTo(before + QPoint(22, 12));
        f.designer->editor().release();
        f.prompter.queueConfirm(answer);
        f.catalogue.openSelected();
        QCOMPARE(f.prompter.shown(), QStringList{DesignerController::UnsavedQuestion.arg(QStringLiteral("京城快递"))});
        QCOMPARE(f.model().element(id).pos, answer ? before + QPoint(20, 10) : before);
        QVERIFY(f.designer->editor().undoStack().isClean());
    }

    // Ten rows: each of the dialog's five input widgets paired with both Return and Enter, named
    // for example "chosen Enter".
    void enterInTheContentDialogKeepsItOpenAndThePicks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        for (const char* field : {"available", "chosen", "postal", "spacing", "alignment"}) {
            QTest::newRow(QByteArray(field).append(" Return").constData()) << QString::fromLatin1(field) << int(Qt::Key_Return);
            QTest::newRow(QByteArray(field).append(" Enter").constData()) << QString::fromLatin1(field) << int(Qt::Key_Enter);
        }
    }
    // Return or Enter in any field of a standalone content dialog must neither accept nor close
    // it, though QDialog otherwise sends those keys to its default button. After adding available
    // row 1 the chosen list holds four names, and the spacing becomes 44 when typed, otherwise
    // stays 60.
    void enterInTheContentDialogKeepsItOpenAndThePicks()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        TemplateParams record = sampleRecord(false);
        ScriptedPrompter prompter;
        ContentSlotEditor editor(SlotGroup::Recipient, record, {QStringLiteral("联系人"), QStringLiteral("电话")}, prompter);
        ContentSlotDialog dialog(editor);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.availableList()->setCurrentRow(1);
        dialog.button(QStringLiteral("添加"))->click();
        dialog.chosenList()->setCurrentRow(3);
        const QMap<QString, QWidget*> fields = {{"available", dialog.availableList()}, {"chosen", dialog.chosenList()},
                                                {"postal", dialog.postalList()}, {"spacing", dialog.spacingBox()},
                                                {"alignment", dialog.alignmentBox()}};
        QWidget* target = fields.value(field);
        target->setFocus();
        // For the spacing row a value is typed first, so the key arrives with a pending edit that
        // must be taken without closing the dialog.
        if (field == QStringLiteral("spacing")) {
            dialog.spacingBox()->selectAll();
            QTest::keyClicks(dialog.spacingBox(), QStringLiteral("44"));
        }
        QTest::keyClick(target, Qt::Key(key));
        QCoreApplication::processEvents();
        QVERIFY(dialog.isVisible());
        // result() is still Rejected, the value a QDialog holds until it is accepted.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        const QStringList picked = {QStringLiteral("联系人"), QStringLiteral("地址"), QStringLiteral("手机"), QStringLiteral("电话")};
        QCOMPARE(editor.chosen(), picked);
        QCOMPARE(editor.spacing(), field == QStringLiteral("spacing") ? 44 : 60);
        // The picks are stored as "保存" stores them; Esc then closes.
        dialog.button(QStringLiteral("保存"))->click();
        // The save button writes the four chosen names to the record, the added one as field 4.
        QCOMPARE(record.sxrCount(), 4);
        QCOMPARE(record.sxrField(4), QStringLiteral("电话"));
        // Escape, sent to the same focused widget, still closes the dialog.
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    // The size box and the face list are found as the dialog's first QSpinBox and QComboBox.
    // Return in the size box takes 14 into choice() without closing; Enter in the face list also
    // leaves it open; Escape closes it.
    void enterInTheFontDialogKeepsItOpenAndTheSize()
    {
        FontColorDialog dialog(FontChoice{QStringLiteral("宋体"), 10, false, false, false, QColor(Qt::black)});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* size = dialog.findChild<QSpinBox*>();
        QVERIFY(size);
        // Only faces whose names the record keeps whole are offered.
        const auto* faces = dialog.findChild<QComboBox*>();
        // Every face offered must pass FontSpec::nameFits; the failing face name is printed if one
        // does not.
        QVERIFY(faces->count() > 0);
        for (int i = 0; i < faces->count(); ++i)
            QVERIFY2(FontSpec::nameFits(faces->itemText(i)), qPrintable(faces->itemText(i)));
        size->setFocus();
        size->selectAll();
        QTest::keyClicks(size, QStringLiteral("14"));
        QTest::keyClick(size, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.choice().pointSize, 14);
        QTest::keyClick(dialog.findChild<QComboBox*>(), Qt::Key_Enter);
        QVERIFY(dialog.isVisible());
        QTest::keyClick(size, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }
};

// QTEST_MAIN creates the application object the widget tests need and runs the class's test slots;
// the .moc include supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(TestDesignerView)
#include "test_designer_view.moc"
