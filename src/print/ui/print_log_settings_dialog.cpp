/*
 * Builds a form of five editable combo boxes, one per print log column. Each box offers the order
 * fields and starts at that column's current mapping from the template record. 确定 writes the
 * boxes' texts back to the record through store() and then closes; 取消 closes without writing.
 */
#include "print/ui/print_log_settings_dialog.h"

#include "print/print_log.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace zorvex {

PrintLogSettingsDialog::PrintLogSettingsDialog(const QStringList& orderFields, TemplateParams& record, QWidget* parent)
    : QDialog(parent), m_record(record)
{
    setWindowTitle(QStringLiteral("选择打印记录保存内容"));
    auto* layout = new QFormLayout(this);
    const QStringList mapping = printLogMapping(record);
    const QStringList captions = {QStringLiteral("联系人"), QStringLiteral("地址"), QStringLiteral("单位"),
                                  QStringLiteral("邮编"), QStringLiteral("其他")};
    for (int i = 0; i < int(captions.size()); ++i) {
        auto* box = new QComboBox;
        box->setEditable(true);
        // NoInsert keeps typed text out of the item list, while currentText still carries it into
        // store().
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(orderFields);
        // mapping.value(i) gives an empty string when the stored mapping holds fewer names than
        // there are captions, which leaves the box blank.
        box->setCurrentText(mapping.value(i));
        box->setMinimumWidth(200);
        layout->addRow(captions[i], box);
        m_boxes.append(box);
    }
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        store();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PrintLogSettingsDialog::store()
{
    QStringList names;
    // Names go out in box order, which is caption order, and empty texts are included.
    for (const QComboBox* box : std::as_const(m_boxes))
        names.append(box->currentText());
    setPrintLogMapping(m_record, names);
}

} // namespace zorvex
