#pragma once

#include "pages/page_kind.h"
#include "storage/field_info.h"
#include "storage/statement.h"

namespace zorvex {

class DataModule;
class Prompter;

// The commands that re-open a page dataset with an edited statement: sort on a field, show all
// records and clear what is shown. Each does nothing (and returns false) when the page's
// dataset is not open, or when the user keeps a record being edited there (PendingRecord).
// Failures throw Error and leave the previous result open.
class StatementCommands {
public:
    static inline const QString ClearCaption = QStringLiteral("删除所有数据吗？");
    static inline const QString ClearQuestion = QStringLiteral("此操作将丢失所有显示的数据！");

    StatementCommands(DataModule& data, Prompter& prompter) : m_data(data), m_prompter(prompter) {}

    // Replaces the statement's order line ("order by F" or "order by F DESC"), or appends one;
    // search conditions stay. The field name is quoted where the SQL runs, so any name sorts.
    // Re-takes the stored count.
    bool sort(PageKind kind, const QString& field, bool descending);

    // Orders: "select * from T" (+ "order by ID" when a field is named ID), no row ceiling, and
    // the stored count re-taken; in server mode the table is opened as at first. Senders:
    // "select * from 用户基本资料", count kept. Print log and postal codes: opened as at start-up.
    bool showAll(PageKind kind);

    // After "删除所有数据吗？" is confirmed, deletes every record the orders, senders or print-log
    // dataset shows (its conditions kept, its order dropped) from the table it shows, all or
    // none, and re-opens it with the same statement. The postal codes are never cleared.
    bool clearAll(PageKind kind);

    static Statement showAllOrdersStatement(const QString& table, const FieldList& fields);

private:
    DataModule& m_data;
    Prompter& m_prompter;
};

} // namespace zorvex
