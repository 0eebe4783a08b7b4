/*
 * Holds the form's elements in a map keyed by ElementId, which sorts by kind and then index, so
 * iteration follows stacking order and each kind's elements lie together. reset builds the fixed
 * children. The create and place methods rebuild kinds from a TemplateParams record and emit
 * elementsReplaced. The set methods change one element and report it through elementsChanged. The
 * copy methods write back to the record only the values that differ from what was shown. Text
 * widths may be left pending in m_unmeasured and measured when first asked for.
 */
#include "form/form_model.h"

#include "form/form_layout.h"
#include "form/text_metrics.h"
#include "template/template_params.h"

#include <QMetaMethod>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zorvex {

const QString FormModel::SlotHint = QStringLiteral("双击鼠标左键可以改变字体，按下鼠标左键并移动鼠标可以调整位置");
const QString FormModel::CapitalNumerals = QStringLiteral("壹贰叁肆伍陆柒捌玖拾");

namespace {

// A record font as the canvas shows it: slot and digit sizes are scaled and coloured; capitals,
// amount cells and notes keep the stored size, and only notes take the stored colour.
ElementFont canvasFont(const FontSpec& spec, CanvasScale scale, bool scaled, bool coloured)
{
    ElementFont font;
    font.family = spec.name;
    // Scaled fonts convert the printed size to a canvas size; unscaled ones keep the stored number
    // as the canvas size.
    font.pointSize = scaled ? FormLayout::canvasFontSize(spec.size, scale) : spec.size;
    font.color = coloured ? spec.color() : QColor(Qt::black);
    return font;
}

// The icon rectangle as the canvas shows it.
QRect shownIconRect(const TemplateParams& record)
{
    // The same clamped rectangle is used to place the icon and, in copyIconInto, to tell whether
    // it has moved.
    return QRect(FormLayout::shown(record.iconLeft(), record.iconTop()),
                 QSize(FormLayout::shown(record.iconWidth()), FormLayout::shown(record.iconHeight())));
}

void storeColor(FontSpec& spec, const QColor& color)
{
    // An unchanged colour is not written back, so out-of-range bytes of an old file stay as read.
    if (spec.color() != color)
        spec.setColor(color);
}

} // namespace

FormModel::FormModel(QObject* parent)
    : QObject(parent)
{
    // A default scale and a 378 × 378 canvas give the model its fixed children before any template
    // is built.
    reset(FormSetup{CanvasScale{}, QSize(378, 378), false});
}

void FormModel::reset(const FormSetup& setup)
{
    m_setup = setup;
    // Any pending measurements belong to the old elements, so they are dropped with them.
    m_elements.clear();
    m_unmeasured.clear();
    // The fixed children of the canvas exist whatever the record holds.
    for (int i = 1; i <= FormLayout::PostDigits; ++i) {
        FormElement mark;
        mark.id = {ElementKind::BoxMark, i};
        mark.size = QSize(FormLayout::BoxMarkWidth, FormLayout::BoxMarkHeight);
        mark.autoSize = false;
        // Box marks start hidden; createPostDigits shows them only when the recipient has postal
        // digits.
        mark.visible = false;
        m_elements.insert(mark.id, mark);
    }
    for (int m = 1; m <= FormLayout::AmountCells; ++m)
        insertText({ElementKind::AmountCell, m}, QString(), ElementFont{}, QPoint(), false);
    FormElement icon;
    icon.id = {ElementKind::Icon, 1};
    icon.autoSize = false;
    // The icon starts hidden with a null image; placeIcon and setImage fill it in.
    icon.visible = false;
    m_elements.insert(icon.id, icon);
    Q_EMIT elementsReplaced();
}

void FormModel::setCanvasSize(QSize size)
{
    // Only the setup changes: nothing is laid out again and nothing is emitted.
    m_setup.canvasSize = size;
}

