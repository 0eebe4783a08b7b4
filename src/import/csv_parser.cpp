/*
 * Parses CSV bytes, fed in pieces, into a header and records. Each piece first passes the
 * formula-cell rewrite, then is split at line ends so every record knows the line it starts on.
 * The first record becomes the column names; every later one is padded or cut to that width and
 * handed to the sink. Decoding errors and repeated column names found inside scanner callbacks are
 * stored and thrown once the scanner returns. decideCsvEncoding and Utf8Check choose between UTF-8
 * and GB18030 before parsing.
 */
#include "import/csv_parser.h"

#include "import/csv_formula_cells.h"
#include "import/csv_scanner.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <QStringDecoder>

#include <cstring>
#include <string>
#include <utility>

namespace zorvex {

QString csvEncodingName(CsvEncoding encoding)
{
    return encoding == CsvEncoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("GB18030");
}

struct CsvParser::State final : CsvScanner::Sink {
    State(CsvEncoding encoding, QString sourceName, CsvParser::Sink sink)
        : encoding(encoding), sourceName(std::move(sourceName)), sink(std::move(sink))
    {
    }

    void cell(const char* data, size_t length) override { addCell(data, length); }
    void recordEnd() override { finishRecord(); }

    void addCell(const char* data, size_t length)
    {
        // Once a failure is stored, later callbacks do nothing until it is thrown.
        if (!failure.isEmpty())
            return;
        // A null pointer is an unquoted empty cell; a quoted "" arrives as an empty, non-null field.
        if (!data)
            record.cells.append(QString());
        else if (length == 0)
            record.cells.append(QStringLiteral(""));
        else
            record.cells.append(cellText(data, length));
    }

    // A cell repeating the last non-empty one of its column (a province, a shop, a note) shares
    // that text instead of being decoded and stored again.
    QString cellText(const char* data, size_t length)
    {
        // The column is the number of cells already in this record, so each column keeps its own
        // last bytes and text.
        const size_t column = size_t(record.cells.size());
        if (column >= lastCells.size())
            lastCells.resize(column + 1);
        auto& [bytes, text] = lastCells[column];
        // A column repeating "浙江" for a thousand rows decodes it once and hands out the same
        // implicitly shared QString.
        if (bytes.size() == length && std::memcmp(bytes.data(), data, length) == 0)
            return text;
        const QByteArrayView view(data, qsizetype(length));
        if (encoding == CsvEncoding::Utf8) {
            // fromUtf8 replaces bad sequences instead of failing, so only the GBK branch can fail
            // here.
            text = QString::fromUtf8(view);
        } else if (!GbkText::decodeInto(view, text)) {
            // `line` is the physical line being fed, which may lie past the record's first line.
            failure = QStringLiteral("文件 %1 第 %2 行含有无法识别的字符（不是 GBK 编码的文本）。").arg(sourceName).arg(line);
            // Clearing the remembered bytes keeps an identical later cell from matching and
            // returning the stale text.
            bytes.clear();
            return {};
        }
        bytes.assign(data, length);
        return text;
    }

    void finishRecord()
    {
        if (!failure.isEmpty())
            return;
        if (!hasHeader) {
            columns = std::move(record.cells);
            hasHeader = true;
            namedWidth = columns.size();
            // Unnamed trailing columns don't count toward namedWidth. For the header "a,b,,", the
            // width is 4 but namedWidth is 2, so the row "1,2" is not flagged as missing cells,
            // yet it is still padded to 4.
            while (namedWidth > 0 && columns[namedWidth - 1].isEmpty())
                --namedWidth;
            checkColumnNames();
        } else {
            const qsizetype width = columns.size();
            record.cellsInFile = int(record.cells.size());
            record.missesCells = record.cells.size() < namedWidth;
            record.hadExtraCells = record.cells.size() > width;
            if (record.hadExtraCells)
                record.cells.resize(width);
            while (record.cells.size() < width)
                record.cells.append(QString());
            record.line = recordLine;
            sink(record);
        }
        // A fresh list, reserved to the header width, so nothing is shared with the record just
        // handed to the sink.
        record.cells = QStringList();
        record.cells.reserve(columns.size());
        record.hadExtraCells = false;
        record.missesCells = false;
    }

    void checkColumnNames()
    {
        // Empty names may repeat, and names compare without letter case, so "Name" and "name"
        // clash. The first clash found is the one reported.
        for (qsizetype i = 0; i < columns.size() && failure.isEmpty(); ++i) {
            if (columns[i].isEmpty())
                continue;
            for (qsizetype j = 0; j < i; ++j) {
                if (columns[j].compare(columns[i], Qt::CaseInsensitive) == 0) {
                    failure = QStringLiteral("文件 %1 的列名“%2”重复（第 %3 列和第 %4 列）。")
                                  .arg(sourceName, columns[i]).arg(j + 1).arg(i + 1);
                    break;
                }
            }
        }
    }

    void throwOnFailure()
    {
        if (!failure.isEmpty())
            throw Error(failure);
    }

