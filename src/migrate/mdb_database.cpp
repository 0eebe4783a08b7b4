/*
 * Reads an Access database by running mdbtools programs through MdbTool and turning their text
 * output into table lists, schemas and typed row values. The constructor checks the file, asks
 * mdb-ver for the version, rejects a size that is not a whole number of pages, picks the Jet 3
 * character set when one is needed and lists the tables. Every later call passes that same
 * character set, which is empty for newer versions, so names and text decode the same way each
 * time. table() joins two mdb-schema outputs through parseMdbSchema, and readRows streams
 * mdb-export's CSV through CsvParser, checks the header against the schema, then converts each
 * cell with convert().
 */
#include "migrate/mdb_database.h"

#include "common/error.h"
#include "import/csv_parser.h"
#include "migrate/jet3_text_bytes.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

namespace zorvex {

namespace {

// Used for both dates and times, so mdb-export prints every DateTime in the exact "yyyy-MM-dd
// HH:mm:ss" shape that convert() parses back.
const QString DateTimeFormat = QStringLiteral("%Y-%m-%d %H:%M:%S");

// Shared by the character-set tally and readRows so both read the same export; "-b hex" prints
// binary columns as hex digits, which convert() turns back into bytes with fromHex.
QStringList exportArguments(const QString& path, const QString& table)
{
    return {QStringLiteral("-D"), DateTimeFormat, QStringLiteral("-T"), DateTimeFormat,
            QStringLiteral("-b"), QStringLiteral("hex"), path, table};
}

// "{01234567-89AB-CDEF-0123456789ABCDEF}" as mdbtools prints it, with the hyphen it drops.
QString canonicalGuid(const QString& text)
{
    // Braces are optional and the fourth hyphen may be present or missing;
    // "{01234567-89AB-CDEF-0123456789ABCDEF}" captures 0123 and 456789ABCDEF and comes back as
    // "{01234567-89AB-CDEF-0123-456789ABCDEF}", with letter case kept as printed.
    static const QRegularExpression printed(
        QStringLiteral("^\\{?([0-9A-Fa-f]{8})-([0-9A-Fa-f]{4})-([0-9A-Fa-f]{4})-?([0-9A-Fa-f]{4})-?([0-9A-Fa-f]{12})\\}?$"));
    const auto m = printed.match(text);
    // Text that does not have a GUID's shape is stored unchanged rather than rejected.
    if (!m.hasMatch())
        return text;
    return QStringLiteral("{%1-%2-%3-%4-%5}").arg(m.captured(1), m.captured(2), m.captured(3), m.captured(4), m.captured(5));
}

} // namespace

MdbDatabase::MdbDatabase(QString path, QString shownPath)
    : m_path(std::move(path)), m_shownPath(shownPath.isEmpty() ? m_path : std::move(shownPath))
{
    const QFileInfo file(m_path);
    if (!file.isFile())
        throw Error(QStringLiteral("找不到数据库文件 %1。").arg(m_shownPath));
    // mdb-ver runs with no character set; empty output is taken to mean the file is not an Access
    // database.
    m_version = QString::fromUtf8(MdbTool::output(QStringLiteral("mdb-ver"), {m_path}, {}, subject())).trimmed();
    if (m_version.isEmpty())
        throw Error(QStringLiteral("文件 %1 不是 Access 数据库。").arg(m_shownPath));
    // Access writes whole pages; a file that ends inside one was cut short (a copy or a
    // download that stopped), and mdbtools would read what is there as if it were all.
    const qint64 pageSize = m_version == QLatin1String("JET3") ? 2048 : 4096;
    // For example, a JET3 file of 10241 bytes leaves 10241 % 2048 = 1 and is rejected before any
    // table is read.
    if (file.size() % pageSize != 0)
        throw Error(QStringLiteral("文件 %1 不完整（%2 字节，不是 %3 字节一页的整数倍），可能只复制了一部分。")
                        .arg(m_shownPath).arg(file.size()).arg(pageSize));
    // Only JET3 gets a character set; for later versions m_jet3Charset stays empty, and MdbTool
    // then removes MDB_JET3_CHARSET from the environment.
    if (m_version == QLatin1String("JET3"))
        m_jet3Charset = chooseJet3Charset();
    // The names are listed with the chosen character set, so they match the names later commands
    // resolve under that same set.
    m_tables = listTables(m_jet3Charset);
}

QStringList MdbDatabase::listTables(const QString& charset) const
{
    // "-1" prints one name per line; empty lines, such as the one after the final newline, are
    // skipped.
    const QString text = QString::fromUtf8(MdbTool::output(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), m_path}, charset, subject()));
    QStringList names;
    for (const QString& line : text.split(u'\n')) {
        if (!line.isEmpty())
            names.append(line);
    }
    return names;
}

