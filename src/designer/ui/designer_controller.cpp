/*
 * Wires the form designer onto a template page. It owns the FormEditor, the OverlayEditor built on
 * it and the font chooser, and it creates the canvas view and the panel under the page canvas.
 * Signals from the panel, the view and the editor, along with optional menu actions, lead to slots
 * here. Those slots run the content, note count, note, icon and barcode dialogs through
 * replaceable runner functions, each inside showingError so failures reach the prompter. offerSave
 * is installed as the catalogue's hook before another template opens, and the destructor removes
 * it.
 */
#include "designer/ui/designer_controller.h"

#include "barcode/barcode_sidecar.h"
#include "common/error.h"
#include "common/prompter.h"
#include "designer/content_slot_editor.h"
#include "designer/barcode_element_rules.h"
#include "designer/overlay_editor.h"
#include "designer/ui/barcode_element_dialog.h"
#include "designer/ui/icon_dialog.h"
#include "designer/ui/note_count_dialog.h"
#include "designer/ui/note_dialog.h"
#include "designer/ui/content_slot_dialog.h"
#include "designer/ui/designer_panel.h"
#include "designer/ui/font_color_dialog.h"
#include "designer/ui/form_canvas_view.h"
#include "template/template_catalogue.h"
#include "template/template_session.h"
#include "template/ui/template_canvas.h"
#include "template/ui/template_page.h"

#include <QAction>
#include <QDir>

