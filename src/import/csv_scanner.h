#pragma once

#include <cstddef>
#include <string>

namespace zorvex {

// Splits CSV text into cells and records, RFC 4180 strictly: a cell in quotes may hold commas,
// line ends and doubled quotes; a quote inside an unquoted cell, or anything but a comma or a
// line end after a closing quote, is refused. CR, LF and CR LF end a record; blank lines are
// no records. Nothing is trimmed. An unquoted empty cell is null, a quoted "" is empty.
// Text may arrive in pieces split anywhere. Unquoted runs are scanned without a state change
// per byte and quoted ones with memchr, as a 100,000-row import spends most of its parsing here.
class CsvScanner {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        // A cell's bytes; `data` is null for a null cell. Valid only during the call.
        virtual void cell(const char* data, std::size_t length) = 0;
        virtual void recordEnd() = 0;
    };

    // Scans the next piece; false at a misplaced quote, where scanning stops.
    bool feed(const char* data, std::size_t length, Sink& sink);
    // Ends the text: an open record is completed; false when a quoted cell is still open.
    bool finish(Sink& sink);
    // Whether the last byte scanned ended a record (or nothing has begun), so the next starts one.
    bool betweenRecords() const { return m_state == State::RecordNotBegun; }

private:
    enum class State { RecordNotBegun, CellNotBegun, Unquoted, Quoted, QuoteInQuoted };

    void endCell(Sink& sink) { sink.cell(m_cell.data(), m_cell.size()); }

    State m_state = State::RecordNotBegun;
    std::string m_cell;
};

} // namespace zorvex
