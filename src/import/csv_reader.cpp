#include "import/csv_reader.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <QFile>
#include <QStringDecoder>
#include <csv.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace zorvex {

namespace {

// libcsv's parser state between records (its ROW_NOT_BEGUN).
constexpr int RowNotBegun = 0;
const QByteArray Utf8Bom("\xEF\xBB\xBF");

// Spaces around cells are data: report no character as a space, so nothing is trimmed.
int noSpace(unsigned char) { return 0; }

struct Collector {
    CsvTable& table;
    QStringList record;
    int recordLine = 1;
    bool hasHeader = false;
    // Each column's last non-empty cell, bytes and text: a cell repeating the one above (a
    // province, a shop, a note) shares that text instead of decoding and storing it again.
    std::vector<std::pair<std::string, QString>> lastCells;

    QString cellText(const char* data, size_t length)
    {
        const size_t column = size_t(record.size());
        if (column >= lastCells.size())
            lastCells.resize(column + 1);
        auto& [bytes, text] = lastCells[column];
        if (bytes.size() != length || std::memcmp(bytes.data(), data, length) != 0) {
            bytes.assign(data, length);
            text = QString::fromUtf8(data, qsizetype(length));
        }
        return text;
    }

    void finishRecord()
    {
        if (!hasHeader) {
            table.columns = std::move(record);
            hasHeader = true;
        } else {
            const qsizetype width = table.columns.size();
            if (record.size() > width) {
                record.resize(width);
                table.linesWithExtraCells.append(recordLine);
            }
            while (record.size() < width)
                record.append(QString());
            table.rows.append(std::move(record));
            table.rowLines.append(recordLine);
        }
        record = QStringList();
        record.reserve(table.columns.size());
    }
};

void onField(void* data, size_t length, void* user)
{
    auto* collector = static_cast<Collector*>(user);
    // A null pointer is an unquoted empty cell; a quoted "" arrives as an empty, non-null field.
    if (!data)
        collector->record.append(QString());
    else if (length == 0)
        collector->record.append(QStringLiteral(""));
    else
        collector->record.append(collector->cellText(static_cast<const char*>(data), length));
}

void onRow(int, void* user)
{
    static_cast<Collector*>(user)->finishRecord();
}

bool isValidUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // decode() is lazy: the text must be taken for the bytes to be checked.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The file's text as UTF-8 bytes for the parser, BOM removed; sets the table's encoding.
QByteArray toUtf8(const QByteArray& bytes, const QString& sourceName, CsvTable& table)
{
    if (bytes.contains('\0'))
        throw Error(QStringLiteral("文件 %1 不是 CSV 文本文件（含有二进制数据）。").arg(sourceName));
    table.encoding = QStringLiteral("UTF-8");
    if (bytes.startsWith(Utf8Bom)) {
        QByteArray body = bytes.mid(Utf8Bom.size());
        if (!isValidUtf8(body))
            throw Error(QStringLiteral("文件 %1 以 UTF-8 标记开头，却含有无法识别的字符。").arg(sourceName));
        return body;
    }
    // A GBK file shows itself in its first lines (the column names are Chinese): check those
    // first, cut at a line end, which is never inside a UTF-8 sequence.
    constexpr qsizetype Probe = 64 * 1024;
    const qsizetype probeEnd = bytes.size() > Probe ? bytes.lastIndexOf('\n', Probe) + 1 : 0;
    if ((probeEnd <= 0 || isValidUtf8(QByteArrayView(bytes).first(probeEnd))) && isValidUtf8(bytes))
        return bytes;
    table.encoding = QStringLiteral("GB18030");
    return GbkText::decode(bytes, sourceName).toUtf8();
}

void checkColumnNames(const QStringList& columns, const QString& sourceName)
{
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns[i].isEmpty())
            continue;
        for (qsizetype j = 0; j < i; ++j) {
            if (columns[j].compare(columns[i], Qt::CaseInsensitive) == 0)
                throw Error(QStringLiteral("文件 %1 的列名“%2”重复（第 %3 列和第 %4 列）。")
                                .arg(sourceName, columns[i]).arg(j + 1).arg(i + 1));
        }
    }
}

} // namespace

CsvTable CsvReader::readFile(const QString& path, const QString& tableName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("不能打开文件 %1：%2").arg(path, file.errorString()));
    CsvTable table = parse(file.readAll(), path);
    table.name = tableName;
    return table;
}

CsvTable CsvReader::parse(const QByteArray& bytes, const QString& sourceName)
{
    CsvTable table;
    const QByteArray text = toUtf8(bytes, sourceName, table);

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI | CSV_EMPTY_IS_NULL) != 0)
        throw Error(QStringLiteral("不能读取文件 %1：内存不足。").arg(sourceName));
    csv_set_space_func(&parser, noSpace);
    struct Freer {
        csv_parser* p;
        ~Freer() { csv_free(p); }
    } freer{&parser};

    Collector collector{table, {}, 1, false, {}};
    // Fed a line at a time, so each record knows the line it starts on.
    const char* data = text.constData();
    qsizetype pos = 0;
    int line = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf('\n', pos);
        end = end < 0 ? text.size() : end + 1;
        ++line;
        if (parser.pstate == RowNotBegun)
            collector.recordLine = line;
        const size_t length = size_t(end - pos);
        if (csv_parse(&parser, data + pos, length, onField, onRow, &collector) != length)
            throw Error(QStringLiteral("文件 %1 第 %2 行：引号用法不对（%3）。")
                            .arg(sourceName).arg(line).arg(QString::fromLatin1(csv_strerror(csv_error(&parser)))));
        pos = end;
    }
    if (csv_fini(&parser, onField, onRow, &collector) != 0)
        throw Error(QStringLiteral("文件 %1 第 %2 行：引号没有配对结束。").arg(sourceName).arg(collector.recordLine));
    if (!collector.hasHeader)
        throw Error(QStringLiteral("文件 %1 是空的，没有列名行。").arg(sourceName));
    checkColumnNames(table.columns, sourceName);
    return table;
}

} // namespace zorvex
