/*
 * Builds the note-count dialog: one spin box, bounded by OverlayEditor::MaxNotes and seeded from
 * noteCountShown, whose steps go to stepNoteCount at once, plus "保存" and "返回" buttons.
 */
#include "designer/ui/note_count_dialog.h"

#include "common/prompter.h"
#include "common/screen_centre.h"
#include "designer/overlay_editor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvex {

NoteCountDialog::NoteCountDialog(OverlayEditor& overlays, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_overlays(overlays), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("留言数量设置"));
    setObjectName(QStringLiteral("note-count-dialog"));
    m_count = new QSpinBox;
    m_count->setRange(0, OverlayEditor::MaxNotes);
    m_count->setValue(overlays.noteCountShown());
    m_count->setMinimumWidth(120);
    // Arrow clicks store at once; a typed number waits for "保存".
    m_count->setKeyboardTracking(false);
    connect(m_count, &QSpinBox::valueChanged, this, [this](int value) { m_overlays.stepNoteCount(value); });

    m_save = new QPushButton(QStringLiteral("保存"));
    m_save->setDefault(true);
    m_back = new QPushButton(QStringLiteral("返回"));
    connect(m_save, &QPushButton::clicked, this, [this] {
        // The box's text() is passed rather than value(), so a number still being typed and not
        // yet committed is what saveNoteCount receives.
        showingError(m_prompter, [&] { m_overlays.saveNoteCount(m_count->text()); });
    });
    // "返回" only rejects; counts already stepped by the arrows were stored as they happened.
    connect(m_back, &QPushButton::clicked, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("留言数量")));
    row->addWidget(m_count);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_back);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    adjustSize();
    move(twoThirdsAcrossScreen(size()));
}

} // namespace zorvex
