#pragma once

#include "form/form_model.h"
#include "template/template_records.h"

#include <QStringList>

namespace zorvex {

class TemplateSession;

// What the wrap dialog edits: the wrap position (margin, 0.1 mm from the form's right edge) and
// the line gap (canvas px) of one recipient or sender slot, in the open template's record.
// Stored values take effect at the next binding and last for the run; save() writes the file.
class WrapSettings {
public:
    static constexpr int MarginMinimum = 10;
    static constexpr int MarginMaximum = 3000;
    static constexpr int MarginStep = 10;
    static constexpr int GapMinimum = 0;
    static constexpr int GapMaximum = 200;
    static const QStringList GroupNames; // "收件人内容", "发件人内容", in SlotGroup order

    explicit WrapSettings(TemplateSession& session) : m_session(session) {}

    // Field names of slots 1..count of `group`, in slot order.
    QStringList slotFields(SlotGroup group) const;
    // The slot's settings as the controls show them: pulled into their ranges.
    WrapSpec shown(SlotGroup group, int n) const;
    // Stores both values, pulled into range, into the record.
    void store(SlotGroup group, int n, WrapSpec spec);
    // Writes the record to the open template's file; throws Error when none is open or it fails.
    void save() const;

private:
    TemplateSession& m_session;
};

} // namespace zorvex