void FormModel::insertText(ElementId id, const QString& text, const ElementFont& font, QPoint pos, bool visible)
{
    FormElement element;
    element.id = id;
    element.text = text;
    element.font = font;
    element.pos = pos;
    element.visible = visible;
    // The size is computed before insertion, using resize's default measuring.
    resize(element);
    m_elements.insert(id, element);
}

void FormModel::reportChanged(ElementId id)
{
    // A form kept for printing has nobody watching it: its thousands of changes build no lists.
    static const QMetaMethod changed = QMetaMethod::fromSignal(&FormModel::elementsChanged);
    if (isSignalConnected(changed))
        Q_EMIT elementsChanged({id});
}

void FormModel::setWidthsOnDemand(bool onDemand)
{
    // Switching modes measures nothing; widths already pending stay pending until asked for.
    m_widthsOnDemand = onDemand;
}

int FormModel::measuredWidth(ElementId id)
{
    FormElement& element = mutableElement(id);
    // remove returns true only for a pending id, so the text is measured once and later calls just
    // read the stored width.
    if (m_unmeasured.remove(id))
        resize(element);
    return element.size.width();
}

void FormModel::resize(FormElement& element, Measure when)
{
    // Fixed-size elements (box marks, notes, the icon) are never measured.
    if (!element.autoSize)
        return;
    // Deferral needs both a WhenAsked request and on-demand mode; otherwise the width is measured
    // now.
    if (when == Measure::WhenAsked && m_widthsOnDemand) {
        m_unmeasured.insert(element.id);
        return;
    }
    // Clearing the pending mark keeps m_unmeasured limited to elements whose stored size is stale.
    m_unmeasured.remove(element.id);
    element.size = m_meter.size(element.font, element.text);
}

void FormModel::removeKind(ElementKind kind)
{
    // erase returns the next entry, so the loop advances only when nothing was removed.
    for (auto it = m_elements.begin(); it != m_elements.end();) {
        if (it.key().kind == kind)
            it = m_elements.erase(it);
        else
            ++it;
    }
}

void FormModel::copyFrom(const FormModel& other)
{
    m_setup = other.m_setup;
    m_elements = other.m_elements;
    // Widths pending in the other model stay pending here, since its sizes were copied as they
    // stood.
    m_unmeasured = other.m_unmeasured;
    Q_EMIT elementsReplaced();
}

void FormModel::createSender(const TemplateParams& record)
{
    createSlots(SlotGroup::Sender, record);
    Q_EMIT elementsReplaced();
}

void FormModel::createRecipient(const TemplateParams& record)
{
    createSlots(SlotGroup::Recipient, record);
    // Capitals are rebuilt with the recipient group and discarded with it.
    createCapitals(record);
    Q_EMIT elementsReplaced();
}

void FormModel::createSlots(SlotGroup group, const TemplateParams& record)
{
    const SlotGroupView stored(group, record);
    const bool recipient = stored.isRecipient();
    // The group's old slots, second lines and digits go first, so a smaller record leaves none
    // behind.
    removeKind(slotKind(group));
    removeKind(secondLineKind(group));
    removeKind(postDigitKind(group));
    for (int n = 1; n <= stored.slotsInUse(); ++n) {
        const SlotPos storedPos = stored.pos(n);
        const QPoint at = FormLayout::shown(storedPos.x, storedPos.y);
        const QString field = stored.field(n);
        const ElementFont font = canvasFont(stored.font(n), scale(), true, true);
        const ElementId id{slotKind(group), n};
        // A label shows its field name, and insertText sizes it to that text.
        insertText(id, field, font, at, true);
        FormElement& label = mutableElement(id);
        label.field = field;
        label.hint = SlotHint;
        // Recipient slot 2 aligned right stores its right edge; the label hangs to the left of it.
        const bool anchoredRight = recipient && n == 2 && record.sxrAlign(2) == QStringLiteral("右齐");
        // For example, a stored right edge of 300 with a label 80 wide gives a left of 220.
        const QPoint wanted = anchoredRight ? QPoint(at.x() - label.size.width(), at.y()) : label.pos;
        // The pull onto the canvas applies to the label's shown place only; `at` keeps the
        // unpulled place for the second line.
        label.pos = FormLayout::keepOnCanvas(wanted, canvasSize());
        if (anchoredRight) {
            // A right edge on the canvas is kept as stored even when the label had to be pulled
            // in from the left, so an unedited save leaves it; one off the canvas follows the label.
            const bool edgeOnCanvas = storedPos.x >= 0 && storedPos.x <= canvasSize().width();
            // For example, a stored edge of 20 with width 80 wants −60 and is pulled to 0, yet the
            // anchor stays 20; a stored −10 is off the canvas, so the anchor becomes 0 + 80 = 80.
            label.rightAnchor = edgeOnCanvas ? storedPos.x : label.pos.x() + label.size.width();
        }
        // The hidden second line: the recipient's lies under the stored place and is empty until a
        // record wraps into it; the sender's lies under the label and reads the field name.
        const ElementId second{secondLineKind(group), n};
        const QPoint below = recipient ? at + QPoint(0, label.size.height()) : label.pos + QPoint(0, label.size.height());
        // Second lines are hidden; the recipient's starts empty and the sender's repeats the field
        // name.
        insertText(second, recipient ? QString() : field, font, below, false);
        mutableElement(second).hint = SlotHint;
    }
    // The digits come after the slots, each group handling its own.
    createPostDigits(group, record);
}

