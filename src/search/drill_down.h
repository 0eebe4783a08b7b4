#pragma once

#include "pages/page_kind.h"
#include "search/tree_file.h"
#include "storage/field_info.h"
#include "storage/statement.h"

#include <QList>
#include <QSqlDatabase>
#include <QStringList>
#include <optional>

namespace zorvex {

class AppDir;
class DataModule;
class Dialect;
class Prompter;

// What differs between the four pages' drill-down trees: their files, captions and texts.
namespace DrillPage {
// The field order list, e.g. set/Sxr_Search.List, and the tree file, e.g. set/Sxr_TreeView.List.
QString listFile(PageKind kind);
QString treeFile(PageKind kind);
// The caption of the panel above the tree.
QString headerCaption(PageKind kind);
// The heading of the list window's right list ("收信人数据库所有字段" …).
QString allFieldsHeading(PageKind kind);
// The senders and print-log trees keep nodes for empty values; orders and postal codes do not.
bool keepsEmptyValues(PageKind kind);
// Only the senders, print-log and postal trees let the user edit a node's text.
inline bool allowsNodeEdits(PageKind kind) { return kind != PageKind::Orders; }
// The status text with nothing selected: "当前数据：  全国客户" or "当前数据：  所有邮编数据".
QString allDataStatus(PageKind kind);
} // namespace DrillPage

// A tree of distinct field values, built with one query of distinct tuples.
class DrillTreeBuilder {
public:
    static constexpr int MaxLevels = 4;

    struct Result {
        QList<TreeFile::Node> nodes;
        // Distinct values left out (with what hangs below them) because they hold a TAB or a
        // line break and cannot be a line of the tree file.
        int leftOut = 0;
    };

    // The statement of distinct tuples of `levelFields` (at most MaxLevels, already checked
    // against the table), ordered level by level.
    static QString distinctSql(const Dialect& dialect, const QString& table, const FieldList& levelFields);
    // Builds from rows of distinct tuples in that order. Without `keepEmpty`, an empty value gets no
    // node and nothing below it is shown.
    static Result fromTuples(const QList<QStringList>& tuples, bool keepEmpty);
    // Queries and builds.
    static Result build(const QSqlDatabase& db, const Dialect& dialect, const QString& table,
                        const FieldList& levelFields, bool keepEmpty);
};

// The statement and status text of the drill-down filter for the selected node's path.
class DrillFilter {
public:
    // `path`: t0, t1 … the texts from the top-level node down to the selection (empty: none).
    // `listNames`: the list's entries as written; `listFields`: those fields as the page has
    // them; both at least as many as the path is long.
    static Statement statement(const Dialect& dialect, PageKind kind, const QString& orderTable,
                               const QStringList& listNames, const FieldList& listFields,
                               const QStringList& orderFieldNames, const QStringList& path);
    static QString statusText(PageKind kind, const QStringList& path);
};

// The drill-down commands of a page over the data module: the list file, building and saving
// the tree, loading it, and the filter. Failures are shown as one message.
class DrillDown {
public:
    static inline const QString ListWrong = QStringLiteral("左边的列表有误，不属于右边列表的一部分！");
    static inline const QString ListStale = QStringLiteral("检索列表过时，应该重新生成！");
    static inline const QString ListEmpty = QStringLiteral("左边的列表中没有字段，请先加入要检索的字段！");
    static QString leftOutMessage(int count);

    DrillDown(DataModule& data, Prompter& prompter) : m_data(data), m_prompter(prompter) {}

    // The lines of the page's list file; nullopt when it does not exist or cannot be read.
    std::optional<QStringList> readList(PageKind kind) const;
    bool saveList(PageKind kind, const QStringList& fields);
    // The field names of the page's dataset, as the list window's right list shows them.
    QStringList pageFieldNames(PageKind kind);

    // Builds the page's tree from `fields` (its first four entries) and saves it to the tree
    // file; nullopt when refused or failed.
    std::optional<DrillTreeBuilder::Result> build(PageKind kind, const QStringList& fields);
    // The page's tree file; empty when there is none or it cannot be read.
    QList<TreeFile::Node> loadTree(PageKind kind) const;

    // Re-opens the page's dataset on the records of the selected node's path; returns the status
    // text, or nullopt when refused (the page then keeps what it showed).
    std::optional<QString> filter(PageKind kind, const QStringList& path);

private:
    // The list's fields matched in `fields`, or nullopt when one is missing.
    static std::optional<FieldList> matchFields(const FieldList& fields, const QStringList& names);

    DataModule& m_data;
    Prompter& m_prompter;
};

} // namespace zorvex
