/*
 * A byte-level state machine that splits CSV text into cells and records. m_state and m_cell
 * persist between calls, so a cell or record split across two feed calls is completed by the next
 * one. Cells reach the Sink as they close, and recordEnd follows the last cell of each record.
 * finish must come after the last feed so that a record without a final line end is still
 * delivered.
 */
#include "import/csv_scanner.h"

#include <array>
#include <cstring>

namespace zorvex {

namespace {

bool endsLine(char c)
{
    return c == '\r' || c == '\n';
}

// The bytes that end an unquoted run: a comma, a quote, CR and LF.
constexpr std::array<bool, 256> UnquotedStops = [] {
    std::array<bool, 256> stops{};
    stops[','] = stops['"'] = stops['\r'] = stops['\n'] = true;
    return stops;
}();

} // namespace

bool CsvScanner::feed(const char* data, std::size_t length, Sink& sink)
{
    const char* p = data;
    const char* const end = data + length;
    while (p < end) {
        switch (m_state) {
        case State::RecordNotBegun:
        case State::CellNotBegun: {
            const char c = *p++;
            // Before a record begins, a line end is skipped, which is why the LF of CR LF and
            // blank lines make no record. After a comma it closes the record with a null last
            // cell: "a,\n" gives "a" and a null cell.
            if (endsLine(c)) {
                if (m_state == State::CellNotBegun) {
                    sink.cell(nullptr, 0);
                    sink.recordEnd();
                    m_state = State::RecordNotBegun;
                }
            } else if (c == ',') {
                sink.cell(nullptr, 0);
                m_state = State::CellNotBegun;
            } else {
                // m_cell still holds the previous cell's bytes, because endCell does not clear it.
                m_cell.clear();
                if (c == '"') {
                    m_state = State::Quoted;
                } else {
                    m_cell.push_back(c);
                    m_state = State::Unquoted;
                }
            }
            break;
        }
        case State::Unquoted: {
            const char* run = p;
            while (p < end && !UnquotedStops[static_cast<unsigned char>(*p)])
                ++p;
            m_cell.append(run, std::size_t(p - run));
            // The piece ended inside the run: the state stays Unquoted and the next feed appends
            // the rest of the cell.
            if (p == end)
                break;
            const char c = *p++;
            // A quote inside an unquoted cell stops scanning and the state is left as it is.
            if (c == '"')
                return false;
            endCell(sink);
            if (c == ',') {
                m_state = State::CellNotBegun;
            } else {
                sink.recordEnd();
                m_state = State::RecordNotBegun;
            }
            break;
        }
        case State::Quoted: {
            // memchr jumps to the next quote. Commas and line ends before it are copied into the
            // cell as they stand.
            const void* quote = std::memchr(p, '"', std::size_t(end - p));
            const char* runEnd = quote ? static_cast<const char*>(quote) : end;
            m_cell.append(p, std::size_t(runEnd - p));
            p = runEnd;
            // It is not known yet whether this quote closes the cell or starts a doubled pair. The
            // next byte decides, even when it arrives in the next piece.
            if (quote) {
                ++p;
                m_state = State::QuoteInQuoted;
            }
            break;
        }
        case State::QuoteInQuoted: {
            const char c = *p++;
            if (c == '"') {
                m_cell.push_back('"');
                m_state = State::Quoted;
            } else if (c == ',') {
                endCell(sink);
                m_state = State::CellNotBegun;
            } else if (endsLine(c)) {
                endCell(sink);
                sink.recordEnd();
                m_state = State::RecordNotBegun;
            } else {
                // After a closing quote, only a quote, a comma or a line end may follow.
                return false;
            }
            break;
        }
        }
    }
    return true;
}

bool CsvScanner::finish(Sink& sink)
{
    switch (m_state) {
    case State::RecordNotBegun:
        return true;
    // An open quoted cell cannot be completed, and the state is not reset.
    case State::Quoted:
        return false;
    case State::CellNotBegun:
        sink.cell(nullptr, 0);
        break;
    case State::Unquoted:
    // In QuoteInQuoted the closing quote was the last byte, so the cell is complete.
    case State::QuoteInQuoted:
        endCell(sink);
        break;
    }
    sink.recordEnd();
    m_state = State::RecordNotBegun;
    // Clearing m_cell drops the last cell's bytes.
    m_cell.clear();
    return true;
}

} // namespace zorvex
