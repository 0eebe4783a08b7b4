#include "search/page_search.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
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
    const std::optional<QString> matched = SearchStatement::matchField(fieldList, field);
    if (!matched) {
        m_prompter.message(FieldError);
        return Outcome::FieldRejected;
    }
    Dataset& dataset = pageDataset(kind, m_data);
    const bool done = showingError(m_prompter, [&] {
        if (!dataset.dialect())
            throw Error(QStringLiteral("没有打开的数据表！"));
        // A rejected statement throws and leaves the previous result open.
        dataset.open(SearchStatement::build(*dataset.dialect(), kind, m_data.currentTableName(), fieldList, *matched,
                                            text, origin));
        m_data.retakeCount(dataset);
        GbkText::writeValue(m_data.appDir().path(rememberFile), field);
    });
    return done ? Outcome::Found : Outcome::Failed;
}

std::optional<QString> PageSearch::readRemembered(const QString& file) const
{
    try {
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
