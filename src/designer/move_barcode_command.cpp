#include "designer/move_barcode_command.h"

#include "template/template_session.h"

namespace zorvex {

MoveBarcodeCommand::MoveBarcodeCommand(TemplateSession& session, int index, QPointF positionMm, bool mergeable,
                                       QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("移动条码"), parent),
      m_session(session),
      m_index(index),
      m_position(positionMm),
      m_mergeable(mergeable)
{
}

bool MoveBarcodeCommand::mergeWith(const QUndoCommand* other)
{
    // The position from before the drag stays here; the later one is already in the session.
    const auto* next = static_cast<const MoveBarcodeCommand*>(other);
    return next->m_mergeable && next->m_index == m_index;
}

void MoveBarcodeCommand::swap()
{
    BarcodeSet set = m_session.barcodes();
    if (m_index < 0 || m_index >= set.elements.size())
        return;
    BarcodeElement& element = set.elements[m_index];
    const QPointF was(element.xMm, element.yMm);
    // A box never starts left of or above the form.
    element.xMm = qMax(0.0, m_position.x());
    element.yMm = qMax(0.0, m_position.y());
    m_position = was;
    m_session.setBarcodes(std::move(set));
}

} // namespace zorvex
