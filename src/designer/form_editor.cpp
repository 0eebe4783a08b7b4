/*
 * Turns user actions on the designer canvas into changes of the form model and the template
 * record, mostly through undo commands on m_undoStack. Drags, nudges and rescues gather element
 * ids with target positions and push one MoveElementsCommand each. Settings and fonts push
 * ChangeSettingCommand and ChangeFontCommand; redo of a setting command calls back into
 * applySetting. rebuild() and the content dialog pair (beginContentDialog, then endContentDialog)
 * recreate elements from the record and clear the history first. saveTemplate() writes typed
 * offsets and canvas state into the record and saves it.
 */
#include "designer/form_editor.h"

#include "common/prompter.h"
#include "designer/change_font_command.h"
#include "designer/change_setting_command.h"
#include "designer/font_chooser.h"
#include "form/form_builder.h"
#include "form/form_layout.h"
#include "designer/move_elements_command.h"
#include "template/template_params.h"
#include "template/template_session.h"

#include <algorithm>
#include <utility>

namespace zorvex {

// %1 is filled with the chosen face name in chooseFont.
const QString FormEditor::FaceTooLongMessage =
    QStringLiteral("字体名称“%1”超过 20 个字节，单据参数中存不下，保存后会变成别的字体。请选择名称较短的字体。");

namespace {

bool isSlot(ElementKind kind)
{
    return kind == ElementKind::RecipientSlot || kind == ElementKind::SenderSlot;
}

bool isDigit(ElementKind kind)
{
    return kind == ElementKind::RecipientPostDigit || kind == ElementKind::SenderPostDigit;
}

// Builds the dialog's starting choice from a canvas font; the printed size comes from the caller
// because the canvas font size is derived from it by scale.
FontChoice choiceOf(const ElementFont& font, int pointSize)
{
    return FontChoice{font.family, pointSize, font.bold, font.italic, font.underline, font.color};
}

// The reverse of choiceOf: face, style and colour are kept and the printed point size is converted
// to the canvas size for the current scale.
ElementFont canvasFontOf(const FontChoice& choice, CanvasScale scale)
{
    return ElementFont{choice.family, FormLayout::canvasFontSize(choice.pointSize, scale),
                       choice.bold, choice.italic, choice.underline, choice.color};
}

} // namespace

FormEditor::FormEditor(TemplateSession& session, Prompter& prompter, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_prompter(prompter)
{
    // The canvas starts without the remittance layout; rebuild() builds the open template's
    // elements.
    m_model.reset(FormSetup{CanvasScale{session.displayScale()}, session.canvasSize(), false});
    showRecordSettings();
}

TemplateParams& FormEditor::record()
{
    return m_session.record();
}

const TemplateParams& FormEditor::record() const
{
    return m_session.record();
}

void FormEditor::rebuild()
{
    // Drag and history go first, since both refer to elements that the build replaces.
    m_drag.reset();
    m_undoStack.clear();
    const FormBuildReport report = FormBuilder::build(m_model, m_session);
    showRecordSettings();
    // The freshly built form counts as the unmodified state of the history.
    m_undoStack.setClean();
    Q_EMIT canvasSizeChanged(m_model.canvasSize());
    Q_EMIT checkBoxesChanged();
    // The readout of the previous template's label no longer applies.
    Q_EMIT statusMessage(QString());
    Q_EMIT rebuilt(report);
    // A note or icon file passed over does not stop the opening; the user hears of it once.
    if (!report.problems.isEmpty())
        m_prompter.message(report.problems.join(u'\n'));
}

void FormEditor::showRecordSettings()
{
    // Parsing the offset texts again here keeps checkedOffsets() in step with what the controls
    // show.
    setOffsetTexts(QString::number(record().offsetX()), QString::number(record().offsetY()));
    Q_EMIT autoSetPrinterShown(record().autoSetPrinter());
    Q_EMIT postZeroFillShown(record().postZeroFill());
    Q_EMIT controlsChanged();
}

SettingRange FormEditor::range(EditorSetting setting)
{
    // Form length moves in steps of 10 and height in steps of 1; the step plays no part in
    // clamping. The final return covers a value outside the enum.
    switch (setting) {
    case EditorSetting::FormLength: return {TemplateSession::MinFormSize, TemplateSession::MaxFormSize, 10};
    case EditorSetting::FormHeight: return {TemplateSession::MinFormSize, TemplateSession::MaxFormSize, 1};
    case EditorSetting::SxrPostSpacing: return {10, 200, 2};
    case EditorSetting::FxrPostSpacing: return {0, 100, 1};
    case EditorSetting::AmountBoxSpacing:
        return {TemplateSession::MinAmountSpacing, TemplateSession::MaxAmountSpacing, 1};
    }
    return {0, 0, 1};
}

namespace {

// The raw record value, not clamped, so it can lie outside range().
int storedValue(const TemplateParams& r, EditorSetting setting)
{
    switch (setting) {
    case EditorSetting::FormLength: return r.formLength();
    case EditorSetting::FormHeight: return r.formHeight();
    case EditorSetting::SxrPostSpacing: return r.sxrPostSpacing();
    case EditorSetting::FxrPostSpacing: return r.fxrPostSpacing();
    case EditorSetting::AmountBoxSpacing: return r.amountBoxSpacing();
    }
    return 0;
}

} // namespace

int FormEditor::shownValue(EditorSetting setting) const
{
    const SettingRange r = range(setting);
    // A record value outside the range shows at the nearest bound, e.g. a stored FxrPostSpacing of
    // 150 shows as 100; the record itself is not changed.
    return std::clamp(storedValue(m_session.record(), setting), r.minimum, r.maximum);
}

void FormEditor::changeSetting(EditorSetting setting, int value)
{
    // Amount spacing input is ignored while it is disabled.
    if (setting == EditorSetting::AmountBoxSpacing && !isAmountSpacingEnabled())
        return;
    const SettingRange r = range(setting);
    value = std::clamp(value, r.minimum, r.maximum);
    // Example: 250 typed for FxrPostSpacing clamps to 100. If 100 is already stored, nothing is
    // pushed, and controlsChanged() makes the control show the stored value again.
    if (value == storedValue(record(), setting)) {
        Q_EMIT controlsChanged();
        return;
    }
    // QUndoStack::push runs redo() at once, which reaches applySetting(); consecutive pushes for
    // the same setting merge into one undo step.
    m_undoStack.push(new ChangeSettingCommand(*this, setting, value));
}

// Used by ChangeSettingCommand::swap: it returns the previous record value, which the command
// keeps so the next swap restores it.
int FormEditor::applySetting(EditorSetting setting, int value)
{
    TemplateParams& r = record();
    const int old = storedValue(r, setting);
    switch (setting) {
    case EditorSetting::FormLength:
    case EditorSetting::FormHeight: {
        if (setting == EditorSetting::FormLength)
            r.setFormLength(value);
        else
            r.setFormHeight(value);
        // The session gets the clamped pair, and the canvas takes the size the session then
        // reports.
        const int length = shownValue(EditorSetting::FormLength);
        const int height = shownValue(EditorSetting::FormHeight);
        m_session.setFormSizeControls(length, height);
        // The labels stay where they are when the form changes size.
        m_model.setCanvasSize(m_session.canvasSize());
        Q_EMIT canvasSizeChanged(m_model.canvasSize());
        break;
    }
    case EditorSetting::SxrPostSpacing:
        r.setSxrPostSpacing(value);
        // The digits of that group are laid out again for the new spacing.
        m_model.layOutPostDigits(SlotGroup::Recipient, value);
        break;
    case EditorSetting::FxrPostSpacing:
        r.setFxrPostSpacing(value);
        m_model.layOutPostDigits(SlotGroup::Sender, value);
        break;
    case EditorSetting::AmountBoxSpacing:
        r.setAmountBoxSpacing(value);
        m_model.layOutAmountCells(value);
        break;
    }
    // Sent on undo and redo too, so the controls follow every swap.
    Q_EMIT controlsChanged();
    return old;
}

void FormEditor::setOffsetTexts(const QString& left, const QString& top)
{
    m_offsetXText = left;
    m_offsetYText = top;
    // m_offsets stays empty when either text is not a number, which checkedOffsets() reports.
    m_offsets = PrintOffsets::parse(left, top);
}

std::optional<PrintOffsets> FormEditor::checkedOffsets() const
{
    // The message is shown on every call that finds the offsets unparsed; callers stop on nullopt.
    if (!m_offsets)
        m_prompter.message(PrintOffsets::NotNumbersMessage);
    return m_offsets;
}

void FormEditor::chooseDirection(int direction)
{
    record().setFeedDirection(direction);
    // Choosing a feed direction also switches auto-set-printer on and shows it.
    setAutoSetPrinter(true);
    Q_EMIT controlsChanged();
}

void FormEditor::setAutoSetPrinter(bool on)
{
    record().setAutoSetPrinter(on);
    Q_EMIT autoSetPrinterShown(on);
}

void FormEditor::setPostZeroFill(bool on)
{
    record().setPostZeroFill(on);
    Q_EMIT postZeroFillShown(on);
}

QList<SlotCheckBox> FormEditor::checkBoxes(SlotGroup group) const
{
    const bool recipient = group == SlotGroup::Recipient;
    // Box 0 is the postal-code field when the first post digit exists, and boxes 1..n are slots
    // 1..n, capped at total - 1. The rest keep the placeholder, padded to two digits, e.g. "内容07",
    // unchecked.
    const int total = recipient ? RecipientCheckBoxes : SenderCheckBoxes;
    QList<SlotCheckBox> boxes;
    for (int number = 1; number <= total; ++number)
        boxes.append({QStringLiteral("内容%1").arg(number, 2, 10, QLatin1Char('0')), false});
    const ElementId firstDigit{postDigitKind(group), 1};
    if (m_model.contains(firstDigit))
        boxes[0] = {m_model.element(firstDigit).field, true};
    const ElementKind slot = slotKind(group);
    const int slots = std::min(m_model.count(slot), total - 1);
    for (int k = 1; k <= slots; ++k)
        boxes[k] = {m_model.element({slot, k}).field, true};
    return boxes;
}

// Numbers follow checkBoxes(): 1 means the postal-code digits, and n above 1 means slot n - 1
// together with its second line.
void FormEditor::rescue(SlotGroup group, int number)
{
    m_drag.reset();
    const QSize canvas = m_model.canvasSize();
    QList<ElementId> ids;
    QList<QPoint> positions;
    if (number == 1) {
        const ElementId first{postDigitKind(group), 1};
        if (!m_model.contains(first))
            return;
        // The digits are re-spaced from the rescued first digit using the record's spacing.
        const QPoint pos = FormLayout::rescue(m_model.element(first).pos, canvas);
        digitGroupAt(group, pos, true, ids, positions);
    } else {
        const ElementKind kind = group == SlotGroup::Recipient ? ElementKind::RecipientSlot : ElementKind::SenderSlot;
        const ElementId slot{kind, number - 1};
        if (!m_model.contains(slot))
            return;
        const QPoint pos = FormLayout::rescue(m_model.element(slot).pos, canvas);
        ids.append(slot);
        positions.append(pos);
        followingSecondLine(slot, pos, ids, positions);
    }
    // Nothing is pushed when every target equals the current position, so no empty undo step
    // appears.
    bool moves = false;
    for (qsizetype i = 0; i < ids.size(); ++i)
        moves = moves || m_model.element(ids[i]).pos != positions[i];
    if (moves)
        pushMove(ids, positions, false);
    // For recipient box 3, i.e. slot 2, the status bar shows the label's position and text even
    // when nothing moved.
    if (group == SlotGroup::Recipient && number == 3) {
        const FormElement& label = m_model.element(ids.first());
        Q_EMIT statusMessage(FormLayout::positionReadout(label.pos, m_model.scale()) + label.text);
    }
}

// Brings back, as one undo step, every visible movable element that FormLayout::rescue would move.
// Groups move whole: one stray post digit re-places all digits of its group, one stray amount cell
// shifts every cell by the same delta, and a slot takes its second line along.
void FormEditor::rescueAll()
{
    m_drag.reset();
    const QSize canvas = m_model.canvasSize();
    QList<ElementId> ids;
    QList<QPoint> positions;
    for (const ElementId& id : m_model.ids()) {
        const FormElement& e = m_model.element(id);
        // ids.contains skips elements already taken in with their group, so each group is added
        // once.
        if (!e.visible || !isMovable(id.kind) || ids.contains(id))
            continue;
        const QPoint rescued = FormLayout::rescue(e.pos, canvas);
        if (rescued == e.pos)
            continue;
        switch (id.kind) {
        case ElementKind::RecipientPostDigit:
        case ElementKind::SenderPostDigit: {
            const QPoint first = m_model.element({id.kind, 1}).pos;
            digitGroupAt(groupOf(id.kind), FormLayout::rescue(first, canvas), true, ids, positions);
            break;
        }
        case ElementKind::AmountCell:
            for (int m = 1; m <= FormLayout::AmountCells; ++m) {
                ids.append({ElementKind::AmountCell, m});
                positions.append(m_model.element({ElementKind::AmountCell, m}).pos + (rescued - e.pos));
            }
            break;
        case ElementKind::RecipientSecondLine:
        // Second lines are placed only through their slot.
        case ElementKind::SenderSecondLine:
            break;
        default:
            ids.append(id);
            positions.append(rescued);
            if (isSlot(id.kind))
                followingSecondLine(id, rescued, ids, positions);
            break;
        }
    }
    if (!ids.isEmpty())
        pushMove(ids, positions, false);
}

// Places the second line under the slot: same x, and y below the slot's height plus the record's
// wrap gap. Example: a slot at (40,100) with height 18 and gap 4 puts it at (40,122).
void FormEditor::followingSecondLine(ElementId slot, QPoint slotPos, QList<ElementId>& ids,
                                     QList<QPoint>& positions) const
{
    const ElementId second{secondLineKind(groupOf(slot.kind)), slot.index};
    if (!m_model.contains(second))
        return;
    const int gap = SlotGroupView(groupOf(slot.kind), m_session.record()).wrap(slot.index).gap;
    ids.append(second);
    positions.append(QPoint(slotPos.x(), slotPos.y() + m_model.element(slot).size.height() + gap));
}

// Appends targets for the whole post-digit group. With spacedFromRecord the digits are spaced from
// firstPos by the record's spacing; otherwise each keeps its offset and shifts by firstPos minus
// the current first digit.
void FormEditor::digitGroupAt(SlotGroup group, QPoint firstPos, bool spacedFromRecord, QList<ElementId>& ids,
                              QList<QPoint>& positions) const
{
    const ElementKind kind = postDigitKind(group);
    const QPoint shift = firstPos - m_model.element({kind, 1}).pos;
    const int spacing = SlotGroupView(group, m_session.record()).postSpacing();
    for (int i = 1; i <= FormLayout::PostDigits; ++i) {
        const QPoint pos = spacedFromRecord
            ? QPoint(firstPos.x() + FormLayout::postDigitOffset(i - 1, spacing, m_model.scale()), firstPos.y())
            : m_model.element({kind, i}).pos + shift;
        ids.append({kind, i});
        positions.append(pos);
    }
    // Only the recipient group has box marks; they cannot move on their own and are placed here
    // with the digits.
    if (group == SlotGroup::Recipient) {
        for (int i = 1; i <= FormLayout::PostDigits; ++i) {
            ids.append({ElementKind::BoxMark, i});
            positions.append(QPoint(positions[i - 1].x() + FormLayout::BoxMarkDx, firstPos.y() + FormLayout::BoxMarkDy));
        }
    }
}

void FormEditor::pushMove(QList<ElementId> ids, QList<QPoint> positions, bool mergeable)
{
    m_undoStack.push(new MoveElementsCommand(m_model, record(), std::move(ids), std::move(positions), mergeable));
}

bool FormEditor::isMovable(ElementKind kind)
{
    // Box marks are the only kind that never moves by itself.
    return kind != ElementKind::BoxMark;
}

void FormEditor::press(ElementId id, QPoint pointer)
{
    if (!m_model.contains(id) || !isMovable(id.kind))
        return;
    const FormElement& e = m_model.element(id);
    // The grab offset keeps the element at the same place under the pointer during the drag. Slots
    // and notes show their position, and recipient second lines show their own readout.
    m_drag = Drag{id, pointer - e.pos, false};
    if (isSlot(id.kind) || id.kind == ElementKind::Note)
        Q_EMIT statusMessage(FormLayout::positionReadout(e.pos, m_model.scale()));
    else if (id.kind == ElementKind::RecipientSecondLine)
        Q_EMIT statusMessage(FormLayout::secondLineReadout(id.index, e.text, e.pos, m_model.scale()));
}

// Example: an element at (100,50) pressed at (110,55) has grab (10,5), so a pointer at (130,60)
// gives (120,55).
void FormEditor::dragTo(QPoint pointer)
{
    // A drag with no press, or whose element no longer exists, ends here.
    if (!m_drag || !m_model.contains(m_drag->pressed)) {
        m_drag.reset();
        return;
    }
    const ElementId id = m_drag->pressed;
    const FormElement& e = m_model.element(id);
    const QPoint newPos = pointer - m_drag->grab;
    if (newPos == e.pos)
        return;
    QList<ElementId> ids;
    QList<QPoint> positions;
    std::optional<QPoint> readout;
    switch (id.kind) {
    case ElementKind::RecipientSlot:
    case ElementKind::SenderSlot:
        ids.append(id);
        positions.append(newPos);
        followingSecondLine(id, newPos, ids, positions);
        readout = newPos;
        break;
    case ElementKind::RecipientPostDigit:
    case ElementKind::SenderPostDigit: {
        const SlotGroup group = groupOf(id.kind);
        // Whichever digit is dragged, the group moves by the same delta, and the readout shows the
        // first digit.
        const QPoint first = m_model.element({id.kind, 1}).pos + (newPos - e.pos);
        digitGroupAt(group, first, false, ids, positions);
        readout = first;
        break;
    }
    case ElementKind::AmountCell:
        for (int m = 1; m <= FormLayout::AmountCells; ++m) {
            ids.append({ElementKind::AmountCell, m});
            positions.append(m_model.element({ElementKind::AmountCell, m}).pos + (newPos - e.pos));
        }
        break;
    case ElementKind::Capital:
    case ElementKind::Note:
        ids.append(id);
        positions.append(newPos);
        readout = newPos;
        break;
    case ElementKind::Icon:
        ids.append(id);
        positions.append(newPos);
        break;
    default:
        // Second lines and box marks do not move by themselves.
        return;
    }
    // The first step of a drag is pushed as not mergeable and every later step as mergeable; moved
    // records that the first step happened.
    pushMove(ids, positions, m_drag->moved);
    m_drag->moved = true;
    if (readout)
        Q_EMIT statusMessage(FormLayout::positionReadout(*readout, m_model.scale()));
}

void FormEditor::release()
{
    m_drag.reset();
}

void FormEditor::nudge(ElementId id, QPoint delta)
{
    m_drag.reset();
    if (!m_model.contains(id) || !isMovable(id.kind))
        return;
    const QPoint pos = m_model.element(id).pos + delta;
    pushMove({id}, {pos}, false);
    if (id.kind == ElementKind::Note)
        Q_EMIT statusMessage(FormLayout::positionReadout(pos, m_model.scale()));
}

// Returns true only when a font command was pushed. Notes and icons send their own edit signals
// instead of opening the font dialog.
bool FormEditor::chooseFont(ElementId id, FontChooser& chooser)
{
    m_drag.reset();
    if (!m_model.contains(id))
        return false;
    if (id.kind == ElementKind::Note) {
        Q_EMIT noteActivated(id.index);
        return false;
    }
    if (id.kind == ElementKind::Icon) {
        Q_EMIT iconActivated();
        return false;
    }
    const TemplateParams& r = record();
    const FormElement& e = m_model.element(id);
    using K = RecordFontRef::Kind;
    QList<ElementId> targets;
    QList<RecordFontRef> refs;
    // Slots and digits start the dialog from the printed size in the record; capitals start from
    // the canvas element's size.
    int startSize = e.font.pointSize;
    switch (id.kind) {
    case ElementKind::RecipientSlot:
    case ElementKind::SenderSlot: {
        const bool recipient = id.kind == ElementKind::RecipientSlot;
        startSize = SlotGroupView(groupOf(id.kind), r).font(id.index).size;
        targets.append(id);
        const ElementId second{secondLineKind(groupOf(id.kind)), id.index};
        if (m_model.contains(second))
            targets.append(second);
        // A slot's first and second line share one record font.
        refs.append({recipient ? K::RecipientSlot : K::SenderSlot, id.index});
        break;
    }
    case ElementKind::Capital: {
        const int count = m_model.count(ElementKind::Capital);
        // One choice sets all capitals and their record fonts.
        for (int k = 1; k <= count; ++k) {
            targets.append({ElementKind::Capital, k});
            refs.append({K::Capital, k});
        }
        break;
    }
    case ElementKind::RecipientPostDigit:
    case ElementKind::SenderPostDigit: {
        const bool recipient = id.kind == ElementKind::RecipientPostDigit;
        startSize = SlotGroupView(groupOf(id.kind), r).post().font.size;
        for (int i = 1; i <= FormLayout::PostDigits; ++i)
            targets.append({id.kind, i});
        // The digits of a group share one record font at index 1.
        refs.append({recipient ? K::RecipientPost : K::SenderPost, 1});
        break;
    }
    default:
        // Second lines, box marks and amount cells have no font choice.
        return false;
    }
    // Digits show the first digit's font, whichever digit was activated.
    const ElementFont shownFont = isDigit(id.kind) ? m_model.element({id.kind, 1}).font : e.font;
    const std::optional<FontChoice> choice = chooser.chooseFont(choiceOf(shownFont, startSize));
    // Cleared again after the dialog returns, so a pointer move afterwards does not continue an
    // earlier drag.
    m_drag.reset();
    if (!choice)
        return false;
    // The record keeps 20 bytes of a face name; a longer one would be cut and open as another font.
    if (!FontSpec::nameFits(choice->family)) {
        m_prompter.message(FaceTooLongMessage.arg(choice->family));
        return false;
    }
    // Every target gets the same canvas font. The record gets only face and printed size, so its
    // other font fields stay.
    const ElementFont canvasFont = canvasFontOf(*choice, m_model.scale());
    QList<std::pair<ElementId, ElementFont>> fonts;
    for (const ElementId& target : targets)
        fonts.append({target, canvasFont});
    QList<RecordFontValue> values;
    for (const RecordFontRef& ref : refs)
        values.append({ref, choice->family, choice->pointSize});
    m_undoStack.push(new ChangeFontCommand(m_model, record(), fonts, values));
    return true;
}

// Copies the group's canvas state into the record and drops its elements, so the dialog edits the
// record alone. For the recipient, slot 2's left x and whether it is right-anchored are kept for
// keepSlot2Place().
void FormEditor::beginContentDialog(SlotGroup group)
{
    m_drag.reset();
    // The commands in the history refer to the elements about to be discarded.
    m_undoStack.clear();
    if (group == SlotGroup::Recipient) {
        const ElementId slot2{ElementKind::RecipientSlot, 2};
        m_slot2BeforeDialog.reset();
        if (m_model.contains(slot2))
            m_slot2BeforeDialog = Slot2Place{m_model.element(slot2).pos.x(), m_model.element(slot2).rightAnchor.has_value()};
        m_model.copyRecipientInto(record());
        m_model.discardRecipient();
    } else {
        m_model.copySenderInto(record());
        m_model.discardSender();
    }
    Q_EMIT checkBoxesChanged();
}

void FormEditor::endContentDialog(SlotGroup group)
{
    // Recreates the group's elements from the edited record and must follow beginContentDialog for
    // the same group.
    if (group == SlotGroup::Recipient) {
        m_model.createRecipient(record());
        // std::exchange hands over the remembered place and clears it, so a later call cannot
        // reuse it.
        keepSlot2Place(std::exchange(m_slot2BeforeDialog, std::nullopt));
        showRecordSettings();
    } else {
        m_model.createSender(record());
    }
    Q_EMIT checkBoxesChanged();
}

// When the dialog switched slot 2 between right and left alignment, the label is kept at its old
// left edge and the stored x is rewritten to match.
void FormEditor::keepSlot2Place(std::optional<Slot2Place> before)
{
    const ElementId slot2{ElementKind::RecipientSlot, 2};
    if (!before || !m_model.contains(slot2))
        return;
    const FormElement& label = m_model.element(slot2);
    const bool anchoredRight = label.rightAnchor.has_value();
    if (anchoredRight == before->anchoredRight)
        return;
    // "右齐" stores the right edge, the other alignments the left: the stored x changes instead
    // of the label.
    const int top = label.pos.y();
    // Example: with left 120 and width 80, switching to right alignment stores x 200, and
    // switching to left alignment stores 120.
    const int storedX = anchoredRight ? before->left + label.size.width() : before->left;
    record().setSxrPos(2, {storedX, record().sxrPos(2).y});
    m_model.setRightAnchor(slot2, anchoredRight ? std::optional<int>(storedX) : std::nullopt);
    m_model.setPos(slot2, QPoint(before->left, top));
}

bool FormEditor::saveTemplate()
{
    m_drag.reset();
    // Fails, changing nothing, when the typed offsets do not parse.
    const std::optional<PrintOffsets> typed = checkedOffsets();
    if (!typed)
        return false;
    record().setOffsets(*typed);
    // Every element's canvas state goes into the record before it is saved.
    m_model.copyAllInto(record());
    if (m_session.isOpen())
        m_session.saveRecord();
    // The history is marked clean even when no template is open and nothing was saved.
    m_undoStack.setClean();
    return true;
}

} // namespace zorvex
