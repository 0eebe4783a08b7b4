#pragma once

#include "import/csv_parser.h"

#include <QFile>
#include <QList>
#include <deque>
#include <memory>

namespace zorvex {

// A marketplace order report read record by record through a small buffer, so an import of a
// file of any size holds only a few rows in memory. The encoding is decided as CsvReader
// decides it (for a file that may be UTF-8, by reading it through once first).
class CsvStream {
public:
    static constexpr qsizetype PieceSize = 256 * 1024;

    // Opens `path`, decides its encoding and reads its header line. Throws Error.
    explicit CsvStream(const QString& path);
    ~CsvStream();
    CsvStream(const CsvStream&) = delete;
    CsvStream& operator=(const CsvStream&) = delete;

    const QString& path() const { return m_path; }
    CsvEncoding encoding() const { return m_encoding; }
    const QStringList& columns() const { return m_parser->columns(); }

    // The next record, or nullptr after the last one; it stays valid until the next call.
    // Throws Error on bad data further in the file.
    const CsvRecord* next();
    // Lines whose records had more cells than the header, among those read so far.
    const QList<int>& linesWithExtraCells() const { return m_linesWithExtraCells; }

private:
    // Reads the next piece into m_piece; false at the end of the file.
    bool readPiece();
    // Parses the next piece, or finishes the parser at the end of the file.
    void parseMore();

    QString m_path;
    QFile m_file;
    QByteArray m_piece;
    CsvEncoding m_encoding = CsvEncoding::Utf8;
    std::unique_ptr<CsvParser> m_parser;
    std::deque<CsvRecord> m_ready;
    CsvRecord m_current;
    QList<int> m_linesWithExtraCells;
    bool m_finished = false;
};

} // namespace zorvex
