/*
 * Reads a file through one reusable buffer, m_piece. The constructor reads the first piece and
 * decides the encoding from it. It then creates a CsvParser whose sink queues records in m_ready,
 * and parses until the header is known. next() reads further pieces only when the queue is empty,
 * so just a piece's worth of records is held at a time.
 */
#include "import/csv_stream.h"

#include "common/error.h"
#include "import/csv_reader.h"

namespace zorvex {

CsvStream::CsvStream(const QString& path) : m_path(path), m_file(path)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("不能打开文件 %1：%2").arg(path, m_file.errorString()));
    readPiece();
    const bool hasBom = m_piece.startsWith(CsvReader::Utf8Bom);
    const qsizetype bodyStart = hasBom ? CsvReader::Utf8Bom.size() : 0;
    // When a whole-file UTF-8 check is needed, it reads to the end and seeks back to 0. It then
    // rereads the first piece, so m_piece again holds the start and bodyStart still applies.
    m_encoding = decideCsvEncoding(QByteArrayView(m_piece).sliced(bodyStart), hasBom, [this, bodyStart] {
        Utf8Check check;
        check.feed(QByteArrayView(m_piece).sliced(bodyStart));
        while (readPiece())
            check.feed(m_piece);
        if (!m_file.seek(0))
            throw Error(QStringLiteral("不能读取文件 %1：%2").arg(m_path, m_file.errorString()));
        readPiece();
        return check.finish();
    }, path);

    m_parser = std::make_unique<CsvParser>(m_encoding, path, [this](CsvRecord& record) {
        if (record.hadExtraCells)
            m_linesWithExtraCells.append(record.line);
        m_ready.push_back(std::move(record));
    });
    // Only this first piece has the BOM cut off; parseMore feeds every later piece whole.
    m_parser->feed(QByteArrayView(m_piece).sliced(bodyStart));
    // A header longer than one piece needs several pieces.
    while (!m_parser->hasHeader() && !m_finished)
        parseMore();
}

CsvStream::~CsvStream() = default;

bool CsvStream::readPiece()
{
    // The buffer is sized for a full read, then shrunk to what was read; a read of 0 bytes means
    // the end of the file.
    m_piece.resize(PieceSize);
    const qint64 read = m_file.read(m_piece.data(), PieceSize);
    if (read < 0)
        throw Error(QStringLiteral("不能读取文件 %1：%2").arg(m_path, m_file.errorString()));
    m_piece.resize(read);
    return read > 0;
}

void CsvStream::parseMore()
{
    if (readPiece()) {
        m_parser->feed(m_piece);
    } else {
        m_finished = true;
        m_parser->finish();
    }
}

const CsvRecord* CsvStream::next()
{
    while (m_ready.empty() && !m_finished)
        parseMore();
    if (m_ready.empty())
        return nullptr;
    // m_current is overwritten, so the pointer returned by the previous call now shows this
    // record.
    m_current = std::move(m_ready.front());
    m_ready.pop_front();
    return &m_current;
}

} // namespace zorvex
