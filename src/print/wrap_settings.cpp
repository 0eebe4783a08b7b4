#include "print/wrap_settings.h"

#include "template/template_session.h"

#include <algorithm>

namespace zorvex {

const QStringList WrapSettings::GroupNames = {QStringLiteral("收件人内容"), QStringLiteral("发件人内容")};

namespace {

WrapSpec inRange(WrapSpec spec)
{
    return {std::clamp(spec.margin, WrapSettings::MarginMinimum, WrapSettings::MarginMaximum),
            std::clamp(spec.gap, WrapSettings::GapMinimum, WrapSettings::GapMaximum)};
}

} // namespace

QStringList WrapSettings::slotFields(SlotGroup group) const
{
    const TemplateParams& record = m_session.record();
    QStringList fields;
    const bool recipient = group == SlotGroup::Recipient;
    const int count = recipient ? record.sxrSlotsInUse() : record.fxrSlotsInUse();
    for (int n = 1; n <= count; ++n)
        fields.append(recipient ? record.sxrField(n) : record.fxrField(n));
    return fields;
}

WrapSpec WrapSettings::shown(SlotGroup group, int n) const
{
    const TemplateParams& record = m_session.record();
    return inRange(group == SlotGroup::Recipient ? record.sxrWrap(n) : record.fxrWrap(n));
}

void WrapSettings::store(SlotGroup group, int n, WrapSpec spec)
{
    TemplateParams& record = m_session.record();
    if (group == SlotGroup::Recipient)
        record.setSxrWrap(n, inRange(spec));
    else
        record.setFxrWrap(n, inRange(spec));
}

void WrapSettings::save() const
{
    m_session.saveRecord();
}

} // namespace zorvex
