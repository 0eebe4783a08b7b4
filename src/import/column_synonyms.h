#pragma once

#include "common/app_dir.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvex {

// The marketplace's own column names and the order-table fields they mean, in the order they
// are tried: a field takes the first column a rule names, so "订单备注=备注" after
// "买家留言=备注" pairs 订单备注 only when 买家留言 is absent.
//
// Kept in set/importnames.txt (GBK or UTF-8, one "列名=字段" a line, lines starting with # and
// blank lines ignored). When the file is absent the built-in rules apply; a file that cannot
// be read or holds a line of another form gives the built-in rules and one warning.
class ColumnSynonyms {
public:
    static inline const QString FileName = QStringLiteral("set/importnames.txt");

    struct Rule {
        QString column;
        QString field;
        bool operator==(const Rule&) const = default;
    };

    ColumnSynonyms() = default;
    explicit ColumnSynonyms(QList<Rule> rules) : m_rules(std::move(rules)) {}

    static ColumnSynonyms builtIn();
    // The lines of the built-in file, comments included, as they could be written to FileName.
    static QStringList builtInLines();

    struct Loaded;
    // The rules of `appDir`'s file, or the built-in ones (with a warning when the file is bad).
    static Loaded load(const AppDir& appDir);
    // Parses "列名=字段" lines; throws Error naming the first line of another form.
    static ColumnSynonyms parse(const QStringList& lines, const QString& sourceName);

    const QList<Rule>& rules() const { return m_rules; }

private:
    QList<Rule> m_rules;
};

struct ColumnSynonyms::Loaded {
    ColumnSynonyms synonyms;
    QString warning; // empty when the file was read or is absent
};

} // namespace zorvex