    // Fed a line at a time, so each record knows the line it starts on.
    void feed(QByteArrayView bytes)
    {
        // An empty file's view has no data pointer, which memchr must never be given.
        if (bytes.isEmpty())
            return;
        // A NUL byte anywhere in a piece rejects the file as binary before anything is scanned.
        if (std::memchr(bytes.data(), '\0', size_t(bytes.size())))
            throw Error(QStringLiteral("文件 %1 不是 CSV 文本文件（含有二进制数据）。").arg(sourceName));
        const char* data = bytes.data();
        qsizetype pos = 0;
        while (pos < bytes.size()) {
            const void* newline = std::memchr(data + pos, '\n', size_t(bytes.size() - pos));
            // `end` is one past the '\n', so each slice keeps its line end; a piece's last slice
            // may have none.
            const qsizetype end = newline ? static_cast<const char*>(newline) - data + 1 : bytes.size();
            if (atLineStart) {
                ++line;
                // recordLine moves only between records, so a quoted cell spanning lines keeps its
                // record's first line.
                if (scanner.betweenRecords())
                    recordLine = line;
            }
            if (!scanner.feed(data + pos, size_t(end - pos), *this)) {
                // A stored decoding or header failure is thrown first, so its message wins over
                // the quoting one.
                throwOnFailure();
                throw Error(QStringLiteral("文件 %1 第 %2 行：").arg(sourceName).arg(line)
                            + QStringLiteral("引号用法不对（没有用引号括起的内容里有引号，或引号括起的内容后面紧跟着别的字符）。"));
            }
            throwOnFailure();
            // A piece ending mid-line leaves atLineStart false, so the next piece continues the
            // same line number.
            atLineStart = newline != nullptr;
            pos = end;
        }
    }

    void finish()
    {
        if (!scanner.finish(*this)) {
            throwOnFailure();
            // An unclosed quote is reported at the line its record began on.
            throw Error(QStringLiteral("文件 %1 第 %2 行：引号没有配对结束。").arg(sourceName).arg(recordLine));
        }
        throwOnFailure();
        if (!hasHeader)
            throw Error(QStringLiteral("文件 %1 是空的，没有列名行。").arg(sourceName));
    }

    CsvScanner scanner;
    const CsvEncoding encoding;
    const QString sourceName;
    const CsvParser::Sink sink;
    QStringList columns;
    qsizetype namedWidth = 0; // columns up to the last one with a name
    bool hasHeader = false;
    CsvRecord record;
    int line = 0;
    int recordLine = 1;
    bool atLineStart = true;
    // Set in a callback, thrown once the scanner has returned, so it stops at the first failure.
    QString failure;
    std::vector<std::pair<std::string, QString>> lastCells;
    CsvFormulaCells formulaCells;
};

CsvParser::CsvParser(CsvEncoding encoding, QString sourceName, Sink sink)
    : d(std::make_unique<State>(encoding, std::move(sourceName), std::move(sink)))
{
}

CsvParser::~CsvParser() = default;

void CsvParser::feed(QByteArrayView bytes)
{
    // The rewritten bytes are consumed before the next rewrite() reuses their buffer.
    d->feed(d->formulaCells.rewrite(bytes));
}

void CsvParser::finish()
{
    // A lone '=' held back at the end is fed before the scanner finishes, so it becomes the last
    // cell's text.
    if (const QByteArray rest = d->formulaCells.finish(); !rest.isEmpty())
        d->feed(rest);
    d->finish();
}

bool CsvParser::hasHeader() const
{
    return d->hasHeader;
}

const QStringList& CsvParser::columns() const
{
    return d->columns;
}

CsvEncoding decideCsvEncoding(QByteArrayView head, bool hasBom, const std::function<bool()>& bodyIsUtf8,
                              const QString& sourceName)
{
    if (hasBom) {
        // With a BOM, a body that is not valid UTF-8 is an error, not a switch to GB18030.
        if (!bodyIsUtf8())
            throw Error(QStringLiteral("文件 %1 以 UTF-8 标记开头，却含有无法识别的字符。").arg(sourceName));
        return CsvEncoding::Utf8;
    }
    constexpr qsizetype Probe = 64 * 1024;
    // Cut at a line end, which is never inside a UTF-8 sequence.
    const qsizetype probeEnd = head.size() > Probe ? head.first(Probe).lastIndexOf('\n') + 1 : 0;
    if (probeEnd > 0) {
        Utf8Check probe;
        probe.feed(head.first(probeEnd));
        // A bad probe decides GB18030 without reading the body.
        if (!probe.finish())
            return CsvEncoding::Gb18030;
    }
    return bodyIsUtf8() ? CsvEncoding::Utf8 : CsvEncoding::Gb18030;
}

bool Utf8Check::checkWhole(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return true;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // Growing the scratch buffer to the byte count suffices, since UTF-8 never decodes to more
    // UTF-16 units than it has bytes. The buffer is kept for later calls.
    if (m_scratch.size() < size_t(bytes.size()))
        m_scratch.resize(size_t(bytes.size()));
    decoder.appendToBuffer(reinterpret_cast<QChar*>(m_scratch.data()), bytes);
    return !decoder.hasError();
}

void Utf8Check::feed(QByteArrayView bytes)
{
    // After the first invalid chunk, later bytes are ignored and the answer stays false.
    if (!m_valid)
        return;
    // A line end is never inside a UTF-8 sequence: check up to the last one, keep the rest.
    const qsizetype cut = bytes.lastIndexOf('\n') + 1;
    // A piece without a line end is only buffered, since a sequence may continue in the next
    // piece.
    if (cut == 0) {
        m_pending.append(bytes.data(), bytes.size());
        return;
    }
    if (!m_pending.isEmpty()) {
        m_pending.append(bytes.data(), cut);
        m_valid = checkWhole(m_pending);
        m_pending.clear();
    } else {
        m_valid = checkWhole(bytes.first(cut));
    }
    // The tail after the last line end waits for the next piece or for finish().
    m_pending.append(bytes.data() + cut, bytes.size() - cut);
}

bool Utf8Check::finish()
{
    // finish() checks the last unterminated tail, so a file without a final line end is checked
    // whole.
    if (m_valid)
        m_valid = checkWhole(m_pending);
    m_pending.clear();
    return m_valid;
}

} // namespace zorvex
