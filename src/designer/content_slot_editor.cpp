/*
 * Edits one slot group's field list, postal field, spacing and alignments for the content dialogs,
 * against the record in memory. The constructor loads the stored state. The selection methods keep
 * m_availableRow and m_chosenRow in range or at -1. The editing methods act on those rows and
 * prompt when nothing is selected, and store() writes the list back.
 */
#include "designer/content_slot_editor.h"

#include "common/prompter.h"
#include "template/template_params.h"

#include <algorithm>

namespace zorvex {

const QString ContentSlotEditor::RecipientCaption = QStringLiteral("订单打印字段选择");
const QString ContentSlotEditor::SenderCaption = QStringLiteral("通讯单据用户字段选择");
const QString ContentSlotEditor::ChooseLeftMessage = QStringLiteral("请在左边列表中选择一个字段！");
const QString ContentSlotEditor::ChooseRightMessage = QStringLiteral("请在右边的列表中选择一个字段！");
const QString ContentSlotEditor::AtTopMessage = QStringLiteral("已经到达最前边！");
const QStringList ContentSlotEditor::Alignments = {QStringLiteral("左齐"), QStringLiteral("居中"), QStringLiteral("右齐")};

ContentSlotEditor::ContentSlotEditor(SlotGroup group, TemplateParams& record, QStringList tableFields,
                                     Prompter& prompter)
    : m_group(group)
    , m_record(record)
    , m_prompter(prompter)
    , m_available(std::move(tableFields))
    , m_alignmentShown(Alignments.first())
{
    // Loads slots 1..slotsInUse() in order; a stored spacing outside 0..1000 is clamped, e.g. 1200
    // shows as 1000.
    const SlotGroupView stored(group, record);
    for (int n = 1; n <= stored.slotsInUse(); ++n)
        m_chosen.append(stored.field(n));
    m_postal = stored.post().fieldName;
    m_spacing = std::clamp(stored.postSpacing(), SpacingMinimum, SpacingMaximum);
}

QString ContentSlotEditor::caption() const
{
    return m_group == SlotGroup::Recipient ? RecipientCaption : SenderCaption;
}

void ContentSlotEditor::selectAvailable(int row)
{
    // Any row outside the list, including -1, clears the selection.
    m_availableRow = row >= 0 && row < m_available.size() ? row : -1;
}

void ContentSlotEditor::selectChosen(int row)
{
    m_chosenRow = row >= 0 && row < m_chosen.size() ? row : -1;
    // Places are 1-based, so row 0 is place 1. An empty stored alignment shows as the first
    // choice, "左齐".
    const int place = m_chosenRow + 1;
    if (hasAlignment() && m_chosenRow >= 0 && place <= TemplateParams::SlotEntries) {
        const QString stored = m_record.sxrAlign(place);
        m_alignmentShown = stored.isEmpty() ? Alignments.first() : stored;
    }
}

void ContentSlotEditor::add()
{
    if (m_availableRow < 0) {
        m_prompter.message(ChooseLeftMessage);
        return;
    }
    // The left list keeps the field, so it can be added again.
    m_chosen.append(m_available.at(m_availableRow));
}

void ContentSlotEditor::addAll()
{
    // Replaces the right list with all table fields in table order.
    m_chosen = m_available;
    m_chosenRow = -1;
}

void ContentSlotEditor::moveUp()
{
    // With nothing selected this also reports reaching the top.
    if (m_chosenRow <= 0) {
        m_prompter.message(AtTopMessage);
        return;
    }
    m_chosen.swapItemsAt(m_chosenRow, m_chosenRow - 1);
    selectChosen(m_chosenRow - 1);
}

void ContentSlotEditor::moveDown()
{
    if (m_chosenRow < 0) {
        m_prompter.message(ChooseRightMessage);
        return;
    }
    // The last row moves no further and gives no message.
    if (m_chosenRow + 1 >= m_chosen.size())
        return;
    m_chosen.swapItemsAt(m_chosenRow, m_chosenRow + 1);
    selectChosen(m_chosenRow + 1);
}

void ContentSlotEditor::remove()
{
    if (m_chosenRow < 0) {
        m_prompter.message(ChooseRightMessage);
        return;
    }
    m_chosen.removeAt(m_chosenRow);
    m_chosenRow = -1;
}

void ContentSlotEditor::removeAll()
{
    m_chosen.clear();
    m_chosenRow = -1;
}

void ContentSlotEditor::takePostal()
{
    // Without a left selection the postal field stays as it is.
    if (m_availableRow >= 0)
        m_postal = m_available.at(m_availableRow);
}

void ContentSlotEditor::clearPostal()
{
    m_postal.clear();
}

void ContentSlotEditor::setSpacing(int tenths)
{
    m_spacing = std::clamp(tenths, SpacingMinimum, SpacingMaximum);
}

void ContentSlotEditor::chooseAlignment(const QString& alignment)
{
    if (!hasAlignment())
        return;
    // The shown alignment changes even with no row selected; only a selected place is written.
    m_alignmentShown = alignment;
    const int place = m_chosenRow + 1;
    // The record has alignments for places 1..60 only; a place beyond them takes none.
    if (m_chosenRow >= 0 && place <= TemplateParams::SlotEntries)
        m_record.setSxrAlign(place, alignment);
}

void ContentSlotEditor::store()
{
    SlotGroupWriter stored(m_group, m_record);
    // Example: 35 recipient fields store slots 1..30 and a count of 30; the rest stay only in the
    // dialog's list.
    const int count =
        std::min<int>(m_chosen.size(), m_group == SlotGroup::Recipient ? RecipientSlotsStored : SenderSlotsStored);
    for (int n = 1; n <= count; ++n)
        stored.setField(n, m_chosen.at(n - 1));
    // Read, change, write back: the post group's other settings are kept.
    PostGroup post = stored.post();
    post.fieldName = m_postal;
    stored.setCount(count);
    stored.setPost(post);
    stored.setPostSpacing(m_spacing);
}

} // namespace zorvex
