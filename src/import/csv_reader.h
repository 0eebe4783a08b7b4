#pragma once

#include "import/csv_table.h"

#include <QByteArray>
#include <QString>

namespace zorvex {

// Reads a marketplace order report whole, for the import window's preview. The encoding is
// decided per file: UTF-8 (with or without BOM) when the bytes are valid UTF-8, else
// GBK/GB18030, decoded strictly. The parsing rules and failures are CsvParser's.
class CsvReader {
public:
    static const QByteArray Utf8Bom;

    static CsvTable readFile(const QString& path, const QString& tableName);
    static CsvTable parse(const QByteArray& bytes, const QString& sourceName);
};

} // namespace zorvex
