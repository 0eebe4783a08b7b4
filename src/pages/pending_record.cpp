/*
 * Settles a page's unsaved record before a command replaces what the page shows, by asking the
 * user through the prompter and then posting or cancelling the dataset that pageDataset picks.
 * settleAll walks the four pages in page order and stops at the first refusal, so later pages are
 * never asked.
 */
#include "pages/pending_record.h"

#include "common/error.h"
#include "common/prompter.h"
#include "storage/data_module.h"

namespace zorvex {

QString PendingRecord::pageCaption(PageKind kind)
{
    switch (kind) {
    case PageKind::Orders: return QStringLiteral("订单数据");
    case PageKind::Senders: return QStringLiteral("卖家数据");
    case PageKind::PrintLog: return QStringLiteral("打印查询");
    case PageKind::Postal: return QStringLiteral("邮编查询");
    }
    return {};
}

QString PendingRecord::question(PageKind kind)
{
    return pageCaption(kind) + QStringLiteral("中正在编辑的记录还没有保存，要保存吗？");
}

bool PendingRecord::isPending(PageKind kind) const
{
    return pageDataset(kind, m_data).isModified();
}

bool PendingRecord::settle(PageKind kind)
{
    Dataset& dataset = pageDataset(kind, m_data);
    const Dataset::State state = dataset.state();
    // Browse state holds no record in progress, so the command may go on at once.
    if (state != Dataset::State::Edit && state != Dataset::State::Insert)
        return true;
    if (!dataset.isModified()) {
        // Nothing typed: the record goes as it came, an added one with its number.
        dataset.cancel();
        return true;
    }
    // The answer is the index of the chosen button in this list, so 0 is Save and 1 is Discard;
    // any other value, Keep included, leaves the record untouched and returns false.
    const int answer = m_prompter.choose(Caption, question(kind), {Save, Discard, Keep});
    if (answer == 0)
        return showingError(m_prompter, [&] { dataset.post(); });
    if (answer == 1) {
        dataset.cancel();
        return true;
    }
    return false;
}

bool PendingRecord::settleAll()
{
    for (PageKind kind : {PageKind::Orders, PageKind::Senders, PageKind::PrintLog, PageKind::Postal}) {
        if (!settle(kind))
            return false;
    }
    return true;
}

} // namespace zorvex
