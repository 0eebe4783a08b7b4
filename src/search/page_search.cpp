/*
 * Runs a page's single-field search. The typed field is matched against the page's field list, the
 * pending record is settled, and the page's dataset is re-opened on the built statement. The
 * stored count is then re-taken, and only after that is the field remembered. The search bars use
 * the page's own file; the dialog searches orders with its own file and origin.
 */
#include "search/page_search.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "pages/pending_record.h"
#include "storage/data_module.h"

namespace zorvex {

QString PageSearch::fieldFile(PageKind kind)
{
    switch (kind) {
    case PageKind::Orders: return QStringLiteral("set/morensearchfield");
    case PageKind::Senders: return QStringLiteral("set/fxr_morensearchfield");
    case PageKind::PrintLog: return QStringLiteral("set/Print_morensearchfield");
    case PageKind::Postal: return QStringLiteral("set/Post_morensearchfield");
    }
    return {};
}

PageSearch::Outcome PageSearch::search(PageKind kind, const QStringList& fieldList, const QString& field,
                                       const QString& text)
{
    return run(kind, SearchStatement::Origin::SearchBar, fieldList, field, text, fieldFile(kind));
}

PageSearch::Outcome PageSearch::searchFromDialog(const QStringList& fieldList, const QString& field,
                                                 const QString& text)
{
    return run(PageKind::Orders, SearchStatement::Origin::Dialog, fieldList, field, text, DialogFieldFile);
}

PageSearch::Outcome PageSearch::run(PageKind kind, SearchStatement::Origin origin, const QStringList& fieldList,
                                    const QString& field, const QString& text, const QString& rememberFile)
{
    // Rejecting the field comes before settling, so an unknown field never touches a pending
    // record.
    const std::optional<QString> matched = SearchStatement::matchField(fieldList, field);
    if (!matched) {
        m_prompter.message(FieldError);
        return Outcome::FieldRejected;
    }
    // Settling returns false when the edited record is kept; no further message is added here.
    if (!PendingRecord(m_data, m_prompter).settle(kind))
        return Outcome::Kept;
    Dataset& dataset = pageDataset(kind, m_data);
    const bool done = showingError(m_prompter, [&] {
        if (!dataset.dialect())
            throw Error(QStringLiteral("没有打开的数据表！"));
        // A rejected statement throws and leaves the previous result open.
        dataset.open(SearchStatement::build(*dataset.dialect(), kind, m_data.currentTableName(), fieldList, *matched,
                                            text, origin));
        m_data.retakeCount(dataset);
    });
    if (!done)
        return Outcome::Failed;
    // Remembering the field is a convenience: a folder that cannot be written still searches.
    try {
        if (m_remembersField)
            GbkText::writeValue(m_data.appDir().path(rememberFile), field);
    } catch (const Error&) {
    }
    return Outcome::Found;
}

std::optional<QString> PageSearch::readRemembered(const QString& file) const
{
    try {
        // Any Error from reading gives nullopt.
        return GbkText::readFirstLine(m_data.appDir().path(file));
    } catch (const Error&) {
        return std::nullopt;
    }
}

std::optional<QString> PageSearch::rememberedField(PageKind kind) const
{
    return readRemembered(fieldFile(kind));
}

std::optional<QString> PageSearch::rememberedDialogField() const
{
    return readRemembered(DialogFieldFile);
}

} // namespace zorvex
