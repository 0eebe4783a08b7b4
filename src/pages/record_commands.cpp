/*
 * Carries out a page's add, delete, save and cancel commands on the dataset that pageDataset
 * picks, asking the user through the prompter before any delete. add appends first and then fills
 * the page's defaults; if filling throws, the append is cancelled and the error re-thrown, so no
 * half-filled record stays. markInsertDefaults runs last, after every default is set.
 */
#include "pages/record_commands.h"

#include "common/date_formats.h"
#include "common/prompter.h"
#include "storage/data_module.h"
#include "storage/order_table_rules.h"

namespace zorvex {

namespace {

// A field the open table lacks is skipped, so a table without that date column still gets its
// record added.
void setIfPresent(Dataset& dataset, const QString& field, const QVariant& value)
{
    const int index = dataset.fieldIndex(field);
    if (index >= 0)
        dataset.setValue(index, value);
}

} // namespace

QString RecordCommands::deleteQuestion(int selectedCount)
{
    return selectedCount > 0 ? QStringLiteral("删除选中的%1条记录？").arg(selectedCount)
                             : QStringLiteral("删除当前记录？");
}

void RecordCommands::add(PageKind kind)
{
    Dataset& dataset = pageDataset(kind, m_data);
    dataset.append();
    try {
        switch (kind) {
        case PageKind::Orders:
            // 收 and the date, time and amount defaults come from the table's after-insert rule.
            m_data.issueShangHanNumber();
            break;
        case PageKind::Senders:
            setIfPresent(dataset, QStringLiteral("登记日期"), todayShort());
            break;
        case PageKind::PrintLog:
            setIfPresent(dataset, QStringLiteral("打印日期"), todayShort());
            break;
        case PageKind::Postal:
            break;
        }
    } catch (...) {
        dataset.cancel();
        throw;
    }
    dataset.markInsertDefaults();
}

bool RecordCommands::remove(PageKind kind, const QList<RowKey>& selectedKeys)
{
    if (!m_prompter.confirm(DeleteCaption, deleteQuestion(int(selectedKeys.size())), QStringLiteral("是"),
                            QStringLiteral("否")))
        return false;
    Dataset& dataset = pageDataset(kind, m_data);
    if (!selectedKeys.isEmpty()) {
        dataset.deleteKeys(selectedKeys);
    } else if (!dataset.isOpen() || (dataset.isEmpty() && dataset.state() != Dataset::State::Insert)) {
        m_prompter.message(QStringLiteral("无数据可删除！"));
        return false;
    } else {
        dataset.deleteCurrent();
    }
    // Only the senders dataset is re-opened after a delete.
    if (kind == PageKind::Senders)
        dataset.open();
    return true;
}

void RecordCommands::save(PageKind kind)
{
    Dataset& dataset = pageDataset(kind, m_data);
    // Calling edit first sends even an unchanged record through post.
    dataset.edit();
    dataset.post();
}

void RecordCommands::cancel(PageKind kind)
{
    pageDataset(kind, m_data).cancel();
}

} // namespace zorvex