QString MdbDatabase::chooseJet3Charset() const
{
    // Read as Latin-1, every text byte comes out as the character with its code: the bytes
    // themselves, which are then tried as GBK and as the Western code page without reading the
    // database again for each.
    const QString latin1 = QStringLiteral("ISO-8859-1");
    // The tally is fed the table names and then every row of every table, so text in both the
    // catalogue and the data is counted.
    Jet3TextBytes tally;
    const auto count = [&tally](QByteArrayView piece) { tally.feed(piece); };
    MdbTool::stream(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), m_path}, latin1, subject(), count);
    for (const QString& table : listTables(latin1))
        MdbTool::stream(QStringLiteral("mdb-export"), exportArguments(m_path, table), latin1, subject(table), count);
    // Ties go to GBK: 3 against 3 gives GBK, 10 against 2 gives CP1252; both calls finish their
    // tallies, so a character left incomplete at the end is also counted.
    return tally.gbkUndecodable() > tally.westernUndecodable() ? QStringLiteral("CP1252") : QStringLiteral("GBK");
}

MdbTable MdbDatabase::table(const QString& name) const
{
    const QStringList options = {QStringLiteral("--no-indexes"), QStringLiteral("--no-relations"),
                                 QStringLiteral("--no-drop-table"), QStringLiteral("-T"), name, m_path};
    // The access backend gives the Access type names that kind() reads, and the postgres backend
    // marks AutoNumber as SERIAL; parseMdbSchema matches the two by position.
    const QString access = QString::fromUtf8(MdbTool::output(QStringLiteral("mdb-schema"), options + QStringList{QStringLiteral("access")}, m_jet3Charset, subject(name)));
    const QString postgres = QString::fromUtf8(MdbTool::output(QStringLiteral("mdb-schema"), options + QStringList{QStringLiteral("postgres")}, m_jet3Charset, subject(name)));
    return parseMdbSchema(name, access, postgres, m_shownPath);
}

qint64 MdbDatabase::countRows(const QString& table) const
{
    bool ok = false;
    // The trailing newline is trimmed before parsing; any output that is not a whole number
    // throws.
    const qint64 count = QString::fromUtf8(MdbTool::output(QStringLiteral("mdb-count"), {m_path, table}, m_jet3Charset, subject(table))).trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("不能数出文件 %1 中表 %2 的行数。").arg(m_shownPath, table));
    return count;
}

// Static, and depends only on the column's kind and the text, so it can be applied to each cell on
// its own.
MdbDatabase::Cell MdbDatabase::convert(const MdbColumn& column, const QString& text)
{
    Cell cell;
    // mdbtools prints empty text and NULL alike; both are stored as NULL.
    if (text.isEmpty())
        return cell;
    // ok only changes for Integer, Floating and Currency, so only those kinds can produce the "not
    // a number" problem below.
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
        // The stored value is the original text; the parse only checks that it is a real date in
        // the expected shape.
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
    // For example, "12a" in an Integer column fails toLongLong, so the value is reset to NULL and
    // the problem names the text.
    if (!ok) {
        cell.value = QVariant();
        cell.problem = QStringLiteral("值 %1 不是数字，存为空").arg(text);
    }
    return cell;
}

void MdbDatabase::readRows(const MdbTable& table, const RowSink& row) const
{
    QStringList header;
    // Runs once per CSV record; a record with fewer cells than the schema has columns gets empty
    // text for the rest, which convert() turns into NULL.
    CsvParser parser(CsvEncoding::Utf8, m_shownPath + QStringLiteral(" ") + table.name, [&](CsvRecord& record) {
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
    MdbTool::stream(QStringLiteral("mdb-export"), exportArguments(m_path, table.name), m_jet3Charset, subject(table.name),
                    [&](QByteArrayView piece) {
                        parser.feed(piece);
                        // The header is checked once, on the first piece after which the parser
                        // has it; a mismatch throws from inside the callback and so ends
                        // MdbTool::stream before any later rows are parsed.
                        if (header.isEmpty() && parser.hasHeader()) {
                            header = parser.columns();
                            QStringList expected;
                            for (const MdbColumn& c : table.columns)
                                expected.append(c.name);
                            if (header != expected)
                                throw Error(QStringLiteral("文件 %1 中表 %2 导出的列与表结构不符。").arg(m_shownPath, table.name));
                        }
                    });
    // Reached only after the export ended without error, since stream throws first on a failed run
    // or any warning.
    parser.finish();
}

} // namespace zorvex
