/*
 * Model-level tests for FormEditor, run without widgets through a DesignerFixture that writes
 * template records and pictures to disk, opens them, and offers drag helpers and file readers.
 * Each test checks up to three layers: element positions and fonts in the form model, the
 * in-memory template record (some edits reach it at once, others only at saveTemplate()), and the
 * bytes of the file, which several tests compare before and after a save to show that fields the
 * edit did not touch come out unchanged. Undo checks go through the editor's undo stack, where a
 * whole drag, a rescue or a setting change counts as one entry. Readouts convert canvas pixels to
 * millimetres at 3.78 pixels per millimetre for the sample templates.
 */
#include "designer/content_slot_editor.h"
#include "designer/font_chooser.h"
#include "form/form_layout.h"
#include "designer_fixture.h"

#include <QSignalSpy>
#include <QtTest>

using namespace zorvex;
using K = ElementKind;

// Each private slot is a QTest case; slots with a _data companion run once per row.
class TestFormEditor : public QObject {
    Q_OBJECT

    static void openSample(DesignerFixture& f, const QString& name = QStringLiteral("京城快递"),
                           const TemplateParams& record = sampleRecord())
    {
        // Both the record and its picture are written before opening; a template opened without a
        // picture gets a different canvas scale, as fontChoiceForCapitalsAndPostalGroups shows.
        f.write(name, record);
        QVERIFY(f.writePicture(name));
        f.open(name);
    }

private Q_SLOTS:
    // Pressing at (105, 52) on slot 1, which sits at (100, 50), keeps a grab offset of (5, 2) and
    // reports the corner: 100 / 3.78 = 26.46 mm and 50 / 3.78 = 13.23 mm. Dragging to (205, 91)
    // puts the corner at (200, 89); after release(), dragTo() moves nothing.
    void aDragFollowsThePointerAndShowsTheReadout()
    {
        DesignerFixture f;
        openSample(f);
        QSignalSpy status(&f.editor, &FormEditor::statusMessage);
        // Grabbed 5 px right of its left edge, the label stays 5 px left of the pointer.
        f.editor.press({K::RecipientSlot, 1}, QPoint(105, 52));
        QCOMPARE(status.last().at(0).toString(), QStringLiteral("当前位置（  26.46mm, 13.23mm  ）"));
        f.editor.dragTo(QPoint(205, 91));
        QCOMPARE(f.element(K::RecipientSlot, 1).pos, QPoint(200, 89));
        QCOMPARE(status.last().at(0).toString(), FormLayout::positionReadout(QPoint(200, 89), CanvasScale{3.78}));
        // The second line follows at top + height + the slot's wrap gap (10).
        QCOMPARE(f.element(K::RecipientSecondLine, 1).pos,
                 QPoint(200, 89 + f.element(K::RecipientSlot, 1).size.height() + 10));
        f.editor.release();
        f.editor.dragTo(QPoint(400, 400));
        QCOMPARE(f.element(K::RecipientSlot, 1).pos, QPoint(200, 89));
    }

    // The first drag is given extra arguments, a grab point and 5; it and the one-pixel second
    // drag each add exactly one undo entry. Capital 2 goes from (330, 230) by (40, −30) to (370,
    // 200), then by (1, 1) to (371, 201); two undos return it to the start and one redo reapplies
    // only the first drag. The record follows each step.
    void aWholeDragIsOneUndoStep()
    {
        DesignerFixture f;
        openSample(f);
        f.drag(K::Capital, 2, QPoint(40, -30), QPoint(2, 2), 5);
        f.drag(K::Capital, 2, QPoint(1, 1));
        QCOMPARE(f.editor.undoStack().count(), 2);
        QCOMPARE(f.element(K::Capital, 2).pos, QPoint(371, 201));
        // Capitals are stored while they move.
        QCOMPARE(f.editor.record().capitalPos(2), (SlotPos{371, 201}));
        f.editor.undoStack().undo();
        f.editor.undoStack().undo();
        QCOMPARE(f.element(K::Capital, 2).pos, QPoint(330, 230));
        QCOMPARE(f.editor.record().capitalPos(2), (SlotPos{330, 230}));
        f.editor.undoStack().redo();
        QCOMPARE(f.element(K::Capital, 2).pos, QPoint(370, 200));
        QCOMPARE(f.editor.record().capitalPos(2), (SlotPos{370, 200}));
    }

