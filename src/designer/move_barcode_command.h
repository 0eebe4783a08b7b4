#pragma once

#include <QPointF>
#include <QUndoCommand>

namespace zorvex {

class TemplateSession;

// Moves barcode element `index` of the open template to a new top-left corner in mm. A drag
// pushes one per pointer move; all but the first are mergeable, so a drag is one undo step.
class MoveBarcodeCommand : public QUndoCommand {
public:
    // Beside the designer's own ids (UndoId), so a barcode drag never merges with another kind.
    static constexpr int Id = 100;

    MoveBarcodeCommand(TemplateSession& session, int index, QPointF positionMm, bool mergeable,
                       QUndoCommand* parent = nullptr);

    void redo() override { swap(); }
    void undo() override { swap(); }
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    void swap();

    TemplateSession& m_session;
    int m_index;
    QPointF m_position; // the position not currently in the session
    bool m_mergeable;
};

} // namespace zorvex