void FormModel::createPostDigits(SlotGroup group, const TemplateParams& record)
{
    const bool recipient = group == SlotGroup::Recipient;
    const SlotGroupView stored(group, record);
    const PostGroup post = stored.post();
    const int spacing = stored.postSpacing();
    // Hiding the marks first means a recipient without a postal field shows none.
    if (recipient) {
        for (int i = 1; i <= FormLayout::PostDigits; ++i)
            mutableElement({ElementKind::BoxMark, i}).visible = false;
    }
    // Postal digits are not pulled onto the canvas: the check box brings them back.
    if (post.fieldName.isEmpty())
        return;
    const ElementFont font = canvasFont(post.font, scale(), true, true);
    // Only clamped by shown, not pulled onto the canvas, matching the comment above.
    const QPoint first = FormLayout::shown(post.x, post.y);
    for (int i = 1; i <= FormLayout::PostDigits; ++i) {
        const ElementId id{postDigitKind(group), i};
        // Digit i sits postDigitOffset(i − 1) right of the stored first place, so digit 1 is at
        // the stored place.
        const int left = first.x() + FormLayout::postDigitOffset(i - 1, spacing, scale());
        insertText(id, QString::number(i), font, QPoint(left, first.y()), true);
        FormElement& digit = mutableElement(id);
        digit.field = post.fieldName;
        digit.hint = SlotHint;
        if (recipient) {
            FormElement& mark = mutableElement({ElementKind::BoxMark, i});
            // For example, a digit at left 100 and top 50 puts its mark at (96, 47).
            mark.pos = QPoint(left + FormLayout::BoxMarkDx, first.y() + FormLayout::BoxMarkDy);
            mark.visible = true;
        }
    }
}

void FormModel::createCapitals(const TemplateParams& record)
{
    removeKind(ElementKind::Capital);
    const int count = record.capitalsInUse();
    for (int k = 1; k <= count; ++k) {
        const SlotPos stored = record.capitalPos(k);
        // Stored size, default colour, no clamp: the capitals are placed exactly as stored.
        const ElementId id{ElementKind::Capital, k};
        // Capital k shows the k-th character of CapitalNumerals, at the stored font size in the
        // default colour.
        insertText(id, CapitalNumerals.mid(k - 1, 1), canvasFont(record.capitalFont(k), scale(), false, false),
                   FormLayout::shown(stored.x, stored.y), true);
        mutableElement(id).hint = QStringLiteral("金额大写数字 ") + QString::number(k);
        // The numeral is a sample until setText replaces it.
        mutableElement(id).placeholder = true;
    }
    Q_EMIT elementsReplaced();
}