    // Dragging any one digit, here the third, moves all six by the same (10, 30), and every box
    // mark stays at its digit minus (4, 3). The readout gives the first digit's place, (400, 20)
    // moved to (410, 50), not the dragged digit's; undo puts the marks back as well.
    void aPostalDigitMovesItsGroupAndTheBoxMarks()
    {
        DesignerFixture f;
        openSample(f);
        QSignalSpy status(&f.editor, &FormEditor::statusMessage);
        const QPoint sixth = f.element(K::RecipientPostDigit, 6).pos;
        f.drag(K::RecipientPostDigit, 3, QPoint(10, 30));
        QCOMPARE(f.element(K::RecipientPostDigit, 1).pos, QPoint(410, 50));
        QCOMPARE(f.element(K::RecipientPostDigit, 6).pos, sixth + QPoint(10, 30));
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(f.element(K::BoxMark, i).pos, f.element(K::RecipientPostDigit, i).pos + QPoint(-4, -3));
        QCOMPARE(status.last().at(0).toString(), FormLayout::positionReadout(QPoint(410, 50), CanvasScale{3.78}));
        // Not stored until the save.
        QCOMPARE(f.editor.record().sxrPost().x, 400);
        f.editor.undoStack().undo();
        QCOMPARE(f.element(K::BoxMark, 6).pos, sixth + QPoint(-4, -3));
    }

    // Cells are counted from the right: cell 9 is leftmost at the box x, and cell n sits (9 − n)
    // spacings to its right, so with x 100 and 19 px, cell 8 is at 119 and cell 1 at 252. Dragging
    // the made-visible cell 5 moves all nine and writes the new corner (80, 255) to the record at
    // once. A spacing of 100 is 10 mm, round(37.8) = 38 px. The first undo reverses the spacing,
    // the second the drag.
    void amountCellsMoveTogetherAndAreStoredAtOnce()
    {
        DesignerFixture f;
        openSample(f, QStringLiteral("邮局汇款单"));
        QVERIFY(f.editor.isAmountSpacingEnabled());
        // 5 mm at 3.78: round(18.9) = 19 px between cells; hknumber9 is the leftmost.
        QCOMPARE(f.element(K::AmountCell, 8).pos.x(), 119);
        QCOMPARE(f.element(K::AmountCell, 1).pos.x(), 100 + 8 * 19);
        f.editor.model().setVisible({K::AmountCell, 5}, true);
        f.drag(K::AmountCell, 5, QPoint(-20, 15));
        QCOMPARE(f.element(K::AmountCell, 9).pos, QPoint(80, 255));
        QCOMPARE(f.editor.record().amountBoxX(), 80);
        QCOMPARE(f.editor.record().amountBoxY(), 255);
        f.editor.changeSetting(EditorSetting::AmountBoxSpacing, 100);
        QCOMPARE(f.editor.record().amountBoxSpacing(), 100);
        QCOMPARE(f.element(K::AmountCell, 1).pos.x(), 80 + 8 * 38);
        f.editor.undoStack().undo();
        QCOMPARE(f.element(K::AmountCell, 1).pos.x(), 80 + 8 * 19);
        f.editor.undoStack().undo();
        QCOMPARE(f.editor.record().amountBoxX(), 100);
        QCOMPARE(f.editor.record().amountBoxY(), 240);

        // Other templates do not lay the cells out and their spacing control is off.
        DesignerFixture plain;
        openSample(plain);
        QVERIFY(!plain.editor.isAmountSpacingEnabled());
        QCOMPARE(plain.element(K::AmountCell, 1).pos.x(), 100);
        plain.editor.changeSetting(EditorSetting::AmountBoxSpacing, 100);
        QCOMPARE(plain.editor.record().amountBoxSpacing(), 50);
    }

