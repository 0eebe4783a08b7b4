#pragma once

#include "pages/page_kind.h"

#include <QString>
#include <QStringList>

namespace zorvex {

class DataModule;
class Prompter;

// A record being typed on a page, settled before a command replaces what the page shows (a
// search, a sort, show-all, a drill-down, another table, another page, closing the window):
// the user saves it, drops it or keeps editing it. A record added and given nothing since its
// defaults is dropped without a question, its 商函编号 going back to the counter.
class PendingRecord {
public:
    static inline const QString Caption = QStringLiteral("提示");
    static inline const QString Save = QStringLiteral("保存");
    static inline const QString Discard = QStringLiteral("不保存");
    static inline const QString Keep = QStringLiteral("取消");

    PendingRecord(DataModule& data, Prompter& prompter) : m_data(data), m_prompter(prompter) {}

    // "订单数据中正在编辑的记录还没有保存，要保存吗？" for the orders page, and so on.
    static QString question(PageKind kind);
    static QString pageCaption(PageKind kind);

    // Whether the page's dataset holds a record with typed values not yet saved.
    bool isPending(PageKind kind) const;
    // Asks 保存 / 不保存 / 取消 when the page holds such a record. True when the command may
    // go on: nothing was pending, the record was saved, or it was dropped. False when the user
    // keeps it (取消, Esc) or its save was refused (the message shown); the record is then
    // left exactly as it was.
    bool settle(PageKind kind);
    // settle() for every page in turn, stopping at the first kept record.
    bool settleAll();

private:
    DataModule& m_data;
    Prompter& m_prompter;
};

} // namespace zorvex
