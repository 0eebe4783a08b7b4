#pragma once

#include <QStyledItemDelegate>

namespace zorvex {

// The grid's cell editor: every cell, number cells too, is edited as the text it holds, so a
// value keeps all its digits (0.125 stays 0.125) and a number cell can be emptied; the dataset
// checks a number when it is saved and stores empty text there as NULL. An editor closed
// without a change hands nothing back, so a NULL cell opened and left stays NULL; an editor
// being typed in keeps its text when the view refreshes it.
class RecordCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The text an editor starts from: empty for NULL, a number with all its digits.
    static QString editText(const QVariant& value);
};

} // namespace zorvex