    // The recipient postal group is stored at (30, 900), below the 480-pixel canvas, so rescue box
    // 1 has something to bring back; recipient box n rescues slot n − 1 because box 1 is the
    // postal group.
    void checkBoxesRescueLostElements()
    {
        DesignerFixture f;
        TemplateParams r = sampleRecord();
        r.setSxrPost(PostGroup{30, 900, QStringLiteral("邮政编码"), r.sxrPost().font});
        openSample(f, QStringLiteral("京城快递"), r);
        const QSize canvas = f.editor.model().canvasSize(); // 869 × 480
        // A slot dragged to a negative top comes back at round(H / 2 + 20), its left unchanged.
        f.drag(K::RecipientSlot, 1, QPoint(0, -200));
        QCOMPARE(f.element(K::RecipientSlot, 1).pos.y(), -150);
        f.editor.rescue(SlotGroup::Recipient, 2);
        QCOMPARE(f.element(K::RecipientSlot, 1).pos, QPoint(100, 260));
        QCOMPARE(f.element(K::RecipientSecondLine, 1).pos.y(), 260 + f.element(K::RecipientSlot, 1).size.height() + 10);
        // The postal group from below the canvas: all six digits and marks on one line.
        f.editor.rescue(SlotGroup::Recipient, 1);
        for (int i = 1; i <= 6; ++i) {
            // Digits are placed from x 30 through postDigitOffset with a spacing of 60; the marks
            // sit 3 pixels higher, at 480 / 2 + 17 = 257.
            QCOMPARE(f.element(K::RecipientPostDigit, i).pos,
                     QPoint(30 + FormLayout::postDigitOffset(i - 1, 60, CanvasScale{3.78}), canvas.height() / 2 + 20));
            QCOMPARE(f.element(K::BoxMark, i).pos.y(), canvas.height() / 2 + 17);
        }
        // Check box 03 also shows where slot 2 is, followed by its text.
        QSignalSpy status(&f.editor, &FormEditor::statusMessage);
        // Slot 2 is inside the canvas, so box 3 gives a readout of its place (300, 80) followed by
        // its text.
        f.editor.rescue(SlotGroup::Recipient, 3);
        QCOMPARE(status.last().at(0).toString(),
                 FormLayout::positionReadout(QPoint(300, 80), CanvasScale{3.78}) + QStringLiteral("地址"));
        // The sender group: 01 the postal digits, 02.. the slots.
        f.drag(K::SenderSlot, 2, QPoint(2000, 0));
        f.editor.rescue(SlotGroup::Sender, 3);
        QCOMPARE(f.element(K::SenderSlot, 2).pos, QPoint(434, 225));
        // Rescues change only the canvas.
        QCOMPARE(f.editor.record().sxrPos(1), (SlotPos{100, 50}));
    }

    // With twenty recipient slots, slot 20 is stored at (10, 200) and pushed to x −490; the sender
    // postal group goes 900 px down, the icon 1000 px right, and capital 3 is stored at (−100,
    // 5000). rescueAll() keeps any axis that is still inside (slot 20's y 200, the icon's y 10)
    // and sets an outside x to 434 and an outside y to 260. Slot 5, already inside, is untouched,
    // and one undo reverses the whole rescue, the capital's stored place included.
    void everythingOutsideCanBeBroughtBack()
    {
        DesignerFixture f;
        TemplateParams r = sampleRecord();
        r.setSxrCount(20);
        for (int n = 4; n <= 20; ++n) {
            r.setSxrField(n, QStringLiteral("字段%1").arg(n));
            r.setSxrPos(n, {10, 10 * n});
            r.setSxrFont(n, r.sxrFont(1));
        }
        r.setCapitalPos(3, {-100, 5000});
        openSample(f, QStringLiteral("京城快递"), r);
        f.drag(K::RecipientSlot, 20, QPoint(-500, 0));
        f.drag(K::SenderPostDigit, 2, QPoint(0, 900));
        f.drag(K::Icon, 1, QPoint(1000, 0));
        const QPoint inside = f.element(K::RecipientSlot, 5).pos;
        f.editor.rescueAll();
        QCOMPARE(f.element(K::RecipientSlot, 20).pos, QPoint(434, 200));
        QCOMPARE(f.element(K::Capital, 3).pos, QPoint(434, 260));
        QCOMPARE(f.editor.record().capitalPos(3), (SlotPos{434, 260})); // capitals are stored as they move
        QCOMPARE(f.element(K::SenderPostDigit, 1).pos, QPoint(300, 260));
        // The sixth sender digit stays 76 px right of the first, so the group keeps its own
        // spacing when rescued.
        QCOMPARE(f.element(K::SenderPostDigit, 6).pos, QPoint(376, 260));
        QCOMPARE(f.element(K::Icon, 1).pos, QPoint(434, 10));
        QCOMPARE(f.element(K::RecipientSlot, 5).pos, inside);
        // One step.
        f.editor.undoStack().undo();
        QCOMPARE(f.element(K::Capital, 3).pos, QPoint(-100, 5000));
        QCOMPARE(f.editor.record().capitalPos(3), (SlotPos{-100, 5000}));
        QCOMPARE(f.element(K::RecipientSlot, 20).pos.x(), -490);
    }