void FormModel::placeAmountCells(const TemplateParams& record)
{
    const ElementFont font = canvasFont(record.amountBoxFont(), scale(), false, false);
    for (int m = 1; m <= FormLayout::AmountCells; ++m) {
        FormElement& cell = mutableElement({ElementKind::AmountCell, m});
        // Binding places the cells for every record: only a new font changes a cell's height.
        const bool sameFont = cell.font == font;
        cell.text.clear();
        cell.font = font;
        cell.visible = false;
        // Every cell starts at the stored place; on a remittance form layOutAmountCells then
        // spreads them out.
        cell.pos = FormLayout::shown(record.amountBoxX(), record.amountBoxY());
        // With the font unchanged, the width may wait until it is asked for; a new font is
        // measured at once.
        resize(cell, sameFont ? Measure::WhenAsked : Measure::Now);
    }
    layOutAmountCells(record.amountBoxSpacing());
    Q_EMIT elementsReplaced();
}

void FormModel::layOutAmountCells(int spacingTenths)
{
    // On other forms the nine cells keep sharing one place.
    if (!m_setup.remittance)
        return;
    // Cell 9 is the leftmost and stays put; cells 1 to 8 are placed from its left.
    const FormElement& first = element({ElementKind::AmountCell, FormLayout::AmountCells});
    const int firstLeft = first.pos.x();
    QList<ElementId> changed;
    for (int m = 1; m < FormLayout::AmountCells; ++m) {
        FormElement& cell = mutableElement({ElementKind::AmountCell, m});
        cell.pos.setX(FormLayout::amountCellLeft(m, firstLeft, spacingTenths, scale()));
        changed.append(cell.id);
    }
    // The cells are reported here, even though placeAmountCells also emits elementsReplaced
    // afterwards.
    Q_EMIT elementsChanged(changed);
}

void FormModel::placeIcon(const TemplateParams& record)
{
    FormElement& icon = mutableElement({ElementKind::Icon, 1});
    const QRect stored = shownIconRect(record);
    icon.pos = stored.topLeft();
    icon.size = stored.size();
    // The record decides whether the icon is shown.
    icon.visible = record.iconShown();
    Q_EMIT elementsChanged({icon.id});
}

void FormModel::createNotes(const TemplateParams& record)
{
    removeKind(ElementKind::Note);
    const int count = record.notesInUse();
    for (int n = 1; n <= count; ++n) {
        const SlotPos stored = record.notePos(n);
        const NoteSize size = record.noteSize(n);
        FormElement note;
        note.id = {ElementKind::Note, n};
        note.text = QStringLiteral("留言") + QString::number(n);
        note.placeholder = true;
        note.font = canvasFont(record.noteFont(n), scale(), false, true);
        note.autoSize = false;
        // Sizes are clamped and then raised to at least 30 × 20, so a stored 10 × 5 shows as 30 ×
        // 20.
        note.size = QSize(std::max(FormLayout::shown(size.width), 30), std::max(FormLayout::shown(size.height), 20));
        // A left outside 0..canvas width becomes 0; a negative top becomes 0, with no upper bound
        // on the top.
        const int left = stored.x < 0 || stored.x > canvasSize().width() ? 0 : stored.x;
        note.pos = QPoint(left, std::max(FormLayout::shown(stored.y), 0));
        // Inserted directly rather than through insertText, because a note has a fixed size.
        m_elements.insert(note.id, note);
    }
    Q_EMIT elementsReplaced();
}

void FormModel::discardSender()
{
    removeKind(ElementKind::SenderSlot);
    removeKind(ElementKind::SenderSecondLine);
    removeKind(ElementKind::SenderPostDigit);
    Q_EMIT elementsReplaced();
}

void FormModel::discardRecipient()
{
    removeKind(ElementKind::RecipientSlot);
    removeKind(ElementKind::RecipientSecondLine);
    removeKind(ElementKind::RecipientPostDigit);
    removeKind(ElementKind::Capital);
    // The box marks belong to the recipient's digits, so they are hidden with them.
    for (int i = 1; i <= FormLayout::PostDigits; ++i)
        mutableElement({ElementKind::BoxMark, i}).visible = false;
    Q_EMIT elementsReplaced();
}

