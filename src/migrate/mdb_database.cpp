#include "migrate/mdb_database.h"

#include "common/error.h"
#include "import/csv_parser.h"
#include "migrate/mdb_tool.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace zorvex {

namespace {

const QString DateTimeFormat = QStringLiteral("%Y-%m-%d %H:%M:%S");

QStringList exportArguments(const QString& path, const QString& table)
{
    return {QStringLiteral("-D"), DateTimeFormat, QStringLiteral("-T"), DateTimeFormat,
            QStringLiteral("-b"), QStringLiteral("hex"), path, table};
}

// "{01234567-89AB-CDEF-0123456789ABCDEF}" as mdbtools prints it, with the hyphen it drops.
QString canonicalGuid(const QString& text)
{
    static const QRegularExpression printed(
        QStringLiteral("^\\{?([0-9A-Fa-f]{8})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-?([0-9A-Fa-f]{4})-?([0-9A-Fa-f]{12})\\}?$"));
    const auto m = printed.match(text);
    if (!m.hasMatch())
        return text;
    return QStringLiteral("{%1-%2-%3-%4-%5}").arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5));
}

} // namespace

MdbDatabase::MdbDatabase(QString path) : m_path(std::move(path))
{
    if (!QFileInfo(m_path).isFile())
        throw Error(QStringLiteral("找不到数据库文件 %1。").arg(m_path));
    m_version = QString::fromUtf8(MdbTool::output(QStringLiteral("mdb-ver"), {m_path}, {}, m_path)).trimmed();
    if (m_version.isEmpty())
        throw Error(QStringLiteral("文件 %1 不是 Access 数据库。").arg(m_path));
    if (m_version == QLatin1String("JET3")) {
        const QString gbk = QStringLiteral("GBK");
        m_jet3Charset = undecodable(gbk) > undecodable(QStringLiteral("CP1252")) ? QStringLiteral("CP1252") : gbk;
    }
    m_tables = listTables(m_jet3Charset);
}

QStringList MdbDatabase::listTables(const QString& charset) const
{
    const QString text = QString::fromUtf8(MdbTool::output(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), m_path}, charset, m_path));
    QStringList names;
    for (const QString& line : text.split(u'\n')) {
        if (!line.isEmpty())
            names.append(line);
    }
    return names;
}

qint64 MdbDatabase::undecodable(const QString& charset) const
{
    qint64 count = 0;
    const auto tally = [&count](QByteArrayView piece) { count += piece.count('?'); };
    MdbTool::stream(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), m_path}, charset, m_path, tally);
    for (const QString& table : listTables(charset))
        MdbTool::stream(QStringLiteral("mdb-export"), exportArguments(m_path, table), charset, m_path, tally);
    return count;
}

MdbTable MdbDatabase::table(const QString& name) const
{
    const QStringList options = {QStringLiteral("--no-indexes"), QStringLiteral("--no-relations"),
                                 QStringLiteral("--no-drop-table"), QStringLiteral("-T"), name, m_path};
    const QString access = QString::fromUtf8(MdbTool::output(QStringLiteral("mdb-schema"), options + QStringList{QStringLiteral("access")}, m_jet3Charset, m_path));
    const QString postgres = QString::fromUtf8(MdbTool::output(QStringLiteral("mdb-schema"), options + QStringList{QStringLiteral("postgres")}, m_jet3Charset, m_path));
    return parseMdbSchema(name, access, postgres, m_path);
}

qint64 MdbDatabase::countRows(const QString& table) const
{
    bool ok = false;
    const qint64 count = QString::fromUtf8(MdbTool::output(QStringLiteral("mdb-count"), {m_path, table}, m_jet3Charset, m_path)).trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("不能数出文件 %1 中表 %2 的行数。").arg(m_path, table));
    return count;
}

MdbDatabase::Cell MdbDatabase::convert(const MdbColumn& column, const QString& text)
{
    Cell cell;
    // mdbtools prints empty text and NULL alike; both are stored as NULL.
    if (text.isEmpty())
        return cell;
    bool ok = true;
    switch (column.kind()) {
    case MdbValueKind::Text:
        cell.value = text;
        break;
    case MdbValueKind::Integer:
        cell.value = text.toLongLong(&ok);
        break;
    case MdbValueKind::Floating:
    case MdbValueKind::Currency:
        cell.value = text.toDouble(&ok);
        break;
    case MdbValueKind::DateTime: {
        const QDateTime when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!when.isValid()) {
            // mdbtools cannot render dates before 1899-12-30 (it prints day 0 of January 1900).
            cell.problem = QStringLiteral("日期 %1 无法读出（1899-12-30 以前的日期），存为空").arg(text);
            return cell;
        }
        cell.value = text;
        break;
    }
    case MdbValueKind::Guid:
        // With binary columns exported as hex, mdbtools prints a GUID's text as hex too.
        cell.value = canonicalGuid(text.contains(u'-') ? text : QString::fromLatin1(QByteArray::fromHex(text.toLatin1())));
        break;
    case MdbValueKind::Binary:
        cell.value = QByteArray::fromHex(text.toLatin1());
        break;
    }
    if (!ok) {
        cell.value = QVariant();
        cell.problem = QStringLiteral("值 %1 不是数字，存为空").arg(text);
    }
    return cell;
}

void MdbDatabase::readRows(const MdbTable& table, const RowSink& row) const
{
    QStringList header;
    CsvParser parser(CsvEncoding::Utf8, m_path + QStringLiteral(" ") + table.name, [&](CsvRecord& record) {
        QVariantList values;
        QStringList problems;
        values.reserve(table.columns.size());
        for (qsizetype i = 0; i < table.columns.size(); ++i) {
            const Cell cell = convert(table.columns[i], i < record.cells.size() ? record.cells[i] : QString());
            values.append(cell.value);
            if (!cell.problem.isEmpty())
                problems.append(QStringLiteral("%1: %2").arg(table.columns[i].name, cell.problem));
        }
        row(values, problems);
    });
    MdbTool::stream(QStringLiteral("mdb-export"), exportArguments(m_path, table.name), m_jet3Charset, m_path,
                    [&](QByteArrayView piece) {
                        parser.feed(piece);
                        if (header.isEmpty() && parser.hasHeader()) {
                            header = parser.columns();
                            QStringList expected;
                            for (const MdbColumn& c : table.columns)
                                expected.append(c.name);
                            if (header != expected)
                                throw Error(QStringLiteral("文件 %1 中表 %2 导出的列与表结构不符。").arg(m_path, table.name));
                        }
                    });
    parser.finish();
}

} // namespace zorvex
