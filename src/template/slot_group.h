#pragma once

#include "template/template_records.h"

#include <QString>

namespace zorvex {

class TemplateParams;

// The two groups of slots a form has: the order's recipient (sxr… in the record) and the
// sender (fxr…).
enum class SlotGroup { Recipient, Sender };

// One group's part of the record, so that code treating both groups alike is written once.
class SlotGroupView {
public:
    SlotGroupView(SlotGroup group, const TemplateParams& record) : m_group(group), m_record(record) {}

    SlotGroup group() const { return m_group; }
    bool isRecipient() const { return m_group == SlotGroup::Recipient; }

    int slotsInUse() const;
    SlotPos pos(int n) const;
    QString field(int n) const;
    FontSpec font(int n) const;
    WrapSpec wrap(int n) const;
    PostGroup post() const;
    int postSpacing() const;

protected:
    SlotGroup m_group;
    const TemplateParams& m_record;
};

// The same view that also writes the group's part of the record.
class SlotGroupWriter : public SlotGroupView {
public:
    SlotGroupWriter(SlotGroup group, TemplateParams& record) : SlotGroupView(group, record), m_writable(record) {}

    void setCount(int count);
    void setPos(int n, SlotPos pos);
    void setField(int n, const QString& field);
    void setFont(int n, const FontSpec& font);
    void setWrap(int n, WrapSpec wrap);
    void setPost(const PostGroup& post);
    void setPostSpacing(int tenths);

private:
    TemplateParams& m_writable;
};

} // namespace zorvex
