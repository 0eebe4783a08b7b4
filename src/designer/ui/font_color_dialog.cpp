/*
 * Builds the designer's font dialog: an editable face list, a point size, three style boxes, a
 * colour button and a sample label. Every control change calls showSample, which rebuilds the
 * sample's font and colour from choice(), so the sample always shows what OK would return.
 * FontDialogChooser runs the dialog modally and hands back choice() only when it is accepted.
 */
#include "designer/ui/font_color_dialog.h"

#include "designer/ui/enter_key_filter.h"
#include "template/template_records.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvex {

FontColorDialog::FontColorDialog(const FontChoice& initial, QWidget* parent)
    : QDialog(parent)
    , m_color(initial.color)
{
    setWindowTitle(QStringLiteral("字体"));
    m_family = new QComboBox;
    m_family->setEditable(true);
    // Only faces whose name the record keeps whole are offered; a longer typed name is refused.
    for (const QString& family : QFontDatabase::families()) {
        // Faces for which FontSpec::nameFits is false are left out of the list.
        if (FontSpec::nameFits(family))
            m_family->addItem(family);
    }
    m_family->setCurrentText(initial.family);
    m_size = new QSpinBox;
    m_size->setRange(1, 500);
    // A non-positive initial size falls back to 9 points; the box allows 1 to 500.
    m_size->setValue(initial.pointSize > 0 ? initial.pointSize : 9);
    m_bold = new QCheckBox(QStringLiteral("粗体"));
    m_bold->setChecked(initial.bold);
    m_italic = new QCheckBox(QStringLiteral("斜体"));
    m_italic->setChecked(initial.italic);
    m_underline = new QCheckBox(QStringLiteral("下划线"));
    m_underline->setChecked(initial.underline);
    m_colorButton = new QPushButton(QStringLiteral("颜色..."));
    m_sample = new QLabel(QStringLiteral("快递单 AaBb 123"));
    m_sample->setMinimumHeight(60);
    m_sample->setFrameStyle(QFrame::Box | QFrame::Sunken);

    auto* styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addWidget(m_underline);
    styles->addWidget(m_colorButton);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("字体名称"), m_family);
    form->addRow(QStringLiteral("大小"), m_size);
    form->addRow(QStringLiteral("效果"), styles);
    form->addRow(QStringLiteral("示例"), m_sample);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Enter in the size box or the face list then stays in the dialog instead of pressing OK.
    EnterKeyFilter::install(*this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_colorButton, &QPushButton::clicked, this, [this] {
        // getColor returns an invalid colour when cancelled, so the previous colour and the sample
        // stay unchanged.
        const QColor chosen = QColorDialog::getColor(m_color, this, QStringLiteral("颜色"));
        if (chosen.isValid()) {
            m_color = chosen;
            showSample();
        }
    });
    for (QCheckBox* box : {m_bold, m_italic, m_underline})
        connect(box, &QCheckBox::toggled, this, &FontColorDialog::showSample);
    connect(m_family, &QComboBox::currentTextChanged, this, &FontColorDialog::showSample);
    connect(m_size, &QSpinBox::valueChanged, this, &FontColorDialog::showSample);
    // One call here shows the initial choice before any signal has fired.
    showSample();
}

FontChoice FontColorDialog::choice() const
{
    // The face is the combo box's current text, which may have been typed rather than picked from
    // the list.
    return FontChoice{m_family->currentText(), m_size->value(), m_bold->isChecked(), m_italic->isChecked(),
                      m_underline->isChecked(), m_color};
}

void FontColorDialog::showSample()
{
    const FontChoice c = choice();
    QFont font(c.family);
    font.setPointSize(c.pointSize);
    font.setBold(c.bold);
    font.setItalic(c.italic);
    font.setUnderline(c.underline);
    m_sample->setFont(font);
    QPalette palette = m_sample->palette();
    palette.setColor(QPalette::WindowText, m_color);
    m_sample->setPalette(palette);
    // The colour is also shown on the button's own text, using the colour's hex name.
    m_colorButton->setStyleSheet(QStringLiteral("color: %1").arg(m_color.name()));
}

std::optional<FontChoice> FontDialogChooser::chooseFont(const FontChoice& initial)
{
    // The dialog lives on the stack only for this call.
    FontColorDialog dialog(initial, m_parent);
    // Cancel, Esc or the close box all give nullopt, so the caller keeps the old font.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

} // namespace zorvex