    // With slot 2 right-aligned, its stored x of 300 anchors the right edge: placeAtAnchor()
    // places the label so that rect().right() + 1, the first pixel past it, is 300, whatever the
    // width of the longer text.
    void bindingCanRightAlignSlot2ToItsAnchor()
    {
        DesignerFixture f;
        TemplateParams r = sampleRecord();
        r.setSxrAlign(2, QStringLiteral("右齐"));
        openSample(f, QStringLiteral("京城快递"), r);
        FormModel& m = f.editor.model();
        m.setText({K::RecipientSlot, 2}, QStringLiteral("北京市朝阳区建国路88号"));
        m.placeAtAnchor({K::RecipientSlot, 2});
        QCOMPARE(f.element(K::RecipientSlot, 2).rect().right() + 1, 300);
        // Slot 1 has no anchor, so the call leaves it at (100, 50).
        m.placeAtAnchor({K::RecipientSlot, 1}); // not anchored: stays
        QCOMPARE(f.element(K::RecipientSlot, 1).pos, QPoint(100, 50));
    }

    // choose() performs the content dialog's steps without a UI: beginContentDialog, a
    // ContentSlotEditor on the session record with chosen entry 1 selected and given the
    // alignment, store(), endContentDialog. Right alignment keeps the label's left and stores left
    // + width as x, the same value as rightAnchor; centre stores the left again and drops the
    // anchor.
    void changingSlot2AlignmentKeepsItsPlace()
    {
        DesignerFixture f;
        openSample(f);
        const QPoint before = f.element(K::RecipientSlot, 2).pos;
        const auto choose = [&](const QString& alignment) {
            f.editor.beginContentDialog(SlotGroup::Recipient);
            ContentSlotEditor dialog(SlotGroup::Recipient, f.session.record(), {}, f.prompter);
            dialog.selectChosen(1);
            dialog.chooseAlignment(alignment);
            dialog.store();
            f.editor.endContentDialog(SlotGroup::Recipient);
        };
        choose(QStringLiteral("右齐"));
        const FormElement& right = f.element(K::RecipientSlot, 2);
        QCOMPARE(right.pos, before);
        QCOMPARE(f.session.record().sxrPos(2).x, before.x() + right.size.width());
        QCOMPARE(right.rightAnchor, std::optional<int>(before.x() + right.size.width()));
        choose(QStringLiteral("居中"));
        QCOMPARE(f.element(K::RecipientSlot, 2).pos, before);
        QCOMPARE(f.session.record().sxrPos(2).x, before.x());
        QVERIFY(!f.element(K::RecipientSlot, 2).rightAnchor);
    }

    // Stored right edges for a right-aligned slot 2: at 0, inside the label's width, and past it.
    void rightAlignedSlot2NearTheLeftEdgeSavesUnchanged_data()
    {
        QTest::addColumn<int>("storedX");
        QTest::newRow("at the edge") << 0;
        QTest::newRow("inside its width") << 7;
        QTest::newRow("past its width") << 120;
    }
    // The shown left is the stored right edge minus the width, clamped at 0, so for 0 and 7 the
    // clamp hides the stored value; the save must not rebuild x from the shown place, and the file
    // must come out byte for byte the same in all three rows.
    void rightAlignedSlot2NearTheLeftEdgeSavesUnchanged()
    {
        QFETCH(int, storedX);
        DesignerFixture f;
        TemplateParams r = sampleRecord();
        r.setSxrAlign(2, QStringLiteral("右齐"));
        r.setSxrPos(2, {storedX, 80});
        openSample(f, QStringLiteral("京城快递"), r);
        const QByteArray onDisk = f.fileBytes(QStringLiteral("京城快递"));
        QCOMPARE(f.element(K::RecipientSlot, 2).pos.x(), std::max(0, storedX - f.element(K::RecipientSlot, 2).size.width()));
        QVERIFY(f.editor.saveTemplate());
        COMPARE_RECORD(f.fileBytes(QStringLiteral("京城快递")), onDisk);
    }

