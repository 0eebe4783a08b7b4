/*
 * Routes every read and write either to the recipient's sxr… accessors or to the sender's fxr…
 * accessors of TemplateParams, chosen by the group fixed at construction. Callers can therefore
 * handle both groups with one code path. SlotGroupWriter keeps a mutable reference to the same
 * record that its view reads, so its writes show in its own reads. Both classes hold references,
 * so the record must outlive them.
 */
#include "template/slot_group.h"

#include "template/template_params.h"

namespace zorvex {

int SlotGroupView::slotsInUse() const
{
    // The group is tested on each call; the slot index n is passed on unchecked.
    return isRecipient() ? m_record.sxrSlotsInUse() : m_record.fxrSlotsInUse();
}

SlotPos SlotGroupView::pos(int n) const
{
    return isRecipient() ? m_record.sxrPos(n) : m_record.fxrPos(n);
}

QString SlotGroupView::field(int n) const
{
    return isRecipient() ? m_record.sxrField(n) : m_record.fxrField(n);
}

FontSpec SlotGroupView::font(int n) const
{
    return isRecipient() ? m_record.sxrFont(n) : m_record.fxrFont(n);
}

WrapSpec SlotGroupView::wrap(int n) const
{
    return isRecipient() ? m_record.sxrWrap(n) : m_record.fxrWrap(n);
}

PostGroup SlotGroupView::post() const
{
    return isRecipient() ? m_record.sxrPost() : m_record.fxrPost();
}

int SlotGroupView::postSpacing() const
{
    return isRecipient() ? m_record.sxrPostSpacing() : m_record.fxrPostSpacing();
}

void SlotGroupWriter::setCount(int count)
{
    // The conditional only picks which setter runs; its void result is discarded.
    isRecipient() ? m_writable.setSxrCount(count) : m_writable.setFxrCount(count);
}

void SlotGroupWriter::setPos(int n, SlotPos pos)
{
    isRecipient() ? m_writable.setSxrPos(n, pos) : m_writable.setFxrPos(n, pos);
}

void SlotGroupWriter::setField(int n, const QString& field)
{
    isRecipient() ? m_writable.setSxrField(n, field) : m_writable.setFxrField(n, field);
}

void SlotGroupWriter::setFont(int n, const FontSpec& font)
{
    isRecipient() ? m_writable.setSxrFont(n, font) : m_writable.setFxrFont(n, font);
}

void SlotGroupWriter::setWrap(int n, WrapSpec wrap)
{
    isRecipient() ? m_writable.setSxrWrap(n, wrap) : m_writable.setFxrWrap(n, wrap);
}

void SlotGroupWriter::setPost(const PostGroup& post)
{
    isRecipient() ? m_writable.setSxrPost(post) : m_writable.setFxrPost(post);
}

void SlotGroupWriter::setPostSpacing(int tenths)
{
    isRecipient() ? m_writable.setSxrPostSpacing(tenths) : m_writable.setFxrPostSpacing(tenths);
}

} // namespace zorvex
