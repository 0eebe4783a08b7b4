/*
 * Builds and uses the drill-down trees of the four data pages. A list file names the fields of the
 * tree's levels. build matches the first four entries against the page's dataset, runs one
 * distinct query, turns the sorted tuples into nodes and writes them to the tree file. filter
 * reads the list again, pairs the selected path with those fields and re-opens the page's dataset
 * on one equality condition per level. Both go through the page's own dataset connection and
 * dialect.
 */
#include "search/drill_down.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "pages/pending_record.h"
#include "search/search_statement.h"
#include "search/typed_compare.h"
#include "storage/data_module.h"
#include "storage/dialect.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace zorvex {

QString DrillPage::listFile(PageKind kind)
{
    switch (kind) {
    case PageKind::Orders: return QStringLiteral("set/Sxr_Search.List");
    case PageKind::Senders: return QStringLiteral("set/Fxr_Search.List");
    case PageKind::PrintLog: return QStringLiteral("set/PrintJiLu_Search.List");
    case PageKind::Postal: return QStringLiteral("set/Post_Search.List");
    }
    return {};
}

QString DrillPage::treeFile(PageKind kind)
{
    switch (kind) {
    case PageKind::Orders: return QStringLiteral("set/Sxr_TreeView.List");
    case PageKind::Senders: return QStringLiteral("set/Fxr_TreeView.List");
    case PageKind::PrintLog: return QStringLiteral("set/PrintJiLu_TreeView.List");
    case PageKind::Postal: return QStringLiteral("set/Post_TreeView.List");
    }
    return {};
}

QString DrillPage::headerCaption(PageKind kind)
{
    return kind == PageKind::PrintLog ? QStringLiteral("查询打印列表") : QStringLiteral("数据检索列表");
}

QString DrillPage::allFieldsHeading(PageKind kind)
{
    switch (kind) {
    case PageKind::Orders: return QStringLiteral("收信人数据库所有字段");
    case PageKind::Senders: return QStringLiteral("发信人数据库所有字段");
    case PageKind::PrintLog: return QStringLiteral("打印记录数据库所有字段");
    case PageKind::Postal: return QStringLiteral("邮政编码数据库所有字段");
    }
    return {};
}

bool DrillPage::keepsEmptyValues(PageKind kind)
{
    return kind == PageKind::Senders || kind == PageKind::PrintLog;
}

QString DrillPage::allDataStatus(PageKind kind)
{
    return kind == PageKind::Postal ? QStringLiteral("当前数据：  所有邮编数据") : QStringLiteral("当前数据：  全国客户");
}

