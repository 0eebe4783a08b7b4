/*
 * Keeps each note's text state and the icon's picture path beside the form editor, and turns the
 * note and icon dialogs' actions into record writes, undoable edits and messages. takeBuild, run
 * on every rebuilt signal, resets the note texts from what the build read; editNoteText changes a
 * text on the canvas and saveNoteTexts writes the changed ones to their files. The note-count
 * dialog is begin (drag released, history cleared, notes discarded), step or save, then end, which
 * recreates the notes and finds texts for any note not yet tracked. Box sizes go through resize,
 * fonts through ChangeFontCommand, and picture load failures become messages.
 */
#include "designer/overlay_editor.h"

#include "common/error.h"
#include "common/prompter.h"
#include "designer/change_font_command.h"
#include "form/form_builder.h"
#include "designer/form_editor.h"
#include "form/icon_picture.h"
#include "form/note_files.h"
#include "designer/resize_element_command.h"
#include "template/template_params.h"
#include "template/template_session.h"

#include <algorithm>

namespace zorvex {

const QString OverlayEditor::NoteCountNotNumberMessage = QStringLiteral("留言数量应该填写数字!");
const QString OverlayEditor::NoteCountRangeMessage = QStringLiteral("留言数量应该在 0 到 30 之间!");
const QString OverlayEditor::NoteSizeNotNumberMessage = QStringLiteral("尺寸应该填写数字!");
const QString OverlayEditor::NoteSizeRangeMessage = QStringLiteral("尺寸应该在 1 到 1000 之间!");

namespace {

QString defaultText(int n)
{
    // For n 3 this gives "留言3"; showNoteText compares against it to tell a note nobody wrote.
    return QStringLiteral("留言") + QString::number(n);
}

// A whole number as typed, spaces around it allowed.
std::optional<int> wholeNumber(const QString& typed)
{
    bool ok = false;
    // toInt fails on an empty text, other characters or a value outside int, which gives nothing;
    // " 12 " gives 12.
    const int value = typed.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

OverlayEditor::OverlayEditor(FormEditor& editor, QObject* parent)
    : QObject(parent), m_editor(editor)
{
    // Connected here so that every rebuild replaces the tracked texts before the views read them.
    connect(&editor, &FormEditor::rebuilt, this, &OverlayEditor::takeBuild);
}

void OverlayEditor::message(const QString& text)
{
    m_editor.prompter().message(text);
}

void OverlayEditor::takeBuild(const FormBuildReport& report)
{
    m_notes.clear();
    const FormModel& model = m_editor.model();
    for (int n = 1; n <= model.count(ElementKind::Note); ++n) {
        const bool fromFile = report.noteTexts.contains(n);
        const QString text = fromFile ? report.noteTexts.value(n) : defaultText(n);
        // read and current start equal, so a fresh build has no unsaved texts; a note without a
        // file gets the default text and fromFile false.
        m_notes.insert(n, NoteText{text, text, fromFile});
    }
    // The path in memory changes only when a shown icon looked its picture up.
    if (report.iconLookedUp)
        m_iconPath = report.iconPath;
}

QString OverlayEditor::noteText(int n) const
{
    return m_notes.contains(n) ? m_notes.value(n).current : defaultText(n);
}

void OverlayEditor::editNoteText(int n, const QString& text)
{
    if (!m_editor.model().contains(note(n)))
        return;
    NoteText& state = m_notes[n];
    // operator[] inserts an empty entry for an untracked note; setting read to the default makes
    // typing the default back count as unchanged.
    if (state.read.isNull())
        state.read = defaultText(n);
    state.current = text;
    m_editor.model().setText(note(n), text);
}

bool OverlayEditor::hasUnsavedTexts() const
{
    return std::any_of(m_notes.cbegin(), m_notes.cend(), [](const NoteText& t) { return t.current != t.read; });
}

void OverlayEditor::saveNoteTexts()
{
    const TemplateSession& session = m_editor.session();
    if (!session.isOpen())
        return;
    const int count = m_editor.model().count(ElementKind::Note);
    for (int n = 1; n <= count; ++n) {
        const auto it = m_notes.find(n);
        // Untracked and unchanged notes are skipped; after a write read equals current, so a
        // second save writes nothing.
        if (it == m_notes.end() || it->current == it->read)
            continue;
        // A throw here leaves earlier notes marked saved and the failing and later ones still
        // unsaved.
        NoteFiles::write(session.appDir(), session.name(), n, it->current);
        it->read = it->current;
        it->fromFile = true;
    }
}

void OverlayEditor::beginNoteCount()
{
    m_editor.release();
    // The history refers to the notes about to leave the canvas; unsaved edits stay marked.
    QUndoStack& history = m_editor.undoStack();
    // clear() leaves the stack clean; resetClean() then keeps it from being clean, so edits made
    // before the dialog still count as unsaved.
    const bool saved = history.isClean();
    history.clear();
    if (!saved)
        history.resetClean();
    // m_notes is kept, so endNoteCount finds the typed texts again.
    m_editor.model().discardNotes();
}

int OverlayEditor::noteCountShown() const
{
    // The record may hold a count outside 0..30; 45 shows as 30 and -1 as 0.
    return std::clamp(m_editor.record().noteCount(), 0, MaxNotes);
}

void OverlayEditor::stepNoteCount(int count)
{
    m_editor.record().setNoteCount(std::clamp(count, 0, MaxNotes));
}

bool OverlayEditor::saveNoteCount(const QString& typed)
{
    const std::optional<int> count = wholeNumber(typed);
    if (!count) {
        message(NoteCountNotNumberMessage);
        return false;
    }
    // The record holds 30 notes; a count outside would point past them.
    if (*count < 0 || *count > MaxNotes) {
        message(NoteCountRangeMessage);
        return false;
    }
    m_editor.record().setNoteCount(*count);
    // Stored in memory first, then the parameter file is written.
    m_editor.session().saveRecord();
    return true;
}

void OverlayEditor::endNoteCount()
{
    FormModel& model = m_editor.model();
    // Notes are recreated for the stored count; a note the count added has no entry and reads its
    // file below.
    model.createNotes(m_editor.record());
    const TemplateSession& session = m_editor.session();
    QStringList problems;
    for (int n = 1; n <= model.count(ElementKind::Note); ++n) {
        if (!m_notes.contains(n)) {
            std::optional<QString> text;
            if (session.isOpen())
                text = NoteFiles::read(session.appDir(), session.name(), n, problems);
            const QString shown = text.value_or(defaultText(n));
            m_notes.insert(n, NoteText{shown, shown, text.has_value()});
        }
        showNoteText(n);
    }
    if (!problems.isEmpty())
        message(problems.join(u'\n'));
}

void OverlayEditor::showNoteText(int n)
{
    const NoteText& state = m_notes.value(n);
    // A note nobody wrote keeps its sample text, which is not for paper.
    if (state.fromFile || state.current != defaultText(n))
        m_editor.model().setText(note(n), state.current);
}

OverlayEditor::NoteFields OverlayEditor::noteFields(int n) const
{
    const FormElement& e = m_editor.model().element(note(n));
    return NoteFields{e.font.family, QString::number(e.font.pointSize), e.size};
}

std::optional<FontChoice> OverlayEditor::chooseNoteFont(int n, FontChooser& chooser)
{
    m_editor.release();
    // A note dropped by the count dialog has nothing to change.
    if (!m_editor.model().contains(note(n)))
        return std::nullopt;
    const ElementFont shown = m_editor.model().element(note(n)).font;
    const std::optional<FontChoice> choice = chooser.chooseFont(
        FontChoice{shown.family, shown.pointSize, shown.bold, shown.italic, shown.underline, shown.color});
    if (!choice)
        return std::nullopt;
    // The face is checked before anything is pushed, so a refusal leaves no undo step.
    if (!FontSpec::nameFits(choice->family)) {
        message(FormEditor::FaceTooLongMessage.arg(choice->family));
        return std::nullopt;
    }
    // Notes show their font at the printed size; the record takes it at "保存".
    const ElementFont font{choice->family, choice->pointSize, choice->bold, choice->italic, choice->underline, choice->color};
    m_editor.undoStack().push(new ChangeFontCommand(m_editor.model(), m_editor.record(), {{note(n), font}}, {}));
    return choice;
}

void OverlayEditor::setNoteBox(int n, QSize box)
{
    if (m_editor.model().contains(note(n)))
        resize(note(n), box, MinBox);
}

void OverlayEditor::resize(ElementId id, QSize size, int minSide)
{
    // Each side is pulled into minSide..MaxBox: 0x2000 with minSide 1 becomes 1x1000. An unchanged
    // size pushes nothing, so no empty undo step appears.
    size = QSize(std::clamp(size.width(), minSide, int(MaxBox)), std::clamp(size.height(), minSide, int(MaxBox)));
    if (size != m_editor.model().element(id).size)
        m_editor.undoStack().push(new ResizeElementCommand(m_editor.model(), id, size));
}

bool OverlayEditor::saveNote(int n, const QString& face, const QString& sizeText)
{
    m_editor.release();
    if (!m_editor.model().contains(note(n)))
        return false;
    // Everything is checked before anything is stored.
    const std::optional<int> size = wholeNumber(sizeText);
    if (!size) {
        message(NoteSizeNotNumberMessage);
        return false;
    }
    if (*size < 1 || *size > MaxFontSize) {
        message(NoteSizeRangeMessage);
        return false;
    }
    if (!FontSpec::nameFits(face)) {
        message(FormEditor::FaceTooLongMessage.arg(face));
        return false;
    }
    const FormElement& e = m_editor.model().element(note(n));
    TemplateParams& record = m_editor.record();
    // Position and box come from the canvas, not from the dialog's fields.
    record.setNotePos(n, SlotPos{e.pos.x(), e.pos.y()});
    record.setNoteSize(n, NoteSize{e.size.width(), e.size.height()});
    FontSpec font = record.noteFont(n);
    font.name = face;
    font.size = *size;
    // An unchanged colour is not written back, so out-of-range bytes of an old file stay as read.
    if (font.color() != e.font.color)
        font.setColor(e.font.color);
    record.setNoteFont(n, font);
    m_editor.session().saveRecord();
    return true;
}

QSize OverlayEditor::openIconDialog()
{
    m_editor.release();
    // A side below 10 is raised on the icon as on the arrows.
    resize(icon(), m_editor.model().element(icon()).size, MinIconSide);
    return m_editor.model().element(icon()).size;
}

void OverlayEditor::setIconSize(QSize size)
{
    resize(icon(), size, MinIconSide);
}

bool OverlayEditor::isIconShown() const
{
    return m_editor.record().iconShown();
}

void OverlayEditor::setIconShown(bool shown)
{
    m_editor.record().setIconShown(shown);
    m_editor.model().setVisible(icon(), shown);
    // An icon hidden since the template opened has not looked its picture up yet.
    if (shown && m_editor.model().element(icon()).image.isNull()) {
        try {
            if (const std::optional<QString> path = IconPicture::storedPath(m_editor.session().appDir()))
                chooseIconFile(*path);
        } catch (const Error& e) {
            message(e.message());
        }
    }
}

bool OverlayEditor::chooseIconFile(const QString& path)
{
    try {
        // On a throw setImage is never reached, so the icon keeps its picture.
        m_editor.model().setImage(icon(), IconPicture::load(path));
    } catch (const Error& e) {
        message(e.message() + QStringLiteral(" 图标保留原来的图片。"));
        return false;
    }
    // The path changes only after a picture decoded.
    m_iconPath = path;
    return true;
}

void OverlayEditor::closeIconDialog(const QString& name)
{
    m_editor.release();
    // Throws Error from storePath when the file cannot be written; the drag is already released.
    IconPicture::storePath(m_editor.session().appDir(), name);
}

} // namespace zorvex