    // A record with 57 sender entries shows only 50 sender slots. After sender slot 1 moves from
    // (50, 200) to (55, 205) and the template is saved, the count stays 57, the ten off-canvas
    // capitals keep their places, and three byte ranges of the saved record must equal the file
    // from before the save.
    void senderSlotsStopAtFiftyAndLeaveTheCapitals()
    {
        DesignerFixture f;
        TemplateParams r = sampleRecord();
        r.setFxrCount(57);
        for (int k = 1; k <= 10; ++k)
            r.setCapitalPos(k, {-5 - k, 900 + k}); // off the canvas, where a sender label would be pulled in
        // Reading the file before opening gives the reference bytes for the ranges compared at the
        // end.
        openSample(f, QStringLiteral("京城快递"), r);
        const QByteArray onDisk = f.fileBytes(QStringLiteral("京城快递"));
        QCOMPARE(f.editor.model().count(K::SenderSlot), 50);
        f.drag(K::SenderSlot, 1, QPoint(5, 5));
        QVERIFY(f.editor.saveTemplate());
        const TemplateParams saved = TemplateParams::fromFile(f.csPath(QStringLiteral("京城快递")));
        QCOMPARE(saved.fxrCount(), 57);
        for (int k = 1; k <= 10; ++k)
            QCOMPARE(saved.capitalPos(k), (SlotPos{-5 - k, 900 + k}));
        QCOMPARE(saved.fxrPos(1), (SlotPos{55, 205}));
        // The capital entries (places, field texts, fonts) keep every byte.
        QCOMPARE(saved.bytes().mid(2344 + 8 * 50, 80), onDisk.mid(2344 + 8 * 50, 80));
        QCOMPARE(saved.bytes().mid(2824 + 31 * 50, 310), onDisk.mid(2824 + 31 * 50, 310));
        QCOMPARE(saved.bytes().mid(7328 + 44 * 50, 440), onDisk.mid(7328 + 44 * 50, 440));
    }