void FormModel::discardCapitals()
{
    removeKind(ElementKind::Capital);
    Q_EMIT elementsReplaced();
}

void FormModel::discardNotes()
{
    removeKind(ElementKind::Note);
    Q_EMIT elementsReplaced();
}

void FormModel::layOutPostDigits(SlotGroup group, int spacingTenths)
{
    const ElementKind kind = postDigitKind(group);
    // A group without postal digits has nothing to move.
    if (!contains({kind, 1}))
        return;
    // Digit 1 stays where it is and anchors the rest.
    const QPoint first = element({kind, 1}).pos;
    QList<ElementId> changed;
    for (int i = 1; i <= FormLayout::PostDigits; ++i) {
        FormElement& digit = mutableElement({kind, i});
        // Each offset is recomputed from digit 1, so repeated calls do not drift.
        digit.pos = QPoint(first.x() + FormLayout::postDigitOffset(i - 1, spacingTenths, scale()), first.y());
        changed.append(digit.id);
        if (group == SlotGroup::Recipient) {
            FormElement& mark = mutableElement({ElementKind::BoxMark, i});
            mark.pos = QPoint(digit.pos.x() + FormLayout::BoxMarkDx, first.y() + FormLayout::BoxMarkDy);
            changed.append(mark.id);
        }
    }
    Q_EMIT elementsChanged(changed);
}

int FormModel::count(ElementKind kind) const
{
    // Keys sort by kind first, so one kind's elements lie together.
    int n = 0;
    // Starting at the smallest possible index of the kind, the loop stops at the first key of
    // another kind.
    for (auto it = m_elements.lowerBound({kind, std::numeric_limits<int>::min()}); it != m_elements.cend() && it.key().kind == kind; ++it)
        ++n;
    return n;
}

const FormElement& FormModel::element(ElementId id) const
{
    const auto it = m_elements.constFind(id);
    // A missing id throws std::out_of_range rather than returning a default element.
    if (it == m_elements.constEnd())
        throw std::out_of_range("no such form element");
    return *it;
}

FormElement& FormModel::mutableElement(ElementId id)
{
    const auto it = m_elements.find(id);
    if (it == m_elements.end())
        throw std::out_of_range("no such form element");
    return *it;
}

std::optional<ElementId> FormModel::topmostAt(QPoint point) const
{
    // The scan runs backwards, from the highest key, so the element drawn last wins; hidden
    // elements are skipped.
    for (auto it = m_elements.constEnd(); it != m_elements.constBegin();) {
        --it;
        if (it->visible && grabRect(*it).contains(point))
            return it.key();
    }
    return std::nullopt;
}

QRect FormModel::grabRect(const FormElement& element)
{
    QRect rect = element.rect();
    const bool slot = element.id.kind == ElementKind::RecipientSlot || element.id.kind == ElementKind::SenderSlot;
    // Only slots with a field name get the wider grab area; every other element uses its own rect.
    if (!slot || element.field.isEmpty())
        return rect;
    // For example, a label 30 wide whose field name measures 80 grabs 80 px, and a right-anchored
    // label keeps its right edge while the left moves out by 50.
    const int named = textLabelSize(element.font, element.field).width();
    if (rect.width() >= named)
        return rect;
    // A right-aligned label grows leftwards from the edge it keeps.
    if (element.rightAnchor)
        rect.setLeft(rect.right() + 1 - named);
    else
        rect.setWidth(named);
    return rect;
}

QPoint FormModel::setPos(ElementId id, QPoint pos)
{
    FormElement& element = mutableElement(id);
    const QPoint old = element.pos;
    // Nothing is resized; the old place is returned so the caller can restore it.
    element.pos = pos;
    reportChanged(id);
    return old;
}

