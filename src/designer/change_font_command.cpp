/*
 * One undoable font change over canvas elements and font slots of the template record. Each stored
 * value is the font not currently applied; swap() exchanges each one with the live font, so a
 * second call puts everything back. The id tags font changes for the undo stack.
 */
#include "designer/change_font_command.h"

#include "form/form_model.h"
#include "designer/undo_ids.h"
#include "template/template_params.h"

namespace zorvex {

namespace {

FontSpec readFont(const TemplateParams& record, RecordFontRef ref)
{
    using K = RecordFontRef::Kind;
    switch (ref.kind) {
    // Slot kinds and Capital use the index; the post kinds ignore it.
    case K::RecipientSlot: return record.sxrFont(ref.index);
    case K::SenderSlot: return record.fxrFont(ref.index);
    case K::RecipientPost: return record.sxrPost().font;
    case K::SenderPost: return record.fxrPost().font;
    case K::Capital: return record.capitalFont(ref.index);
    }
    return {};
}

void writeFont(TemplateParams& record, RecordFontRef ref, const FontSpec& font)
{
    using K = RecordFontRef::Kind;
    switch (ref.kind) {
    case K::RecipientSlot: record.setSxrFont(ref.index, font); break;
    case K::SenderSlot: record.setFxrFont(ref.index, font); break;
    // A post font sits inside its PostGroup, so the whole group is read, its font replaced, and
    // the group written back, keeping its other members.
    case K::RecipientPost: {
        PostGroup post = record.sxrPost();
        post.font = font;
        record.setSxrPost(post);
        break;
    }
    case K::SenderPost: {
        PostGroup post = record.fxrPost();
        post.font = font;
        record.setFxrPost(post);
        break;
    }
    case K::Capital: record.setCapitalFont(ref.index, font); break;
    }
}

} // namespace

ChangeFontCommand::ChangeFontCommand(FormModel& model, TemplateParams& record,
                                     QList<std::pair<ElementId, ElementFont>> fonts,
                                     QList<RecordFontValue> recordFonts, QUndoCommand* parent)
    : QUndoCommand(QStringLiteral("修改字体"), parent)
    , m_model(model)
    , m_record(record)
    , m_fonts(std::move(fonts))
    , m_recordFonts(std::move(recordFonts))
{
}

int ChangeFontCommand::id() const
{
    return int(UndoId::ChangeFont);
}

void ChangeFontCommand::swap()
{
    // The value setFont returns replaces the stored one, ready for the next swap.
    for (auto& [id, font] : m_fonts)
        font = m_model.setFont(id, font);
    for (RecordFontValue& value : m_recordFonts) {
        FontSpec font = readFont(m_record, value.ref);
        // Only the name and size are exchanged; the record font's other members are written back
        // unchanged.
        std::swap(font.name, value.name);
        std::swap(font.size, value.size);
        writeFont(m_record, value.ref, font);
    }
}

} // namespace zorvex
