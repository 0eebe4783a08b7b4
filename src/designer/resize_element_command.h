#pragma once

#include "form/form_element.h"

#include <QSize>
#include <QUndoCommand>

namespace zorvex {

class FormModel;

// A new size for a fixed-size element (a note's box, the icon). Only the canvas changes: a note's
// size reaches the record through its dialog's "保存", the icon's rectangle at the save command.
// Undo and redo are the same swap; the steps of one arrow held down merge.
class ResizeElementCommand : public QUndoCommand {
public:
    ResizeElementCommand(FormModel& model, ElementId id, QSize size, QUndoCommand* parent = nullptr);

    void redo() override { swap(); }
    void undo() override { swap(); }
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    void swap();

    FormModel& m_model;
    ElementId m_element;
    QSize m_size; // the size not currently in the model
};

} // namespace zorvex
