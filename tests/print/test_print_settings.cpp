/*
 * Exercises the print-settings dialogs against a template opened in a DesignerFixture. WrapDialog
 * edits wrap margins and gaps through WrapSettings. Typing into a box alone changes nothing; an
 * arrow step commits both boxes' current values to the session record and emits settingsChanged.
 * The file is written only by the save button. PrintSettingsController shows its dialogs through a
 * replaceable dialog runner when its actions fire. Changing the capital count recreates the
 * capital boxes, and a wrap change asks for the record to be bound again.
 */
#include "designer_fixture.h"
#include "print/ui/capital_count_dialog.h"
#include "print/ui/print_settings_controller.h"
#include "print/ui/step_spin_box.h"
#include "print/ui/wrap_dialog.h"
#include "print/wrap_settings.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace zorvex;

namespace {

// Replaces what the user typed into an up-down, without pressing an arrow.
void typeInto(QSpinBox* box, const QString& text)
{
    // Selecting first makes the typed text replace the box's contents instead of being added to
    // them.
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

class TestPrintSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wrapArrowStoresBothValuesTypingNothing()
    {
        DesignerFixture f;
        f.write(QStringLiteral("运单"), sampleRecord());
        f.open(QStringLiteral("运单"));
        const QByteArray saved = f.fileBytes(QStringLiteral("运单"));
        WrapSettings settings(f.session);
        WrapDialog dialog(settings, f.prompter);
        QSignalSpy changed(&dialog, &WrapDialog::settingsChanged);

        dialog.groupList()->setCurrentRow(0);
        // Group 0 has three slots. List rows count from 0 while wrap indexes count from 1, so row
        // 1 (地址) edits sxrWrap(2).
        QCOMPARE(dialog.slotList()->count(), 3);
        QCOMPARE(dialog.slotList()->item(1)->text(), QStringLiteral("地址"));
        dialog.slotList()->setCurrentRow(1);
        QCOMPARE(dialog.marginBox()->value(), 200);
        QCOMPARE(dialog.gapBox()->value(), 10);

        typeInto(dialog.marginBox(), QStringLiteral("500"));
        typeInto(dialog.gapBox(), QStringLiteral("7"));
        // Typed values are not applied yet: the record still holds the original 200 and 10.
        QCOMPARE(f.session.record().sxrWrap(2), (WrapSpec{200, 10}));
        QCOMPARE(changed.count(), 0);

        // One Up step from the typed 500 gives 510 (margin steps by 10), and it takes the typed
        // gap of 7 along with it.
        QTest::keyClick(dialog.marginBox(), Qt::Key_Up);
        QCOMPARE(f.session.record().sxrWrap(2), (WrapSpec{510, 7}));
        QCOMPARE(changed.count(), 1);
        // Only the chosen slot changes; slot 1 keeps its values.
        QCOMPARE(f.session.record().sxrWrap(1), (WrapSpec{200, 10}));
        // In force for the run, but not written until 保存.
        QCOMPARE(f.fileBytes(QStringLiteral("运单")), saved);
        dialog.saveButton()->click();
        QCOMPARE(TemplateParams::fromFile(f.csPath(QStringLiteral("运单"))).sxrWrap(2), (WrapSpec{510, 7}));
    }

    void enterInTheWrapDialogKeepsItOpenAndUnsaved_data()
    {
        QTest::addColumn<QString>("field");
        // One row per focusable field of the dialog.
        for (const char* field : {"groups", "slots", "margin", "gap"})
            QTest::newRow(field) << QString::fromLatin1(field);
    }
    void enterInTheWrapDialogKeepsItOpenAndUnsaved()
    {
        QFETCH(QString, field);
        DesignerFixture f;
        f.write(QStringLiteral("运单"), sampleRecord());
        f.open(QStringLiteral("运单"));
        const QByteArray saved = f.fileBytes(QStringLiteral("运单"));
        WrapSettings settings(f.session);
        WrapDialog dialog(settings, f.prompter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.groupList()->setCurrentRow(0);
        dialog.slotList()->setCurrentRow(1);
        // One step to 210 before Enter is pressed, so a save triggered by Enter would show up as a
        // change in the file.
        QTest::keyClick(dialog.marginBox(), Qt::Key_Up);
        const QMap<QString, QWidget*> fields = {{"groups", dialog.groupList()}, {"slots", dialog.slotList()},
                                                {"margin", dialog.marginBox()}, {"gap", dialog.gapBox()}};
        QWidget* target = fields.value(field);
        target->setFocus();
        // Both the main Return key and the keypad Enter are tried.
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        QCoreApplication::processEvents();
        // Enter neither closes the dialog nor presses 保存: the step stays in force, unwritten.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.slotList()->currentRow(), 1);
        QCOMPARE(f.session.record().sxrWrap(2), (WrapSpec{210, 10}));
        QCOMPARE(f.fileBytes(QStringLiteral("运单")), saved);
        // Escape still closes the dialog.
        QTest::keyClick(target, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }

    void wrapSenderSlotsAndNoSlotChosen()
    {
        DesignerFixture f;
        f.write(QStringLiteral("运单"), sampleRecord());
        f.open(QStringLiteral("运单"));
        WrapSettings settings(f.session);
        WrapDialog dialog(settings, f.prompter);
        QSignalSpy changed(&dialog, &WrapDialog::settingsChanged);
        // Group 1 holds the sender slots (two of them), whose wraps are read with fxrWrap.
        dialog.groupList()->setCurrentRow(1);
        QCOMPARE(dialog.slotList()->count(), 2);
        QCOMPARE(dialog.slotList()->item(0)->text(), QStringLiteral("发货人"));

        // With no slot chosen, an arrow step changes nothing and emits no signal.
        QTest::keyClick(dialog.gapBox(), Qt::Key_Up);
        QCOMPARE(changed.count(), 0);

        dialog.slotList()->setCurrentRow(1);
        QTest::keyClick(dialog.gapBox(), Qt::Key_Up);
        // The sender's slot 2 moves to gap 1, while the recipient's slot 2 keeps its own values.
        QCOMPARE(f.session.record().fxrWrap(2), (WrapSpec{200, 1}));
        QCOMPARE(f.session.record().sxrWrap(2), (WrapSpec{200, 10}));
    }

    void wrapSaveWithoutTemplateSaysSo()
    {
        DesignerFixture f;
        WrapSettings settings(f.session);
        WrapDialog dialog(settings, f.prompter);
        // With no template open, save only shows the message and writes nothing.
        dialog.saveButton()->click();
        QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("还没有打开任何单据，参数没有保存。")});
    }

    void capitalCountRecreatesTheBoxes()
    {
        DesignerFixture f;
        f.write(QStringLiteral("运单"), sampleRecord());
        f.open(QStringLiteral("运单"));
        f.drag(ElementKind::Capital, 1, QPoint(12, 0));
        // The drag is the only entry on the undo stack.
        QCOMPARE(f.editor.undoStack().count(), 1);
        QAction autoWrap;
        QAction capitalDigits;
        autoWrap.setEnabled(false);
        capitalDigits.setEnabled(false);
        // The actions list pairs autoWrap with capitalDigits; a null entry, as in
        // wrapChangeAsksForABinding, leaves that action out.
        PrintSettingsController controller(f.editor, f.prompter, {&autoWrap, &capitalDigits}, nullptr);
        QVERIFY(autoWrap.isEnabled() && capitalDigits.isEnabled());

        // The runner replaces showing the dialog, so these checks run while the dialog is up.
        controller.setDialogRunner([&](QDialog& dialog) {
            auto& count = dynamic_cast<CapitalCountDialog&>(dialog);
            QCOMPARE(count.windowTitle(), QStringLiteral("金额大写字数"));
            QCOMPARE(count.countBox()->value(), 3);
            // While the dialog is up, the form holds no capital boxes.
            QCOMPARE(f.editor.model().count(ElementKind::Capital), 0);
            typeInto(count.countBox(), QStringLiteral("7"));
            QCOMPARE(f.session.record().capitalCount(), 3);
            // Typing 7 left the count at 3; one Up step from the typed 7 applies 8.
            QTest::keyClick(count.countBox(), Qt::Key_Up);
            QCOMPARE(f.session.record().capitalCount(), 8);
        });
        capitalDigits.trigger();
        // Eight boxes come back after the dialog. Box 1 sits at its recreated position, and the
        // undo stack, which held the drag, is emptied.
        QCOMPARE(f.editor.model().count(ElementKind::Capital), 8);
        QCOMPARE(f.element(ElementKind::Capital, 1).pos, QPoint(312, 230));
        QCOMPARE(f.editor.undoStack().count(), 0);
    }

    void wrapChangeAsksForABinding()
    {
        DesignerFixture f;
        f.write(QStringLiteral("运单"), sampleRecord());
        f.open(QStringLiteral("运单"));
        QAction autoWrap;
        PrintSettingsController controller(f.editor, f.prompter, {&autoWrap, nullptr}, nullptr);
        QSignalSpy rebind(&controller, &PrintSettingsController::rebindRequested);
        controller.setDialogRunner([](QDialog& dialog) {
            auto& wrap = dynamic_cast<WrapDialog&>(dialog);
            QCOMPARE(wrap.windowTitle(), QStringLiteral("设置自动折行内容"));
            wrap.groupList()->setCurrentRow(0);
            wrap.slotList()->setCurrentRow(0);
            // One Down step moves slot row 0, that is sxrWrap(1), from 200 to 190. The test then
            // expects exactly one rebind request.
            QTest::keyClick(wrap.marginBox(), Qt::Key_Down);
        });
        autoWrap.trigger();
        QCOMPARE(rebind.count(), 1);
        QCOMPARE(f.session.record().sxrWrap(1), (WrapSpec{190, 10}));
    }
};

QTEST_MAIN(TestPrintSettings)
#include "test_print_settings.moc"
