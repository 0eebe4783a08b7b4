#pragma once

#include "designer/font_chooser.h"
#include "form/form_element.h"

#include <QMap>
#include <QObject>
#include <QSize>
#include <QString>

#include <optional>

namespace zorvex {

class FormEditor;
struct FormBuildReport;

// The notes and the icon of the open template beyond what the form editor does with every
// element: note texts typed on the canvas and their files, and the logic of the dialogs
// "留言数量设置", "留言内容调整" and "图表调整". Note sizes and fonts reach the record only through
// the note dialog's save, which writes the parameter file at once; note texts only through the
// save command. The icon's picture path is one setting for every template. Sizes are canvas px.
class OverlayEditor : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OverlayEditor)
public:
    static const QString NoteCountNotNumberMessage; // "留言数量应该填写数字!"
    static const QString NoteCountRangeMessage;
    static const QString NoteSizeNotNumberMessage;
    static const QString NoteSizeRangeMessage;
    static constexpr int MaxNotes = 30;
    static constexpr int MinBox = 1;    // the arrows of the note and icon dialogs
    static constexpr int MaxBox = 1000;
    static constexpr int MinIconSide = 10;
    static constexpr int MaxFontSize = 1000;

    explicit OverlayEditor(FormEditor& editor, QObject* parent = nullptr);

    // Note n's text as the user has it (typed, or as its file or "留言" + n gave it).
    QString noteText(int n) const;
    // Text typed into note n on the canvas.
    void editNoteText(int n, const QString& text);
    // Texts typed since they were read or last saved.
    bool hasUnsavedTexts() const;
    // The save command's note step: writes danju/NAME-n.留言 for each note on the canvas whose
    // text the user changed; files of untouched notes and of notes above the count stay as they
    // are. Throws Error when a file cannot be written.
    void saveNoteTexts();

    // "留言数量设置". begin: the notes leave the canvas (their typed texts are kept); the count is
    // shown from the record; an arrow click stores it at once; "保存" takes the typed whole number
    // 0..30 and writes the parameter file, or shows a message and writes nothing; end: the notes
    // come back from the record with the texts kept, or from their files.
    void beginNoteCount();
    int noteCountShown() const;
    void stepNoteCount(int count);
    bool saveNoteCount(const QString& typed);
    void endNoteCount();

    // "留言内容调整" for note n.
    struct NoteFields {
        QString face;
        QString size;
        QSize box;
    };
    NoteFields noteFields(int n) const;
    // The font dialog from the note's font; the note takes the whole choice on the canvas. A face
    // the record cannot keep is refused with a message. Returns what was taken.
    std::optional<FontChoice> chooseNoteFont(int n, FontChooser& chooser);
    void setNoteBox(int n, QSize box);
    // "保存": checks the size and face first; then position, box, face, size and colour into the
    // record and the parameter file written. False (nothing stored) on bad input.
    bool saveNote(int n, const QString& face, const QString& sizeText);

    // "图表调整". Opening raises a side below 10 to 10 on the icon and returns the size shown.
    QSize openIconDialog();
    void setIconSize(QSize size);
    bool isIconShown() const;
    // "使用图标": the record's flag and the icon's visibility at once.
    void setIconShown(bool shown);
    // The picture path held while the program runs ("图标名称").
    const QString& iconPath() const { return m_iconPath; }
    // Loads a picture chosen in the file dialog; a file that cannot be decoded gets a message and
    // the icon keeps its picture.
    bool chooseIconFile(const QString& path);
    // "返回": `name` becomes the only line of set/tubiaoName. Throws Error when it cannot be written.
    void closeIconDialog(const QString& name);

    // The note and icon elements of the form.
    static ElementId note(int n) { return {ElementKind::Note, n}; }
    static ElementId icon() { return {ElementKind::Icon, 1}; }

private:
    // A note's text as it was read and as the user has it now.
    struct NoteText {
        QString read;
        QString current;
        bool fromFile = false;
    };

    void takeBuild(const FormBuildReport& report);
    void showNoteText(int n);
    // Pulls each side into minSide..MaxBox and resizes the element as one undo step.
    void resize(ElementId id, QSize size, int minSide);
    void message(const QString& text);

    FormEditor& m_editor;
    QMap<int, NoteText> m_notes;
    QString m_iconPath;
};

} // namespace zorvex
