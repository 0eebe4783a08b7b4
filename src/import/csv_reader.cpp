/*
 * Reads a file whole and turns it into a CsvTable for the preview. readFile opens the file and
 * hands all its bytes to parse. parse sets a UTF-8 BOM aside, decides the encoding, and then runs
 * a CsvParser over the body. The parser's sink appends each record's cells, start line and flags
 * to the table, and the header becomes the columns once the parser has finished.
 */
#include "import/csv_reader.h"

#include "common/error.h"
#include "import/csv_parser.h"

#include <QFile>

namespace zorvex {

const QByteArray CsvReader::Utf8Bom("\xEF\xBB\xBF");

CsvTable CsvReader::readFile(const QString& path, const QString& tableName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("不能打开文件 %1：%2").arg(path, file.errorString()));
    CsvTable table = parse(file.readAll(), path);
    table.name = tableName;
    table.path = path;
    return table;
}

CsvTable CsvReader::parse(const QByteArray& bytes, const QString& sourceName)
{
    const bool hasBom = bytes.startsWith(Utf8Bom);
    // The parser and the encoding check see only the bytes after the BOM, so the BOM never shows
    // up in the first column name.
    const QByteArrayView body = QByteArrayView(bytes).sliced(hasBom ? Utf8Bom.size() : 0);
    // The body is already in memory, so a whole-body UTF-8 check, when decideCsvEncoding asks for
    // one, runs in one piece.
    const CsvEncoding encoding = decideCsvEncoding(body, hasBom, [body] {
        Utf8Check check;
        check.feed(body);
        return check.finish();
    }, sourceName);

    CsvTable table;
    table.path = sourceName;
    table.encoding = csvEncodingName(encoding);
    CsvParser parser(encoding, sourceName, [&table](CsvRecord& record) {
        // The key is the index the row is about to get, since rows.size() is read before the
        // append: the first short record is keyed 0.
        if (record.missesCells)
            table.shortRows.insert(int(table.rows.size()), record.cellsInFile);
        table.rows.append(std::move(record.cells));
        table.rowLines.append(record.line);
        if (record.hadExtraCells)
            table.linesWithExtraCells.append(record.line);
    });
    parser.feed(body);
    parser.finish();
    table.columns = parser.columns();
    return table;
}

} // namespace zorvex