void FormModel::setText(ElementId id, const QString& text)
{
    FormElement& element = mutableElement(id);
    // An unchanged text returns early unless the element is a placeholder, which still needs its
    // flag cleared.
    if (element.text == text && !element.placeholder)
        return; // wrapping sets a slot to the text it already holds
    element.text = text;
    element.placeholder = false;
    // The width may be left pending; measuredWidth or the next Now resize measures it.
    resize(element, Measure::WhenAsked);
    reportChanged(id);
}

void FormModel::setVisible(ElementId id, bool visible)
{
    mutableElement(id).visible = visible;
    reportChanged(id);
}

ElementFont FormModel::setFont(ElementId id, const ElementFont& font)
{
    FormElement& element = mutableElement(id);
    const ElementFont old = element.font;
    element.font = font;
    resize(element);
    reportChanged(id);
    return old;
}

void FormModel::setSize(ElementId id, QSize size)
{
    FormElement& element = mutableElement(id);
    // Auto-sized elements ignore the given size but are still reported.
    if (!element.autoSize)
        element.size = size;
    reportChanged(id);
}

void FormModel::setRightAnchor(ElementId id, std::optional<int> anchor)
{
    // Only the anchor changes: the label does not move and nothing is reported until
    // placeAtAnchor.
    mutableElement(id).rightAnchor = anchor;
}

void FormModel::placeAtAnchor(ElementId id)
{
    FormElement& element = mutableElement(id);
    if (!element.rightAnchor)
        return;
    // measuredWidth forces any pending measurement. For example, an anchor of 300 with a width of
    // 120 gives x = 180.
    element.pos.setX(*element.rightAnchor - measuredWidth(id));
    reportChanged(id);
}

void FormModel::setImage(ElementId id, const QImage& image)
{
    mutableElement(id).image = image;
    reportChanged(id);
}

void FormModel::copyGroupInto(SlotGroup group, TemplateParams& record) const
{
    SlotGroupWriter stored(group, record);
    const int count = this->count(slotKind(group));
    for (int n = 1; n <= count; ++n) {
        const FormElement& label = element({slotKind(group), n});
        // A right-anchored label (recipient slot 2 aligned "右齐") stores its right edge.
        const SlotPos pos{label.rightAnchor.value_or(label.pos.x()), label.pos.y()};
        // The record is written only where the place differs, so unchanged records keep their
        // bytes.
        if (stored.pos(n) != pos)
            stored.setPos(n, pos);
        FontSpec font = stored.font(n);
        // Only a changed colour alters the spec, so setFont writes back the stored font unchanged
        // otherwise.
        storeColor(font, label.font.color);
        stored.setFont(n, font);
    }
    // The slot count is written only when the form holds a different number of labels.
    if (stored.slotsInUse() != count)
        stored.setCount(count);
    if (contains({postDigitKind(group), 1})) {
        const FormElement& first = element({postDigitKind(group), 1});
        PostGroup post = stored.post();
        // A place shown pulled in from far away keeps its stored value until the digits move.
        if (first.pos != FormLayout::shown(post.x, post.y)) {
            post.x = first.pos.x();
            post.y = first.pos.y();
        }
        // The digits' colour is taken from digit 1.
        storeColor(post.font, first.font.color);
        stored.setPost(post);
    }
}

void FormModel::copyRecipientInto(TemplateParams& record) const
{
    copyGroupInto(SlotGroup::Recipient, record);
}

void FormModel::copySenderInto(TemplateParams& record) const
{
    copyGroupInto(SlotGroup::Sender, record);
}

void FormModel::copyIconInto(TemplateParams& record) const
{
    const QRect bounds = element({ElementKind::Icon, 1}).rect();
    // A rectangle shown pulled in from far away keeps its stored values until it changes.
    if (bounds == shownIconRect(record))
        return;
    // The record gets the icon's full rectangle as the canvas holds it.
    record.setIconBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
}

void FormModel::copyAllInto(TemplateParams& record) const
{
    // Only the recipient group, the sender group and the icon are written; notes and amount cells
    // are not copied here.
    copyRecipientInto(record);
    copySenderInto(record);
    copyIconInto(record);
}

} // namespace zorvex