// For two level fields the result is "SELECT DISTINCT c1, c2 FROM t ORDER BY 1, 2", with each
// column as the dialect selects it. Ordering by column positions puts tuples that share a prefix
// next to each other, which fromTuples needs so that a parent value is not added twice.
QString DrillTreeBuilder::distinctSql(const Dialect& dialect, const QString& table, const FieldList& levelFields)
{
    QStringList columns, order;
    for (int i = 0; i < levelFields.size(); ++i) {
        columns.append(dialect.selectColumn(levelFields[i]));
        order.append(QString::number(i + 1));
    }
    return QStringLiteral("SELECT DISTINCT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + dialect.quoteIdentifier(table) + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

// Each tuple is compared with the path of the last node added, and only the part after their
// common prefix gets new nodes. Example: tuples [A,X], [A,Y], [B,X] give A@0, X@1, Y@1, B@0, X@1.
DrillTreeBuilder::Result DrillTreeBuilder::fromTuples(const QList<QStringList>& tuples, bool keepEmpty)
{
    Result result;
    // This is a set of prefixes, so a bad value repeated in several tuples is counted once. For
    // example, [T,X] and [T,Y] with T holding a tab count as one.
    QSet<QStringList> leftOut;
    QStringList shown; // the node texts on the path of the last node added
    for (const QStringList& tuple : tuples) {
        int level = 0;
        while (level < shown.size() && level < tuple.size() && tuple[level] == shown[level])
            ++level;
        shown = tuple.mid(0, level);
        for (; level < tuple.size(); ++level) {
            const QString& text = tuple[level];
            if (!TreeFile::fitsOnALine(text)) {
                // Records the tuple up to the bad value and skips the rest of the tuple, so
                // nothing below it gets a node.
                leftOut.insert(tuple.mid(0, level + 1));
                break;
            }
            if (text.isEmpty() && !keepEmpty)
                break;
            result.nodes.append({text, level});
            shown.append(text);
        }
    }
    result.leftOut = int(leftOut.size());
    return result;
}

DrillTreeBuilder::Result DrillTreeBuilder::build(const QSqlDatabase& db, const Dialect& dialect, const QString& table,
                                                 const FieldList& levelFields, bool keepEmpty)
{
    QSqlQuery query = runQuery(db, distinctSql(dialect, table, levelFields));
    QList<QStringList> tuples;
    const int width = int(levelFields.size());
    // A NULL column reads as an empty text, so fromTuples handles it like an empty value.
    while (query.next()) {
        QStringList tuple;
        tuple.reserve(width);
        for (int i = 0; i < width; ++i)
            tuple.append(query.value(i).toString());
        tuples.append(std::move(tuple));
    }
    return fromTuples(tuples, keepEmpty);
}

Statement DrillFilter::statement(const Dialect& dialect, PageKind kind, const QString& orderTable,
                                 const QStringList& listNames, const FieldList& listFields,
                                 const QStringList& orderFieldNames, const QStringList& path)
{
    const QString table = SearchStatement::tableOf(kind, orderTable);
    // Orders keeps two spaces after Select, as the orders search bar's first line does.
    const QString select = kind == PageKind::Orders ? QStringLiteral("Select  * from ") : QStringLiteral("Select * from ");
    Statement statement(table, select + table);
    // The selected node's own field first, then each ancestor's.
    for (int level = int(path.size()) - 1; level >= 0; --level) {
        const FieldInfo& field = listFields.at(level);
        Condition condition = TypedCompare::equalsShown(dialect, field, path[level]);
        // For path [江苏, 南京] and names [省, 市], the shown lines are "where 市='南京'" then "and
        // 省='江苏'". What runs comes from equalsShown.
        condition.displayText = (level == path.size() - 1 ? QStringLiteral("where ") : QStringLiteral("and "))
            + listNames.at(level) + QStringLiteral("='") + path[level] + u'\'';
        statement.addCondition(std::move(condition));
    }
    if (kind == PageKind::Orders) {
        // The ID field is found without regard to case and used in the list's own spelling;
        // without one, no order is set.
        if (const auto id = SearchStatement::matchField(orderFieldNames, QStringLiteral("ID")))
            statement.setOrder({OrderTerm{*id, false}}, QStringLiteral("order by ID"));
    }
    return statement;
}

QString DrillFilter::statusText(PageKind kind, const QStringList& path)
{
    if (path.isEmpty())
        return DrillPage::allDataStatus(kind);
    // Two levels join with five spaces, any other depth with four. After the prefix, [A, B] gives
    // "A     B" and [A, B, C] gives "A    B    C".
    const QString separator(path.size() == 2 ? 5 : 4, u' ');
    return QStringLiteral("当前数据：  ") + path.join(separator);
}

QString DrillDown::leftOutMessage(int count)
{
    return QStringLiteral("有 %1 个值含有制表符或换行，不能列入列表，已略去。").arg(count);
}

std::optional<QStringList> DrillDown::readList(PageKind kind) const
{
    try {
        // A missing file and an unreadable one both give nullopt, so callers cannot tell them
        // apart.
        const QString path = m_data.appDir().path(DrillPage::listFile(kind));
        if (!QFileInfo::exists(path))
            return std::nullopt;
        return GbkText::readLines(path);
    } catch (const Error&) {
        return std::nullopt;
    }
}

bool DrillDown::saveList(PageKind kind, const QStringList& fields)
{
    return showingError(m_prompter, [&] {
        const QString path = m_data.appDir().path(DrillPage::listFile(kind));
        // The folder of the list file is created first, so saving works when it does not exist
        // yet.
        QDir().mkpath(QFileInfo(path).path());
        GbkText::writeLines(path, fields);
    });
}

QStringList DrillDown::pageFieldNames(PageKind kind)
{
    return pageDataset(kind, m_data).fieldNames();
}

std::optional<FieldList> DrillDown::matchFields(const FieldList& fields, const QStringList& names)
{
    FieldList matched;
    // Keeps the order of `names`; an empty `names` gives an empty list, not nullopt.
    for (const QString& name : names) {
        const int index = indexOfField(fields, name);
        if (index < 0)
            return std::nullopt;
        matched.append(fields[index]);
    }
    return matched;
}

std::optional<DrillTreeBuilder::Result> DrillDown::build(PageKind kind, const QStringList& fields)
{
    if (fields.isEmpty()) {
        m_prompter.message(ListEmpty);
        return std::nullopt;
    }
    Dataset& dataset = pageDataset(kind, m_data);
    const std::optional<FieldList> levelFields =
        matchFields(dataset.fields(), fields.mid(0, DrillTreeBuilder::MaxLevels));
    // One message covers both a field missing from the dataset and a dataset with no dialect.
    if (!levelFields || !dataset.dialect()) {
        m_prompter.message(ListWrong);
        return std::nullopt;
    }
    std::optional<DrillTreeBuilder::Result> result;
    showingError(m_prompter, [&] {
        // The page's own connection: in server mode the order table lives on the server.
        result = DrillTreeBuilder::build(dataset.database(), *dataset.dialect(),
                                         SearchStatement::tableOf(kind, m_data.currentTableName()), *levelFields,
                                         DrillPage::keepsEmptyValues(kind));
        TreeFile::write(m_data.appDir().path(DrillPage::treeFile(kind)), result->nodes);
    });
    if (result && result->leftOut > 0)
        m_prompter.message(leftOutMessage(result->leftOut));
    return result;
}

QList<TreeFile::Node> DrillDown::loadTree(PageKind kind) const
{
    try {
        const QString path = m_data.appDir().path(DrillPage::treeFile(kind));
        if (QFileInfo::exists(path))
            return TreeFile::read(path);
    } catch (const Error&) {
    }
    return {};
}

std::optional<QString> DrillDown::filter(PageKind kind, const QStringList& path)
{
    Dataset& dataset = pageDataset(kind, m_data);
    // The list is read at every use: the tree's levels pair with the fields saved last.
    const std::optional<QStringList> list = readList(kind);
    std::optional<FieldList> listFields;
    if (list)
        listFields = matchFields(dataset.fields(), kind == PageKind::Orders ? *list : list->mid(0, path.size()));
    // The other pages skip the checks for an empty path: it opens all records with no condition,
    // even without a list file.
    const bool checked = kind == PageKind::Orders || !path.isEmpty();
    // A list shorter than the path leaves listFields shorter than the path. That case is refused
    // here, before DrillFilter would index past it.
    if (checked && (!listFields || path.size() > DrillTreeBuilder::MaxLevels || listFields->size() < path.size()
                    || !dataset.dialect())) {
        m_prompter.message(ListStale);
        return std::nullopt;
    }
    // Settling comes after the checks, so a stale list is refused before the pending record is
    // touched.
    if (!PendingRecord(m_data, m_prompter).settle(kind))
        return std::nullopt;
    const bool done = showingError(m_prompter, [&] {
        // The unchecked empty-path case reaches here without a dialect check, so the dialect is
        // checked again inside the guarded block.
        if (!dataset.dialect())
            throw Error(QStringLiteral("没有打开的数据表！"));
        // A rejected statement throws and leaves the previous result open.
        dataset.open(DrillFilter::statement(*dataset.dialect(), kind, m_data.currentTableName(), list.value_or(QStringList()),
                                            listFields.value_or(FieldList()), m_data.orders().fieldNames(), path));
        m_data.retakeCount(dataset);
    });
    if (!done)
        return std::nullopt;
    return DrillFilter::statusText(kind, path);
}

} // namespace zorvex
