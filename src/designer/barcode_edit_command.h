#pragma once

#include "barcode/barcode_element.h"

#include <QUndoCommand>

namespace zorvex {

class TemplateSession;

// Adds, changes or deletes one barcode element of the open template as one undo step. It keeps
// the whole set from the other side of the step, so undo and redo give back exactly what was
// there, unknown keys included; the save writes whatever the session holds.
class BarcodeEditCommand : public QUndoCommand {
public:
    static BarcodeEditCommand* adding(TemplateSession& session, const BarcodeElement& element);
    static BarcodeEditCommand* changing(TemplateSession& session, int index, const BarcodeElement& element);
    static BarcodeEditCommand* deleting(TemplateSession& session, int index);

    void redo() override { swap(); }
    void undo() override { swap(); }

private:
    BarcodeEditCommand(TemplateSession& session, BarcodeSet other, const QString& text);
    void swap();

    TemplateSession& m_session;
    BarcodeSet m_other; // the set not currently in the session
};

} // namespace zorvex
