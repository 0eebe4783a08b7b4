/*
 * Turns mdb-schema text into MdbTable descriptions and maps Access type names to value kinds and
 * declared types. parseMdbSchema takes columns from the access backend's first CREATE TABLE body,
 * then flags AutoNumber columns from the postgres backend's body by position. kind() classifies a
 * column by the lower-cased prefix of its type name, and declaredType() builds on kind().
 */
#include "migrate/mdb_schema.h"

#include "common/error.h"

#include <QRegularExpression>

namespace zorvex {

namespace {

// The lines between "(" and ");" of the first CREATE TABLE in `schema`.
QStringList columnLines(const QString& schema)
{
    QStringList lines;
    bool inside = false;
    for (const QString& raw : schema.split(u'\n')) {
        const QString line = raw.trimmed();
        if (!inside) {
            // Only a line that is exactly "(" once trimmed opens the column list; everything
            // before it, including the CREATE TABLE line, is skipped.
            if (line == u'(')
                inside = true;
            continue;
        }
        // Stops at the first closing line, so only the first table in the text is read.
        if (line.startsWith(u')'))
            break;
        // The untrimmed line is kept; the column pattern in parseMdbSchema allows the leading
        // whitespace.
        if (!line.isEmpty())
            lines.append(raw);
    }
    return lines;
}

int textSize(const QString& accessType)
{
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    const auto match = sized.match(accessType);
    // For example, "Text (50)" gives 50; a type with no number in parentheses gives 255.
    return match.hasMatch() ? match.captured(1).toInt() : 255;
}

} // namespace

MdbValueKind MdbColumn::kind() const
{
    // Prefixes are compared lower-cased, so "Long Integer" and "long integer" match alike; a type
    // matching none of them is treated as Text.
    const QString t = accessType.toLower();
    if (t.startsWith(u"text") || t.startsWith(u"memo"))
        return MdbValueKind::Text;
    if (t.startsWith(u"byte") || t.startsWith(u"integer") || t.startsWith(u"long integer") || t.startsWith(u"boolean"))
        return MdbValueKind::Integer;
    if (t.startsWith(u"single") || t.startsWith(u"double") || t.startsWith(u"numeric"))
        return MdbValueKind::Floating;
    if (t.startsWith(u"currency"))
        return MdbValueKind::Currency;
    if (t.startsWith(u"datetime"))
        return MdbValueKind::DateTime;
    if (t.startsWith(u"replication"))
        return MdbValueKind::Guid;
    if (t.startsWith(u"ole") || t.startsWith(u"binary"))
        return MdbValueKind::Binary;
    return MdbValueKind::Text;
}

QString MdbColumn::declaredType() const
{
    const QString t = accessType.toLower();
    switch (kind()) {
    case MdbValueKind::Text:
        // For example, "Text (50)" gives "char(50)"; memo and unrecognised types give "memo".
        if (t.startsWith(u"text"))
            return QStringLiteral("char(%1)").arg(textSize(accessType));
        return QStringLiteral("memo");
    case MdbValueKind::Integer:
        return QStringLiteral("integer");
    case MdbValueKind::Floating:
        return QStringLiteral("number");
    case MdbValueKind::Currency:
        return QStringLiteral("currency");
    case MdbValueKind::DateTime:
        return QStringLiteral("date");
    case MdbValueKind::Guid:
        // 38 characters hold a braced GUID in the form canonicalGuid produces: 32 hex digits, 4
        // hyphens and 2 braces.
        return QStringLiteral("char(38)");
    case MdbValueKind::Binary:
        return QStringLiteral("blob");
    }
    return QStringLiteral("memo");
}

MdbTable parseMdbSchema(const QString& table, const QString& accessSchema, const QString& postgresSchema,
                        const QString& sourceFile)
{
    MdbTable result;
    result.name = table;
    // "\t[name]\t\t\tType (n), " — the name is bracketed and may hold spaces.
    static const QRegularExpression column(QStringLiteral("^\\s*\\[(.*)\\]\\s+(.*?)\\s*,?\\s*$"));
    for (const QString& line : columnLines(accessSchema)) {
        const auto match = column.match(line);
        // Lines without a bracketed name are skipped rather than treated as an error.
        if (!match.hasMatch())
            continue;
        MdbColumn c;
        c.name = match.captured(1);
        c.accessType = match.captured(2);
        result.columns.append(c);
    }
    // No columns at all means the access output did not describe the table, so the read stops
    // here.
    if (result.columns.isEmpty())
        throw Error(QStringLiteral("不能读取文件 %1 中表 %2 的列。").arg(sourceFile, table));
    const QStringList serial = columnLines(postgresSchema);
    // Bounded by both lists; if the postgres output has fewer lines, the remaining columns keep
    // autoNumber false.
    for (qsizetype i = 0; i < serial.size() && i < result.columns.size(); ++i) {
        if (serial[i].contains(QLatin1String("SERIAL")))
            result.columns[i].autoNumber = true;
    }
    return result;
}

} // namespace zorvex
