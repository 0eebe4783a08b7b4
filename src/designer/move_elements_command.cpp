/*
 * Makes a move of a list of form elements undoable, together with the record fields that must
 * follow them at once. redo swaps the held positions with the model's, then writes capital, note,
 * amount-box and right-anchored recipient-slot positions into the record. undo swaps back and
 * restores those record fields from a Stored snapshot taken on the first redo only. Since a merge
 * keeps the earlier command's positions and snapshot, a merged drag undoes to where its first move
 * started.
 */
#include "designer/move_elements_command.h"

#include "form/form_model.h"
#include "designer/undo_ids.h"
#include "template/template_params.h"


namespace zorvex {

// The record fields that follow the moved elements, as they were before the first move.
struct MoveElementsCommand::Stored {
    QList<std::pair<int, SlotPos>> capitals;
    QList<std::pair<int, SlotPos>> notes;
    std::optional<SlotPos> amountBox;
    std::optional<int> slot2X;
    std::optional<int> slot2Anchor;

    // Called before the first swap, so every value read is the one from before the move.
    static Stored take(const FormModel& model, const TemplateParams& record, const QList<ElementId>& ids)
    {
        Stored s;
        for (const ElementId& id : ids) {
            switch (id.kind) {
            case ElementKind::Capital: s.capitals.append({id.index, record.capitalPos(id.index)}); break;
            case ElementKind::Note: s.notes.append({id.index, record.notePos(id.index)}); break;
            case ElementKind::AmountCell:
                // Only the cell with index 9 carries the amount box's corner in the record; moves
                // of other cells store nothing here.
                if (id.index == 9)
                    s.amountBox = SlotPos{record.amountBoxX(), record.amountBoxY()};
                break;
            case ElementKind::RecipientSlot:
                // For a right-aligned slot the record's x is its right edge, so the old x and
                // anchor are both kept to put the edge back.
                if (model.element(id).rightAnchor) {
                    s.slot2X = record.sxrPos(id.index).x;
                    s.slot2Anchor = model.element(id).rightAnchor;
                }
                break;
            default: break;
            }
        }
        return s;
    }

    void restore(FormModel& model, TemplateParams& record) const
    {
        for (const auto& [k, pos] : capitals)
            record.setCapitalPos(k, pos);
        for (const auto& [n, pos] : notes)
            record.setNotePos(n, pos);
        if (amountBox) {
            record.setAmountBoxX(amountBox->x);
            record.setAmountBoxY(amountBox->y);
        }
        if (slot2X) {
            // Only x is restored, from the snapshot; y keeps what the record now holds.
            record.setSxrPos(2, {*slot2X, record.sxrPos(2).y});
            model.setRightAnchor({ElementKind::RecipientSlot, 2}, slot2Anchor);
        }
    }
};

namespace {

// Capitals, amount cells and notes are stored while they move, and a right-aligned
// slot 2 takes its new right edge as anchor; every other position waits for the save.
void storeAtOnce(FormModel& model, TemplateParams& record, const QList<ElementId>& ids)
{
    for (const ElementId& id : ids) {
        const FormElement& e = model.element(id);
        switch (id.kind) {
        case ElementKind::Capital: record.setCapitalPos(id.index, {e.pos.x(), e.pos.y()}); break;
        case ElementKind::Note: record.setNotePos(id.index, {e.pos.x(), e.pos.y()}); break;
        case ElementKind::AmountCell:
            if (id.index == 9) {
                record.setAmountBoxX(e.pos.x());
                record.setAmountBoxY(e.pos.y());
            }
            break;
        case ElementKind::RecipientSlot:
            if (e.rightAnchor) {
                // The anchor is the new right edge: a slot at x 100 and 80 px wide stores 180 as
                // its x.
                const int anchor = e.pos.x() + e.size.width();
                model.setRightAnchor(id, anchor);
                record.setSxrPos(id.index, {anchor, record.sxrPos(id.index).y});
            }
            break;
        default: break;
        }
    }
}

} // namespace

MoveElementsCommand::MoveElementsCommand(FormModel& model, TemplateParams& record, QList<ElementId> ids,
                                         QList<QPoint> positions, bool mergeable, QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("移动"), parent)
    , m_model(model)
    , m_record(record)
    , m_ids(std::move(ids))
    , m_positions(std::move(positions))
    , m_mergeable(mergeable)
{
}

MoveElementsCommand::~MoveElementsCommand() = default;

void MoveElementsCommand::redo()
{
    // Taken once; later redos after an undo reuse the same snapshot.
    if (!m_storedBefore)
        m_storedBefore = std::make_unique<Stored>(Stored::take(m_model, m_record, m_ids));
    swap();
    // Runs after swap so it reads the positions the elements have just taken.
    storeAtOnce(m_model, m_record, m_ids);
}

void MoveElementsCommand::undo()
{
    swap();
    // Undo only follows a redo, so the snapshot exists here.
    m_storedBefore->restore(m_model, m_record);
}

int MoveElementsCommand::id() const
{
    return int(UndoId::MoveElements);
}

bool MoveElementsCommand::mergeWith(const QUndoCommand* other)
{
    // We keep the positions from before the drag; the model already shows the later ones.
    const auto* o = static_cast<const MoveElementsCommand*>(other);
    // QUndoStack calls this only for a command with the same id(), which makes the cast valid;
    // only a mergeable follow-up over the identical id list merges.
    return o->m_mergeable && o->m_ids == m_ids;
}

void MoveElementsCommand::swap()
{
    // setPos returns the position it replaced, so each swap exchanges model and held positions and
    // two swaps return to the start. Both lists must have the same length.
    for (qsizetype i = 0; i < m_ids.size(); ++i)
        m_positions[i] = m_model.setPos(m_ids[i], m_positions[i]);
}

} // namespace zorvex
