#pragma once

#include "import/csv_table.h"

#include <QByteArray>
#include <QString>

namespace zorvex {

// Reads a marketplace order report: comma-separated, first line = column names, RFC 4180
// quoting (doubled quotes, commas and line breaks inside quotes), CR LF or LF line ends.
// The encoding is decided per file: UTF-8 (with or without BOM) when the bytes are valid UTF-8,
// else GBK/GB18030, decoded strictly. Cells are kept byte for byte: nothing is trimmed.
// Every failure (empty file, binary data, undecodable bytes, a stray or unbalanced quote,
// duplicate column names) throws Error with one message naming the file and, where there is
// one, the line.
class CsvReader {
public:
    static CsvTable readFile(const QString& path, const QString& tableName);
    static CsvTable parse(const QByteArray& bytes, const QString& sourceName);
};

} // namespace zorvex
