#include "pages/ui/record_cell_delegate.h"

#include <QLineEdit>
#include <QLocale>

namespace zorvex {

namespace {

// The text the editor was given, to tell an untouched editor from an edited one.
const char* const StartText = "zorvexStartText";

} // namespace

QString RecordCellDelegate::editText(const QVariant& value)
{
    if (value.isNull())
        return {};
    // A double's text is its shortest exact form (0.125, 100000), never rounded to two places,
    // and written out without an exponent while that stays short.
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        const QString plain = QString::number(number, 'f', QLocale::FloatingPointShortest);
        return plain.size() <= 20 ? plain : QString::number(number, 'g', QLocale::FloatingPointShortest);
    }
    return value.toString();
}

QWidget* RecordCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    return editor;
}

void RecordCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    // The view refreshes open editors when rows arrive from the event loop; what the user has
    // typed meanwhile stays.
    if (const QVariant started = line->property(StartText); started.isValid() && line->text() != started.toString())
        return;
    const QString text = editText(index.data(Qt::EditRole));
    line->setText(text);
    line->setProperty(StartText, text);
}

void RecordCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    if (line->text() == line->property(StartText).toString())
        return;
    model->setData(index, line->text(), Qt::EditRole);
}

} // namespace zorvex
