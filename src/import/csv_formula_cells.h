#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace zorvex {

// The marketplace writes order and waybill numbers as spreadsheet formulas, unquoted:
// `…,="2024010112345678901",…`. Strict CSV refuses the quote inside an unquoted cell, so such a
// cell is passed on quoted (`"=""2024010112345678901"""`) and reaches the reader as written,
// `="2024010112345678901"`. Every other byte passes unchanged, and no line end is added or
// removed. Bytes may come in pieces split anywhere; GBK never uses `"` `,` `=` CR or LF in a
// trail byte, so the bytes can be looked at one by one in either encoding.
class CsvFormulaCells {
public:
    // The bytes to parse for the next piece. They share one buffer kept for the next piece, so
    // a copy kept past the next call costs that call a new buffer.
    QByteArray rewrite(QByteArrayView bytes);
    // What is still held back at the end of the file (a lone "=" that began the last cell).
    QByteArray finish();

private:
    enum class State { CellStart, Equals, Formula, AfterFormula, Unquoted, Quoted, QuoteInQuoted };
    State m_state = State::CellStart;
    QByteArray m_out;
};

} // namespace zorvex
