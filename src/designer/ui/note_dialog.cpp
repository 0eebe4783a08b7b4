/*
 * Builds the dialog for note n, which is kept in m_note for every callback. The width and height
 * boxes call setNoteBox at once, and the arrow pad nudges the note through the form editor. The
 * face and size line edits only hold text until "保存" hands both strings to saveNote. A mouse
 * release on the face box is caught by this dialog's event filter and runs chooseFont, which fills
 * both line edits from the font dialog.
 */
#include "designer/ui/note_dialog.h"

#include "common/prompter.h"
#include "common/screen_centre.h"
#include "designer/form_editor.h"
#include "designer/overlay_editor.h"
#include "designer/ui/arrow_pad.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvex {

NoteDialog::NoteDialog(int n, FormEditor& editor, OverlayEditor& overlays, FontChooser& fonts, QWidget* parent)
    : QDialog(parent), m_note(n), m_editor(editor), m_overlays(overlays), m_fonts(fonts)
{
    setWindowTitle(QStringLiteral("留言内容调整"));
    setObjectName(QStringLiteral("note-dialog"));
    const OverlayEditor::NoteFields shown = overlays.noteFields(n);
    m_face = new QLineEdit(shown.face);
    m_face->setToolTip(QStringLiteral("单击选择字体"));
    m_face->installEventFilter(this);
    m_size = new QLineEdit(shown.size);
    // apply is generic, so each box gets its own lambda. With keyboard tracking off, a box reports
    // arrow steps and finished edits, not each keystroke.
    const auto boxSpin = [this](int value, auto apply) {
        auto* box = new QSpinBox;
        box->setRange(OverlayEditor::MinBox, OverlayEditor::MaxBox);
        box->setValue(value);
        box->setKeyboardTracking(false);
        connect(box, &QSpinBox::valueChanged, this, apply);
        return box;
    };
    // Each side sends its new value with the other box's current value, so a change of width keeps
    // the height already shown.
    m_width = boxSpin(shown.box.width(), [this](int w) { m_overlays.setNoteBox(m_note, QSize(w, m_height->value())); });
    m_height = boxSpin(shown.box.height(), [this](int h) { m_overlays.setNoteBox(m_note, QSize(m_width->value(), h)); });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("字体名称")), 0, 0);
    grid->addWidget(m_face, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("尺寸")), 1, 0);
    grid->addWidget(m_size, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("显示窗口宽度")), 2, 0);
    grid->addWidget(m_width, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("显示窗口高度")), 3, 0);
    grid->addWidget(m_height, 3, 1);

    auto* pad = new ArrowPad(QStringLiteral("留言位置校正"),
                             [this](QPoint delta) { m_editor.nudge(OverlayEditor::note(m_note), delta); });

    m_save = new QPushButton(QStringLiteral("保存"));
    m_save->setDefault(true);
    auto* back = new QPushButton(QStringLiteral("返回"));
    // With auto-default off, "返回" does not take Enter when it has the focus; Enter stays with the
    // default "保存".
    back->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Face and size go to saveNote as the line edits' raw text.
        showingError(m_editor.prompter(), [&] { m_overlays.saveNote(m_note, m_face->text(), m_size->text()); });
    });
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(back);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(pad);
    layout->addLayout(buttons);
    adjustSize();
    move(twoThirdsAcrossScreen(size()));
}

bool NoteDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_face && event->type() == QEvent::MouseButtonRelease) {
        chooseFont();
        // Returning true consumes the release, so the line edit itself never handles it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void NoteDialog::chooseFont()
{
    const std::optional<FontChoice> choice = m_overlays.chooseNoteFont(m_note, m_fonts);
    // With no choice, both line edits keep what they held.
    if (!choice)
        return;
    m_face->setText(choice->family);
    m_size->setText(QString::number(choice->pointSize));
}

} // namespace zorvex
