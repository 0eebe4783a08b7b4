#pragma once

#include "designer/font_chooser.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zorvex {

// The font dialog of the designer: face, size in points as printed, bold, italic, underline
// and colour (the platform's font dialog had a colour; Qt's has none).
class FontColorDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FontColorDialog)
public:
    explicit FontColorDialog(const FontChoice& initial, QWidget* parent = nullptr);
    FontChoice choice() const;

private:
    void showSample();

    QComboBox* m_family = nullptr;
    QSpinBox* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QCheckBox* m_underline = nullptr;
    QPushButton* m_colorButton = nullptr;
    QLabel* m_sample = nullptr;
    QColor m_color;
};

// A FontChooser that runs the FontColorDialog.
class FontDialogChooser : public FontChooser {
public:
    explicit FontDialogChooser(QWidget* parent) : m_parent(parent) {}
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;

private:
    QWidget* m_parent;
};

} // namespace zorvex