namespace zorvex {

const QString DesignerController::UnsavedCaption = QStringLiteral("提示");
// %1 receives the barcode sidecar path with native separators in addBarcode.
const QString DesignerController::UnreadableCodesMessage =
    QStringLiteral("条码文件 %1 无法读取，新添加的条码不能保存。请先修正或删除这个文件，再重新打开单据。");
// %1 receives the session name in offerSave.
const QString DesignerController::UnsavedQuestion = QStringLiteral("单据“%1”的设计已经修改，还没有保存。是否先保存？");

// m_overlays is built on *m_editor, so the editor has to exist first. Both runners default to
// exec(), which makes every dialog modal.
DesignerController::DesignerController(const Parts& parts, const Actions& actions, QObject* parent)
    : QObject(parent)
    , m_parts(parts)
    , m_editor(std::make_unique<FormEditor>(parts.session, parts.prompter))
    , m_dialogFonts(std::make_unique<FontDialogChooser>(&parts.page))
    , m_fonts(m_dialogFonts.get())
    , m_overlays(std::make_unique<OverlayEditor>(*m_editor))
    , m_runDialog([](ContentSlotDialog& dialog) { dialog.exec(); })
    , m_runOverlayDialog([](QDialog& dialog) { dialog.exec(); })
{
    TemplatePage& page = parts.page;
    m_view = new FormCanvasView(*m_editor, page.canvas());
    // A double-clicked element opens the font choice through whichever chooser m_fonts points to.
    connect(m_view, &FormCanvasView::elementDoubleClicked, this, [this](ElementId id) { m_editor->chooseFont(id, *m_fonts); });
    m_panel = new DesignerPanel(*m_editor);
    page.setCanvasFooter(m_panel);

    // Undo and redo of canvas edits while the template page has the focus.
    QAction* undo = m_editor->undoStack().createUndoAction(&page, QStringLiteral("撤销"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QAction* redo = m_editor->undoStack().createRedoAction(&page, QStringLiteral("重做"));
    redo->setShortcut(QKeySequence::Redo);
    redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The actions are added to the page so their shortcuts fire while the focus is inside it.
    page.addAction(undo);
    page.addAction(redo);

    // Each opened template rebuilds the editor, with any error shown by the prompter.
    connect(&parts.catalogue, &TemplateCatalogue::templateOpened, this, &DesignerController::rebuild);
    connect(m_editor.get(), &FormEditor::statusMessage, this, &DesignerController::statusMessage);
    // The canvas widget is fixed to the size the editor reports.
    connect(m_editor.get(), &FormEditor::canvasSizeChanged, this, [this](QSize size) {
        m_parts.page.canvas()->setFixedSize(size);
    });
    connect(m_panel, &DesignerPanel::defineContentRequested, this, &DesignerController::defineContent);
    connect(m_panel, &DesignerPanel::noteCountRequested, this, &DesignerController::setNoteCount);
    connect(m_panel, &DesignerPanel::iconRequested, this, &DesignerController::adjustIcon);
    connect(m_editor.get(), &FormEditor::noteActivated, this, &DesignerController::adjustNote);
    connect(m_editor.get(), &FormEditor::iconActivated, this, &DesignerController::adjustIcon);
    connect(m_panel, &DesignerPanel::barcodeRequested, this, [this] { addBarcode(); });
    connect(m_view, &FormCanvasView::barcodeAddRequested, this, [this](QPointF atMm) { addBarcode(atMm); });
    connect(m_view, &FormCanvasView::barcodeEditRequested, this, &DesignerController::editBarcode);
    connect(m_view, &FormCanvasView::noteTextEdited, m_overlays.get(), &OverlayEditor::editNoteText);

    // A null action is skipped; any other action is enabled and its triggered signal runs the
    // slot.
    const auto serve = [this](QAction* action, auto slot) {
        if (!action)
            return;
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    serve(actions.defineRecipientContent, [this] { defineContent(SlotGroup::Recipient); });
    serve(actions.defineSenderContent, [this] { defineContent(SlotGroup::Sender); });
    serve(actions.saveData, [this] { save(); });
    // Both save actions lead to the same save(); its result is not used here.
    serve(actions.saveSettings, [this] { save(); });
    if (QAction* autoPrinter = actions.autoSetPrinter) {
        // The check starts from the record and then follows the editor's autoSetPrinterShown.
        autoPrinter->setChecked(parts.session.record().autoSetPrinter());
        connect(m_editor.get(), &FormEditor::autoSetPrinterShown, autoPrinter, &QAction::setChecked);
    }
    parts.catalogue.setBeforeOpening([this] { offerSave(); });
    if (QAction* zeroFill = actions.postZeroFill) {
        // Made checkable here so it can hold the record's state; triggered passes the new checked
        // state to setPostZeroFill.
        zeroFill->setCheckable(true);
        zeroFill->setEnabled(true);
        zeroFill->setChecked(parts.session.record().postZeroFill());
        connect(m_editor.get(), &FormEditor::postZeroFillShown, zeroFill, &QAction::setChecked);
        connect(zeroFill, &QAction::triggered, m_editor.get(), &FormEditor::setPostZeroFill);
    }
}

DesignerController::~DesignerController()
{
    // Clears the hook so the catalogue no longer calls offerSave on a destroyed controller.
    m_parts.catalogue.setBeforeOpening({});
}

void DesignerController::offerSave()
{
    // Ending an in-progress note edit first lets its text count as an unsaved note text.
    m_view->finishNoteEdit();
    // Nothing is asked when no template is open, or when the undo stack is clean and no note text
    // is unsaved.
    if (!m_parts.session.isOpen() || (m_editor->undoStack().isClean() && !m_overlays->hasUnsavedTexts()))
        return;
    // 是 saves, and save's result is not used; 否 leaves the changes unsaved and the opening goes
    // on.
    if (m_parts.prompter.confirm(UnsavedCaption, UnsavedQuestion.arg(m_parts.session.name()), QStringLiteral("是"),
                                 QStringLiteral("否")))
        save();
}

void DesignerController::rebuild()
{
    showingError(m_parts.prompter, [&] { m_editor->rebuild(); });
}

void DesignerController::defineContent(SlotGroup group)
{
    QStringList fields;
    // If the field list cannot be read, the method returns before beginContentDialog, so begin and
    // end always come as a pair.
    if (!showingError(m_parts.prompter, [&] { fields = group == SlotGroup::Recipient ? m_parts.orderFields() : m_parts.senderFields(); }))
        return;
    m_editor->beginContentDialog(group);
    showingError(m_parts.prompter, [&] {
        // The slot editor works on the session's record with the fields just read; the dialog is
        // its only view.
        ContentSlotEditor slots(group, m_parts.session.record(), fields, m_parts.prompter);
        ContentSlotDialog dialog(slots, &m_parts.page);
        dialog.centreOnScreen();
        m_runDialog(dialog);
    });
    // Whatever happened in the dialog, the group comes back from the record.
    showingError(m_parts.prompter, [&] { m_editor->endContentDialog(group); });
}

bool DesignerController::save()
{
    // saved stays false when saveTemplate throws, so both failure paths return false below.
    bool saved = false;
    m_view->finishNoteEdit();
    const bool finished = showingError(m_parts.prompter, [&] {
        saved = m_editor->saveTemplate();
        if (saved) {
            // The extra steps and the note texts run only after the template saved, inside the
            // same guard, so an error in one skips the rest and the catalogue list.
            for (const auto& step : m_saveSteps)
                step();
            m_overlays->saveNoteTexts();
        }
    });
    if (!finished || !saved)
        return false;
    // The catalogue list is written only after everything above succeeded.
    m_parts.catalogue.saveList();
    return true;
}

void DesignerController::setNoteCount()
{
    m_view->finishNoteEdit();
    // beginNoteCount and endNoteCount always run as a pair, even when the dialog throws.
    m_overlays->beginNoteCount();
    showingError(m_parts.prompter, [&] {
        NoteCountDialog dialog(*m_overlays, m_parts.prompter, &m_parts.page);
        m_runOverlayDialog(dialog);
    });
    // Whatever happened in the dialog, the notes come back from the record.
    m_overlays->endNoteCount();
}

void DesignerController::adjustNote(int n)
{
    m_view->finishNoteEdit();
    showingError(m_parts.prompter, [&] {
        // The dialog edits note n through the editor, the overlays and the current font chooser.
        NoteDialog dialog(n, *m_editor, *m_overlays, *m_fonts, &m_parts.page);
        m_runOverlayDialog(dialog);
    });
}

void DesignerController::adjustIcon()
{
    showingError(m_parts.prompter, [&] {
        IconDialog dialog(*m_editor, *m_overlays, &m_parts.page);
        m_runOverlayDialog(dialog);
    });
}

// Returns an empty list when the order fields cannot be read; the error is shown and the calling
// barcode dialog still opens.
QStringList DesignerController::barcodeFields()
{
    QStringList fields;
    showingError(m_parts.prompter, [&] { fields = m_parts.orderFields(); });
    return fields;
}

void DesignerController::addBarcode(std::optional<QPointF> atMm)
{
    // Where a new code shows without scrolling, when it was not asked for at a point.
    constexpr double DefaultPlaceMm = 10.0;
    CanvasBarcodes& codes = m_view->barcodes();
    // Checked before any dialog: if barcodes cannot be saved, the message names the sidecar path
    // and nothing is added.
    if (!m_parts.session.canSaveBarcodes()) {
        m_parts.prompter.message(UnreadableCodesMessage.arg(
            QDir::toNativeSeparators(BarcodeSidecar::path(m_parts.session.appDir(), m_parts.session.name()))));
        return;
    }
    const QStringList fields = barcodeFields();
    // The rules build the new element at atMm, or at 10 mm by 10 mm when no point was given, using
    // the fields and the form size.
    const BarcodeElement start = BarcodeElementRules::newElement(
        atMm.value_or(QPointF(DefaultPlaceMm, DefaultPlaceMm)), fields, codes.formMm());
    showingError(m_parts.prompter, [&] {
        BarcodeElementDialog dialog(BarcodeElementDialog::Purpose::Add, start, fields, codes.formMm(), &m_parts.page);
        m_runOverlayDialog(dialog);
        // Only an accepted dialog adds the code, and accept() lets it close only after the rules
        // pass.
        if (dialog.result() == QDialog::Accepted)
            codes.add(dialog.element());
    });
}

void DesignerController::editBarcode(int index)
{
    CanvasBarcodes& codes = m_view->barcodes();
    const QList<BarcodeElement>& elements = m_parts.session.barcodes().elements;
    // An index outside the session's barcode list is ignored.
    if (index < 0 || index >= elements.size())
        return;
    const BarcodeElement start = elements[index];
    const QStringList fields = barcodeFields();
    showingError(m_parts.prompter, [&] {
        BarcodeElementDialog dialog(BarcodeElementDialog::Purpose::Edit, start, fields, codes.formMm(), &m_parts.page);
        m_runOverlayDialog(dialog);
        // On acceptance the code at the same index is replaced; cancelling leaves it untouched.
        if (dialog.result() == QDialog::Accepted)
            codes.change(index, dialog.element());
    });
}

} // namespace zorvex
