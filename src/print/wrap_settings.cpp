/*
 * Reads and writes one slot's wrap settings in the open template's record through SlotGroupView
 * and SlotGroupWriter. Both values are clamped into the dialog's ranges on the way in and on the
 * way out. save() hands the record to the session to write.
 */
#include "print/wrap_settings.h"

#include "template/template_session.h"

#include <algorithm>

namespace zorvex {

const QStringList WrapSettings::GroupNames = {QStringLiteral("收件人内容"), QStringLiteral("发件人内容")};

namespace {

WrapSpec inRange(WrapSpec spec)
{
    // For example, a stored margin of 5 shows as 10, and a gap of 250 shows as 200.
    return {std::clamp(spec.margin, WrapSettings::MarginMinimum, WrapSettings::MarginMaximum),
            std::clamp(spec.gap, WrapSettings::GapMinimum, WrapSettings::GapMaximum)};
}

} // namespace

QStringList WrapSettings::slotFields(SlotGroup group) const
{
    const SlotGroupView stored(group, m_session.record());
    QStringList fields;
    // Slots run from 1 up to slotsInUse, so a group with no slots in use gives an empty list.
    for (int n = 1; n <= stored.slotsInUse(); ++n)
        fields.append(stored.field(n));
    return fields;
}

WrapSpec WrapSettings::shown(SlotGroup group, int n) const
{
    return inRange(SlotGroupView(group, m_session.record()).wrap(n));
}

void WrapSettings::store(SlotGroup group, int n, WrapSpec spec)
{
    SlotGroupWriter(group, m_session.record()).setWrap(n, inRange(spec));
}

void WrapSettings::save() const
{
    m_session.saveRecord();
}

} // namespace zorvex
