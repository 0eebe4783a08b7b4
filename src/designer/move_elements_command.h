#pragma once

#include "form/form_element.h"

#include <QList>
#include <QPoint>
#include <QUndoCommand>

#include <memory>

namespace zorvex {

class FormModel;
class TemplateParams;

// Moves elements of the form to new positions (a drag step, a rescue). Besides the positions it
// keeps what is stored in the record at once while an element moves: capital positions,
// the amount cells' corner, note positions and the right edge of a right-aligned slot 2. A drag
// pushes one command per pointer move; all but the first are mergeable, so a drag is one step.
class MoveElementsCommand : public QUndoCommand {
public:
    MoveElementsCommand(FormModel& model, TemplateParams& record, QList<ElementId> ids, QList<QPoint> positions,
                        bool mergeable, QUndoCommand* parent = nullptr);
    ~MoveElementsCommand() override;

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    struct Stored;
    void swap();

    FormModel& m_model;
    TemplateParams& m_record;
    QList<ElementId> m_ids;
    QList<QPoint> m_positions; // the positions not currently in the model
    bool m_mergeable;
    std::unique_ptr<Stored> m_storedBefore;
};

} // namespace zorvex