    // Rows straddle a 20-byte face field: 20 Latin letters are taken and 21 refused; 10 Chinese
    // characters are taken and 11 refused, so each of those counts two bytes.
    void aFaceNameLongerThanTheRecordKeepsIsRefused_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("taken");
        QTest::newRow("20 bytes") << QStringLiteral("Noto Sans Mono CJK S") << true;
        QTest::newRow("21 bytes") << QStringLiteral("Noto Sans Mono CJK SC") << false;
        QTest::newRow("10 Chinese characters") << QStringLiteral("方正小标宋简体字体库") << true;
        QTest::newRow("11 Chinese characters") << QStringLiteral("方正小标宋简体字体字库") << false;
    }
    // A refused face shows FaceTooLongMessage with the name, leaves every record byte as before
    // and adds no undo entry; a taken face becomes slot 1's face with no message.
    void aFaceNameLongerThanTheRecordKeepsIsRefused()
    {
        QFETCH(QString, family);
        QFETCH(bool, taken);
        DesignerFixture f;
        openSample(f);
        const QByteArray before = f.session.record().bytes();
        ScriptedFontChooser fonts;
        fonts.queue(FontChoice{family, 11, false, false, false, QColor(Qt::black)});
        QCOMPARE(f.editor.chooseFont({K::RecipientSlot, 1}, fonts), taken);
        if (taken) {
            QCOMPARE(f.session.record().sxrFont(1).name, family);
            QVERIFY(f.prompter.messages().isEmpty());
        } else {
            QCOMPARE(f.prompter.messages(), QStringList{FormEditor::FaceTooLongMessage.arg(family)});
            COMPARE_RECORD(f.session.record().bytes(), before);
            QCOMPARE(f.editor.undoStack().count(), 0);
        }
    }

    // A press and release leave a non-empty readout; opening a template again must emit an empty
    // statusMessage to clear it.
    void openingATemplateClearsThePositionReadout()
    {
        DesignerFixture f;
        openSample(f);
        QSignalSpy status(&f.editor, &FormEditor::statusMessage);
        f.editor.press({K::RecipientSlot, 1}, f.element(K::RecipientSlot, 1).pos + QPoint(2, 2));
        f.editor.release();
        QVERIFY(!status.last().at(0).toString().isEmpty());
        f.open(QStringLiteral("京城快递"));
        QCOMPARE(status.last().at(0).toString(), QString());
    }

    // With sender spacing 20 the sixth digit is 38 px right of the first; 40 doubles it to 76.
    // changeSetting() clamps to each control's range: 5000 becomes the sender maximum of 100, and
    // 3 becomes the recipient minimum of 10, with each recipient box mark kept 4 px left of its
    // digit.
    void spacingArrowsMoveTheDigits()
    {
        DesignerFixture f;
        TemplateParams r = sampleRecord();
        r.setFxrPostSpacing(20);
        openSample(f, QStringLiteral("京城快递"), r);
        const int first = f.element(K::SenderPostDigit, 1).pos.x();
        QCOMPARE(f.element(K::SenderPostDigit, 6).pos.x(), first + 38);
        f.editor.changeSetting(EditorSetting::FxrPostSpacing, 40);
        QCOMPARE(f.element(K::SenderPostDigit, 6).pos.x(), first + 76);
        QCOMPARE(f.editor.record().fxrPostSpacing(), 40);
        // Values are pulled into the control's range: the sender's is 0..100.
        f.editor.changeSetting(EditorSetting::FxrPostSpacing, 5000);
        QCOMPARE(f.editor.record().fxrPostSpacing(), 100);
        f.editor.changeSetting(EditorSetting::SxrPostSpacing, 3);
        QCOMPARE(f.editor.record().sxrPostSpacing(), 10);
        QCOMPARE(f.element(K::BoxMark, 2).pos.x(), f.element(K::RecipientPostDigit, 2).pos.x() - 4);
    }

    // Out-of-range stored values are shown pulled into range (10, 100, 10), and the canvas width
    // comes from the shown length, 10 mm giving 38 px, yet the save writes the record's own 0, 50
    // and 0 back.
    void showingAValueNeverStoresIt()
    {
        DesignerFixture f;
        TemplateParams r = sampleRecord();
        r.setSxrPostSpacing(0);
        r.setFormLength(50);
        r.setAmountBoxSpacing(0);
        openSample(f, QStringLiteral("京城快递"), r);
        QCOMPARE(f.editor.shownValue(EditorSetting::SxrPostSpacing), 10);
        QCOMPARE(f.editor.shownValue(EditorSetting::FormLength), 100);
        QCOMPARE(f.editor.shownValue(EditorSetting::AmountBoxSpacing), 10);
        QCOMPARE(f.editor.model().canvasSize().width(), 38);
        QVERIFY(f.editor.saveTemplate());
        const TemplateParams saved = TemplateParams::fromFile(f.csPath(QStringLiteral("京城快递")));
        QCOMPARE(saved.sxrPostSpacing(), 0);
        QCOMPARE(saved.formLength(), 50);
        QCOMPARE(saved.amountBoxSpacing(), 0);
    }

    // A length of 1005 is 100.5 mm; the model, the session and canvasSizeChanged all receive 380 ×
    // 480 while labels keep their pixel places. A height of 20000 is pulled to the maximum of
    // 9999. Each change is one undo entry, so two undos restore 2300 and 869 × 480.
    void formSizeResizesTheCanvasOnly()
    {
        DesignerFixture f;
        openSample(f);
        QSignalSpy resized(&f.editor, &FormEditor::canvasSizeChanged);
        const QPoint label = f.element(K::RecipientSlot, 1).pos;
        f.editor.changeSetting(EditorSetting::FormLength, 1005);
        QCOMPARE(f.editor.record().formLength(), 1005);
        QCOMPARE(f.editor.model().canvasSize(), QSize(380, 480)); // round(100.5 × 3.78) = 380
        QCOMPARE(f.session.canvasSize(), QSize(380, 480));
        QCOMPARE(resized.last().at(0).toSize(), QSize(380, 480));
        QCOMPARE(f.element(K::RecipientSlot, 1).pos, label);
        f.editor.changeSetting(EditorSetting::FormHeight, 20000);
        QCOMPARE(f.editor.record().formHeight(), 9999);
        f.editor.undoStack().undo();
        f.editor.undoStack().undo();
        QCOMPARE(f.editor.model().canvasSize(), QSize(869, 480));
        QCOMPARE(f.editor.record().formLength(), 2300);
    }

    // The chooser opens with the slot's printed size 10 and its record colour (30, 20, 30). A pick
    // writes face and size to the record at once and updates the slot and its second line on the
    // canvas; bold appears only on the canvas.
    void fontChoiceStoresFaceAndSizeAndColourAtSave()
    {
        DesignerFixture f;
        openSample(f);
        ScriptedFontChooser fonts;
        fonts.queue(FontChoice{QStringLiteral("黑体"), 12, true, false, false, QColor(0, 128, 0)});
        QVERIFY(f.editor.chooseFont({K::RecipientSlot, 3}, fonts));
        // The dialog started from the label's font with the printed size.
        QCOMPARE(fonts.shown().first().pointSize, 10);
        QCOMPARE(fonts.shown().first().color, QColor(30, 20, 30));
        QCOMPARE(f.editor.record().sxrFont(3).name, QStringLiteral("黑体"));
        QCOMPARE(f.editor.record().sxrFont(3).size, 12);
        QCOMPARE(f.element(K::RecipientSlot, 3).font.pointSize, 12);
        QVERIFY(f.element(K::RecipientSlot, 3).font.bold);
        QCOMPARE(f.element(K::RecipientSecondLine, 3).font.pointSize, 12);
        // The colour reaches the record at the save; the bold style never does.
        QCOMPARE(f.editor.record().sxrFont(3).green, 20);
        QVERIFY(f.editor.saveTemplate());
        f.open(QStringLiteral("京城快递"));
        QCOMPARE(f.element(K::RecipientSlot, 3).font.color, QColor(0, 128, 0));
        QVERIFY(!f.element(K::RecipientSlot, 3).font.bold);
        QCOMPARE(f.element(K::RecipientSlot, 3).font.family, QStringLiteral("黑体"));
        // Cancelled: nothing changes.
        QVERIFY(!f.editor.chooseFont({K::RecipientSlot, 1}, fonts));
        QCOMPARE(f.editor.undoStack().count(), 0);
    }

    // Template t has no picture, so its canvas scale is 2.0 and a shown size is the printed size ×
    // 2 / 3.78: capitals 20 → round(10.58) = 11, sender digits 16 → round(8.47) = 8, and after
    // undo 12 → round(6.35) = 6. One pick on capital 2 changes all three capitals, and one on
    // digit 4 the whole sender group, whose printed size 12 the chooser opened with.
    void fontChoiceForCapitalsAndPostalGroups()
    {
        DesignerFixture f;
        TemplateParams r = sampleRecord();
        f.write(QStringLiteral("t"), r);
        f.open(QStringLiteral("t")); // plain canvas, 2.0
        ScriptedFontChooser fonts;
        fonts.queue(FontChoice{QStringLiteral("黑体"), 20, false, false, false, Qt::black});
        QVERIFY(f.editor.chooseFont({K::Capital, 2}, fonts));
        for (int k = 1; k <= 3; ++k) {
            QCOMPARE(f.element(K::Capital, k).font.pointSize, 11); // round(20 × 2 / 3.78)
            QCOMPARE(f.editor.record().capitalFont(k).size, 20);
            QCOMPARE(f.editor.record().capitalFont(k).name, QStringLiteral("黑体"));
        }
        fonts.queue(FontChoice{QStringLiteral("宋体"), 16, false, false, false, Qt::red});
        QVERIFY(f.editor.chooseFont({K::SenderPostDigit, 4}, fonts));
        QCOMPARE(fonts.shown().last().pointSize, 12); // the group's printed size
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(f.element(K::SenderPostDigit, i).font.pointSize, 8);
        QCOMPARE(f.editor.record().fxrPost().font.size, 16);
        // Second lines have no font choice.
        QVERIFY(!f.editor.chooseFont({K::RecipientSecondLine, 1}, fonts));
        f.editor.undoStack().undo();
        QCOMPARE(f.editor.record().fxrPost().font.size, 12);
        QCOMPARE(f.element(K::SenderPostDigit, 6).font.pointSize, 6);
    }

    // Opening a record with feed direction 1 must not set autoSetPrinter, the signal reports
    // false, and the save rewrites the file byte for byte. Only chooseDirection(), the user's
    // pick, sets both the direction and the flag and reports true.
    void showingTheRecordsDirectionNeverChoosesIt()
    {
        DesignerFixture f;
        TemplateParams horizontal = sampleRecord();
        TemplateParams vertical = sampleRecord();
        vertical.setFeedDirection(1);
        f.write(QStringLiteral("横"), horizontal);
        f.write(QStringLiteral("竖"), vertical);
        QSignalSpy shown(&f.editor, &FormEditor::autoSetPrinterShown);
        f.open(QStringLiteral("横"));
        f.open(QStringLiteral("竖"));
        QVERIFY(!f.editor.record().autoSetPrinter());
        QCOMPARE(shown.last().at(0).toBool(), false);
        QVERIFY(f.editor.saveTemplate());
        COMPARE_RECORD(f.fileBytes(QStringLiteral("竖")), vertical.bytes());
        // The user's choice (the print dialog's radios) does set it.
        f.editor.chooseDirection(0);
        QCOMPARE(f.editor.record().feedDirection(), 0);
        QVERIFY(f.editor.record().autoSetPrinter());
        QCOMPARE(shown.last().at(0).toBool(), true);
    }

    // Unsaved edits are made first: moves of recipient slot 1, capital 1 and sender slot 1, and a
    // colour on recipient slot 2. beginContentDialog removes the recipient slots and the capitals
    // from the model and makes box 01 a disabled placeholder; endContentDialog rebuilds them with
    // the edits kept: (100, 50) + (20, 20) = (120, 70) and (300, 230) − (10, 0) = (290, 230).
    void aContentDialogKeepsTheGroupsUnsavedMoves()
    {
        DesignerFixture f;
        openSample(f);
        const QByteArray onDisk = f.fileBytes(QStringLiteral("京城快递"));
        f.drag(K::RecipientSlot, 1, QPoint(20, 20));
        f.drag(K::Capital, 1, QPoint(-10, 0));
        f.drag(K::SenderSlot, 1, QPoint(5, 5));
        ScriptedFontChooser fonts;
        fonts.queue(FontChoice{QStringLiteral("宋体"), 10, false, false, false, QColor(1, 2, 3)});
        f.editor.chooseFont({K::RecipientSlot, 2}, fonts);

        f.editor.beginContentDialog(SlotGroup::Recipient);
        QCOMPARE(f.editor.model().count(K::RecipientSlot), 0);
        QCOMPARE(f.editor.model().count(K::Capital), 0);
        QCOMPARE(f.editor.checkBoxes(SlotGroup::Recipient).first(), (SlotCheckBox{QStringLiteral("内容01"), false}));
        f.editor.endContentDialog(SlotGroup::Recipient);

        QCOMPARE(f.element(K::RecipientSlot, 1).pos, QPoint(120, 70));
        QCOMPARE(f.element(K::RecipientSlot, 2).font.color, QColor(1, 2, 3));
        QCOMPARE(f.element(K::Capital, 1).pos, QPoint(290, 230));
        QCOMPARE(f.editor.model().count(K::Capital), 3);
        // The other group is untouched and nothing was written to disk.
        QCOMPARE(f.element(K::SenderSlot, 1).pos, QPoint(55, 205));
        COMPARE_RECORD(f.fileBytes(QStringLiteral("京城快递")), onDisk);
        // The history of the discarded elements is gone.
        QCOMPARE(f.editor.undoStack().count(), 0);
    }

    // Offsets must be integers: 1.5 is refused with the prompter message and the file is not
    // written, so the unsaved slot move is not saved either. Then −25 and 30 save and read back.
    void nonNumericOffsetsStopTheSave()
    {
        DesignerFixture f;
        openSample(f);
        const QByteArray onDisk = f.fileBytes(QStringLiteral("京城快递"));
        f.drag(K::RecipientSlot, 1, QPoint(20, 20));
        f.editor.setOffsetTexts(QStringLiteral("1.5"), QStringLiteral("3"));
        QVERIFY(!f.editor.saveTemplate());
        QCOMPARE(f.prompter.messages(), QStringList{QStringLiteral("位置校正应该填写数字!")});
        COMPARE_RECORD(f.fileBytes(QStringLiteral("京城快递")), onDisk);
        f.editor.setOffsetTexts(QStringLiteral("-25"), QStringLiteral("30"));
        QVERIFY(f.editor.saveTemplate());
        const TemplateParams saved = TemplateParams::fromFile(f.csPath(QStringLiteral("京城快递")));
        QCOMPARE(saved.offsetX(), -25);
        QCOMPARE(saved.offsetY(), 30);
        // Opening shows the record's offsets in the boxes again.
        f.editor.setOffsetTexts(QStringLiteral("x"), QStringLiteral("y"));
        f.open(QStringLiteral("京城快递"));
        QCOMPARE(f.editor.offsetXText(), QStringLiteral("-25"));
        QCOMPARE(f.editor.offsetYText(), QStringLiteral("30"));
    }

    // A visible second line gives its own readout, built by secondLineReadout from the slot
    // number, text, place and scale and starting with the prefix checked; a drag leaves it where
    // it is.
    void secondLinePressShowsItsReadout()
    {
        DesignerFixture f;
        openSample(f);
        f.editor.model().setText({K::RecipientSecondLine, 2}, QStringLiteral("建国路88号"));
        f.editor.model().setVisible({K::RecipientSecondLine, 2}, true);
        QSignalSpy status(&f.editor, &FormEditor::statusMessage);
        const QPoint at = f.element(K::RecipientSecondLine, 2).pos;
        f.editor.press({K::RecipientSecondLine, 2}, at + QPoint(1, 1));
        QCOMPARE(status.last().at(0).toString(),
                 FormLayout::secondLineReadout(2, QStringLiteral("建国路88号"), at, CanvasScale{3.78}));
        QVERIFY(status.last().at(0).toString().startsWith(QStringLiteral("当前位置（ 折行内容 2 10 ")));
        // Second lines do not move by themselves.
        f.editor.dragTo(at + QPoint(30, 30));
        QCOMPARE(f.element(K::RecipientSecondLine, 2).pos, at);
    }
};

// QTEST_MAIN creates the application object and runs the class's test slots; the .moc include
// supplies the Q_OBJECT code for a class declared in a .cpp file.
QTEST_MAIN(TestFormEditor)
#include "test_form_editor.moc"
