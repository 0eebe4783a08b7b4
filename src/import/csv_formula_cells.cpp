#include "import/csv_formula_cells.h"

#include <array>
#include <cstring>

namespace zorvex {

namespace {

// The bytes that end a cell: a comma, CR and LF.
constexpr std::array<bool, 256> CellEnds = [] {
    std::array<bool, 256> ends{};
    ends[','] = ends['\r'] = ends['\n'] = true;
    return ends;
}();

bool endsCell(char c)
{
    return CellEnds[static_cast<unsigned char>(c)];
}

// The index of the last byte before the next quote at or after `from`, or of the last byte.
qsizetype beforeNextQuote(QByteArrayView bytes, qsizetype from)
{
    const void* quote = from < bytes.size() ? std::memchr(bytes.data() + from, '"', size_t(bytes.size() - from)) : nullptr;
    return (quote ? static_cast<const char*>(quote) - bytes.data() : bytes.size()) - 1;
}

// The index of the last byte before the next cell end at or after `from`, or of the last byte.
qsizetype beforeNextCellEnd(QByteArrayView bytes, qsizetype from)
{
    while (from < bytes.size() && !endsCell(bytes[from]))
        ++from;
    return from - 1;
}

} // namespace

QByteArray CsvFormulaCells::rewrite(QByteArrayView bytes)
{
    // Reused piece after piece: large buffers made anew for every piece cost the allocator more.
    QByteArray& out = m_out;
    out.resize(0);
    out.reserve(bytes.size() + 8);
    // Bytes pass through in runs, copied at once; a run ends where a byte is held back or replaced.
    qsizetype runStart = 0;
    const auto endRun = [&](qsizetype end) { out.append(bytes.data() + runStart, end - runStart); };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        switch (m_state) {
        case State::CellStart:
            if (c == '=') {
                endRun(i);
                runStart = i + 1;
                m_state = State::Equals; // held back until the next byte tells
                continue;
            }
            m_state = c == '"' ? State::Quoted : endsCell(c) ? State::CellStart : State::Unquoted;
            break;
        case State::Equals:
            endRun(i);
            runStart = i;
            if (c == '"') {
                out.append("\"=\"\"");
                runStart = i + 1;
                m_state = State::Formula;
                continue;
            }
            out.append('=');
            m_state = endsCell(c) ? State::CellStart : State::Unquoted;
            break;
        case State::Formula:
            if (c == '"') {
                endRun(i);
                out.append("\"\"\"");
                runStart = i + 1;
                m_state = State::AfterFormula;
                continue;
            }
            i = beforeNextQuote(bytes, i + 1); // the bytes up to the closing quote pass as they are
            break;
        case State::AfterFormula:
        case State::Unquoted:
            if (endsCell(c))
                m_state = State::CellStart;
            else
                i = beforeNextCellEnd(bytes, i + 1);
            break;
        case State::Quoted:
            if (c == '"')
                m_state = State::QuoteInQuoted;
            else
                i = beforeNextQuote(bytes, i + 1);
            break;
        case State::QuoteInQuoted:
            m_state = c == '"' ? State::Quoted : endsCell(c) ? State::CellStart : State::Unquoted;
            break;
        }
    }
    endRun(bytes.size());
    return out;
}

QByteArray CsvFormulaCells::finish()
{
    if (m_state != State::Equals)
        return {};
    m_state = State::Unquoted;
    return QByteArrayLiteral("=");
}

} // namespace zorvex
