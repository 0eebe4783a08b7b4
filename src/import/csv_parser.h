#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zorvex {

enum class CsvEncoding { Utf8, Gb18030 };

// The name a table shows for its encoding: "UTF-8" or "GB18030".
QString csvEncodingName(CsvEncoding encoding);

// One record under the header line.
struct CsvRecord {
    QStringList cells;          // one per column: missing cells are null, extra cells dropped
    int line = 0;               // line of the file where the record starts (header = line 1)
    int cellsInFile = 0;        // cells the record had in the file
    bool hadExtraCells = false;
    // Fewer cells than the header names columns (unnamed columns at its end not counted): a
    // line cut off, as a download that stopped midway leaves it.
    bool missesCells = false;
};

// A marketplace order report fed to the scanner piece by piece, so a file of any size is read in
// small buffers. The first record is the header; each later one reaches the sink with exactly
// one cell per column. RFC 4180 quoting, CR LF or LF; cells are kept byte for byte (nothing
// trimmed), an unquoted empty cell is a null string and a quoted "" an empty one.
// Failures throw Error with one message naming the source and, where there is one, the line:
// binary data, undecodable bytes, a stray or unbalanced quote, duplicate column names.
class CsvParser {
public:
    // The sink may take the record's cells.
    using Sink = std::function<void(CsvRecord&)>;

    CsvParser(CsvEncoding encoding, QString sourceName, Sink sink);
    ~CsvParser();
    CsvParser(const CsvParser&) = delete;
    CsvParser& operator=(const CsvParser&) = delete;

    // Parses the next piece of the file (pieces may split lines, cells and characters anywhere).
    void feed(QByteArrayView bytes);
    // Ends the file: a record still open is completed, an open quote is refused, and a file
    // without a header line is refused.
    void finish();

    bool hasHeader() const;
    const QStringList& columns() const;

private:
    struct State;
    std::unique_ptr<State> d;
};

// The encoding of a file whose body (after a UTF-8 BOM, when it has one) begins with `head`:
// UTF-8 when the whole body is valid UTF-8, else GBK/GB18030. A GBK file shows itself in its
// first lines (the column names are Chinese), so `bodyIsUtf8` checks the whole body only when
// the head leaves the question open. A BOM over a body that is not UTF-8 throws Error.
CsvEncoding decideCsvEncoding(QByteArrayView head, bool hasBom, const std::function<bool()>& bodyIsUtf8,
                              const QString& sourceName);

// Strict UTF-8 check of a file read in pieces (as Qt's decoder judges it), without keeping
// the decoded text.
class Utf8Check {
public:
    // Checks the next piece; pieces may split characters anywhere.
    void feed(QByteArrayView bytes);
    // Whether every byte so far was valid UTF-8, a character split at the end counting as invalid.
    bool finish();

private:
    bool checkWhole(QByteArrayView bytes);

    QByteArray m_pending; // bytes after the last line end of the piece before
    std::vector<char16_t> m_scratch;
    bool m_valid = true;
};

} // namespace zorvex
