/*
 * Each factory copies the session's barcode set, applies one edit to the copy and wraps it in a
 * command. Undo and redo both call swap(), which puts the held set into the session and keeps the
 * one it replaced, so each call alternates between the two sets.
 */
#include "designer/barcode_edit_command.h"

#include "template/template_session.h"

#include <utility>

namespace zorvex {

BarcodeEditCommand::BarcodeEditCommand(TemplateSession& session, BarcodeSet other, const QString& text)
    : QUndoCommand(text), m_session(session), m_other(std::move(other))
{
}

BarcodeEditCommand* BarcodeEditCommand::adding(TemplateSession& session, const BarcodeElement& element)
{
    BarcodeSet set = session.barcodes();
    set.elements.append(element);
    return new BarcodeEditCommand(session, std::move(set), QStringLiteral("添加条码"));
}

BarcodeEditCommand* BarcodeEditCommand::changing(TemplateSession& session, int index, const BarcodeElement& element)
{
    BarcodeSet set = session.barcodes();
    // An index out of range leaves the copy unchanged, so this command swaps in a set equal to the
    // current one.
    if (index >= 0 && index < set.elements.size())
        set.elements[index] = element;
    return new BarcodeEditCommand(session, std::move(set), QStringLiteral("修改条码"));
}

BarcodeEditCommand* BarcodeEditCommand::deleting(TemplateSession& session, int index)
{
    BarcodeSet set = session.barcodes();
    if (index >= 0 && index < set.elements.size())
        set.elements.removeAt(index);
    return new BarcodeEditCommand(session, std::move(set), QStringLiteral("删除条码"));
}

void BarcodeEditCommand::swap()
{
    BarcodeSet current = m_session.barcodes();
    m_session.setBarcodes(std::exchange(m_other, std::move(current)));
}

} // namespace zorvex
