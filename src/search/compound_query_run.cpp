/*
 * Builds the statement first and settles the page's pending record only after that, so a setting
 * error returns before any record on the page is touched. After settling, the dataset is
 * re-opened, the stored count is re-taken, and the result is the record count.
 */
#include "search/compound_query_run.h"

#include "common/prompter.h"
#include "pages/pending_record.h"
#include "storage/data_module.h"

namespace zorvex {

std::optional<int> CompoundQueryRun::run(CompoundQuery::Scope scope, const QList<CompoundRow>& rows)
{
    Dataset& dataset = pageDataset(CompoundQuery::pageOf(scope), m_data);
    std::optional<Statement> statement;
    try {
        if (!dataset.dialect())
            throw Error(CompoundQuery::SettingError);
        statement = CompoundQuery::build(*dataset.dialect(), scope, m_data.currentTableName(), dataset.fields(),
                                         m_data.orders().fieldNames(), rows);
    } catch (const Error& e) {
        m_prompter.message(e.message());
        return std::nullopt;
    }
    if (!PendingRecord(m_data, m_prompter).settle(CompoundQuery::pageOf(scope)))
        return std::nullopt;
    try {
        // A rejected statement throws and leaves the previous result open.
        dataset.open(*statement);
        m_data.retakeCount(dataset);
    } catch (const Error&) {
        // The database's own message is dropped; the user sees the setting error instead.
        m_prompter.message(CompoundQuery::SettingError);
        return std::nullopt;
    }
    return dataset.recordCount();
}

} // namespace zorvex
