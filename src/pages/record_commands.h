#pragma once

#include "pages/page_kind.h"
#include "storage/dialect.h"

#include <QList>

namespace zorvex {

class DataModule;
class Prompter;

// The button-bar commands of a data page on its dataset: add, delete, save and cancel. They
// throw Error for the caller to show; a failed save leaves the record in its edit state.
class RecordCommands {
public:
    static inline const QString DeleteCaption = QStringLiteral("删除数据确认");

    RecordCommands(DataModule& data, Prompter& prompter) : m_data(data), m_prompter(prompter) {}

    // Appends a record with the page's defaults (orders: the table rules and the next 商函编号;
    // senders: 登记日期; print log: 打印日期). The stored count is not changed.
    void add(PageKind kind);
    // Asks "删除选中的N条记录？" or "删除当前记录？", then deletes exactly the records named:
    // the selected ones by key, else the current one, in one transaction. Returns whether
    // anything was deleted. The stored count is not changed.
    bool remove(PageKind kind, const QList<RowKey>& selectedKeys);
    // Puts the current record in edit state and posts it, so the save rules always run; a
    // pending insert is posted as it is.
    void save(PageKind kind);
    void cancel(PageKind kind);

    static QString deleteQuestion(int selectedCount);

private:
    DataModule& m_data;
    Prompter& m_prompter;
};

} // namespace zorvex
