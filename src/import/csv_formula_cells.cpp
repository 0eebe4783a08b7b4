#include "import/csv_formula_cells.h"

namespace zorvex {

namespace {

bool endsCell(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

} // namespace

QByteArray CsvFormulaCells::rewrite(QByteArrayView bytes)
{
    QByteArray out;
    out.reserve(bytes.size() + 8);
    for (const char c : bytes) {
        switch (m_state) {
        case State::CellStart:
            if (c == '=') {
                m_state = State::Equals; // held back until the next byte tells
                continue;
            }
            m_state = c == '"' ? State::Quoted : endsCell(c) ? State::CellStart : State::Unquoted;
            break;
        case State::Equals:
            if (c == '"') {
                out.append("\"=\"\"");
                m_state = State::Formula;
                continue;
            }
            out.append('=');
            m_state = endsCell(c) ? State::CellStart : State::Unquoted;
            break;
        case State::Formula:
            if (c == '"') {
                out.append("\"\"\"");
                m_state = State::AfterFormula;
                continue;
            }
            break;
        case State::AfterFormula:
        case State::Unquoted:
            if (endsCell(c))
                m_state = State::CellStart;
            break;
        case State::Quoted:
            if (c == '"')
                m_state = State::QuoteInQuoted;
            break;
        case State::QuoteInQuoted:
            m_state = c == '"' ? State::Quoted : endsCell(c) ? State::CellStart : State::Unquoted;
            break;
        }
        out.append(c);
    }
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
