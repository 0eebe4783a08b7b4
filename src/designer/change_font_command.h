#pragma once

#include "form/form_element.h"

#include <QList>
#include <QString>
#include <QUndoCommand>

namespace zorvex {

class FormModel;
class TemplateParams;

// A record font whose face name and printed size a font choice writes.
struct RecordFontRef {
    enum class Kind { RecipientSlot, SenderSlot, RecipientPost, SenderPost, Capital };
    Kind kind;
    int index = 1;
};

// The face name and printed size written into a record font; the rest of it stays.
struct RecordFontValue {
    RecordFontRef ref;
    QString name;
    int size = 0;
};

// A font choice: new canvas fonts for some elements and new names and sizes in the record.
// Undo and redo are the same swap.
class ChangeFontCommand : public QUndoCommand {
public:
    ChangeFontCommand(FormModel& model, TemplateParams& record, QList<std::pair<ElementId, ElementFont>> fonts,
                      QList<RecordFontValue> recordFonts, QUndoCommand* parent = nullptr);

    void redo() override { swap(); }
    void undo() override { swap(); }
    int id() const override;

private:
    void swap();

    FormModel& m_model;
    TemplateParams& m_record;
    QList<std::pair<ElementId, ElementFont>> m_fonts;
    QList<RecordFontValue> m_recordFonts;
};

} // namespace zorvex
