#pragma once

#include <QString>

struct sqlite3;

namespace zorvex {

// How searches compare letters, the same on every engine: upper and lower case are one letter,
// and the full-width forms of ASCII (ＡＢＣ, ａｂｃ, １２３, the ideographic space) are the
// ASCII characters, for the ASCII letters and the Latin-1 letters (À … Þ). A pattern is folded
// in C++, the searched column by the engine: SQLite through the function zorvex_fold()
// registered on each connection, PostgreSQL through translate() with the same table.
namespace LetterFold {

// `text` with every character folded.
QString fold(const QString& text);
// Whether folding the searched column can change what `text` matches: false when none of its
// characters is one that another character folds to (pure Chinese text), so the column can be
// matched as it is, without folding every row.
bool reaches(const QString& text);
// The SQL expression folding `expression` (a quoted column) on each engine.
QString sqliteExpression(const QString& expression);
QString postgresExpression(const QString& expression);
// Registers zorvex_fold() on a SQLite connection; false when SQLite refused.
bool registerSqliteFunction(sqlite3* connection);

} // namespace LetterFold

} // namespace zorvex
