/*
 * Builds the yes/no dialog in code: a red, word-wrapped question above two centred buttons. Each
 * button records the answer before closing the dialog. ask() runs it modally and reads the answer
 * afterwards.
 */
#include "search/ui/yes_no_prompt.h"

#include "common/screen_centre.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvex {

YesNoPrompt::YesNoPrompt(const QString& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(Caption);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(text, this);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    // Only the label's own palette is changed, so the question turns red but the buttons, which
    // are children of the dialog, keep their colours.
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    m_label->setPalette(palette);
    layout->addWidget(m_label, 1);
    auto* buttons = new QHBoxLayout;
    m_yes = new QPushButton(QStringLiteral("是"), this);
    m_no = new QPushButton(QStringLiteral("否"), this);
    // The stretches on both sides keep the two buttons together in the middle of the row.
    buttons->addStretch(1);
    buttons->addWidget(m_yes);
    buttons->addWidget(m_no);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    resize(320, 130);
    move(centredOnScreen(size()));
    connect(m_yes, &QPushButton::clicked, this, [this] {
        m_answer = 1;
        accept();
    });
    connect(m_no, &QPushButton::clicked, this, [this] {
        m_answer = 0;
        reject();
    });
}

int YesNoPrompt::ask(QWidget* parent, const QString& text)
{
    YesNoPrompt prompt(text, parent);
    prompt.exec();
    return prompt.answer();
}

} // namespace zorvex
