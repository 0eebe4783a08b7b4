#pragma once

#include "barcode/barcode_element.h"

#include <QDialog>
#include <QSizeF>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace zorvex {

// "添加条码" / "条码属性": the kind of code, what it prints (an order field or a fixed text), its
// sizes, rotation, place and the text line below it. "确定" (or Enter) takes the element only
// when BarcodeElementRules accepts it on the form; otherwise the reason shows in the dialog and
// it stays open. Keys of the element this program does not know are kept.
class BarcodeElementDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarcodeElementDialog)
public:
    enum class Purpose { Add, Edit };

    // `fields` are the order table's fields; a field the element prints that the table lacks is
    // offered too, so editing never changes it unasked.
    BarcodeElementDialog(Purpose purpose, const BarcodeElement& start, const QStringList& fields, QSizeF formMm,
                         QWidget* parent = nullptr);

    // The element as the dialog shows it now.
    BarcodeElement element() const;

    QComboBox* typeBox() const { return m_type; }
    QRadioButton* fieldChoice() const { return m_useField; }
    QComboBox* fieldBox() const { return m_field; }
    QRadioButton* textChoice() const { return m_useText; }
    QLineEdit* textEdit() const { return m_text; }
    QDoubleSpinBox* moduleBox() const { return m_module; }
    QDoubleSpinBox* heightBox() const { return m_height; }
    QDoubleSpinBox* sizeBox() const { return m_size; }
    QComboBox* rotationBox() const { return m_rotation; }
    QCheckBox* humanReadableBox() const { return m_humanReadable; }
    QDoubleSpinBox* xBox() const { return m_x; }
    QDoubleSpinBox* yBox() const { return m_y; }
    QLabel* problemLabel() const { return m_problem; }

    void accept() override;

private:
    void showKind();

    BarcodeElement m_start;
    QSizeF m_formMm;
    QComboBox* m_type = nullptr;
    QRadioButton* m_useField = nullptr;
    QComboBox* m_field = nullptr;
    QRadioButton* m_useText = nullptr;
    QLineEdit* m_text = nullptr;
    QDoubleSpinBox* m_module = nullptr;
    QDoubleSpinBox* m_height = nullptr;
    QDoubleSpinBox* m_size = nullptr;
    QComboBox* m_rotation = nullptr;
    QCheckBox* m_humanReadable = nullptr;
    QDoubleSpinBox* m_x = nullptr;
    QDoubleSpinBox* m_y = nullptr;
    QLabel* m_problem = nullptr;
};

} // namespace zorvex
