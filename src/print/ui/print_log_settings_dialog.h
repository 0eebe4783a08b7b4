#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QComboBox;

namespace zorvex {

class TemplateParams;

// 选择打印记录保存内容: which order columns go into the print log's 收件人, 地址, 单位, 邮编 and
// 其他. 确定 stores the five names into the template record in memory; the template's save
// writes them to its file.
class PrintLogSettingsDialog : public QDialog {
    Q_OBJECT
public:
    PrintLogSettingsDialog(const QStringList& orderFields, TemplateParams& record, QWidget* parent = nullptr);

    QComboBox* box(int index) const { return m_boxes.at(index); }
    void store();

private:
    TemplateParams& m_record;
    QList<QComboBox*> m_boxes;
};

} // namespace zorvex
