#include "designer/resize_element_command.h"

#include "form/form_model.h"
#include "designer/undo_ids.h"

namespace zorvex {

ResizeElementCommand::ResizeElementCommand(FormModel& model, ElementId id, QSize size, QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("Resize"), parent), m_model(model), m_element(id), m_size(size)
{
}

int ResizeElementCommand::id() const
{
    return int(UndoId::ResizeElement);
}

bool ResizeElementCommand::mergeWith(const QUndoCommand* other)
{
    // The size before the first step stays here; the later step's target is already in the model.
    return static_cast<const ResizeElementCommand*>(other)->m_element == m_element;
}

void ResizeElementCommand::swap()
{
    const QSize old = m_model.element(m_element).size;
    m_model.setSize(m_element, m_size);
    m_size = old;
}

} // namespace zorvex
