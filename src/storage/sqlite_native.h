#pragma once

#include "common/error.h"
#include "storage/prepared_insert.h"

#include <QSqlDatabase>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zorvex {

// Work that goes straight to SQLite's own interface where Qt's binding layer costs more than
// the engine itself: reading a million keys, appending the rows of an import.
namespace SqliteNative {

// The connection's SQLite handle, or null when `db` is not an open QSQLITE connection.
sqlite3* handle(const QSqlDatabase& db);

// Whether SQLite opened the connection's main database read-only (a file it may not write).
bool isReadOnly(const QSqlDatabase& db);

// The connection's last error as an Error carrying SQLite's message.
EngineError lastError(sqlite3* connection);

// Binds `value` to parameter `index` (1-based) the way Qt's SQLite driver does: null values
// and null strings as NULL, integers and booleans as integers, dates and times as ISO text.
// The text of a QString is not copied: `value` must outlive the statement's next step.
int bind(sqlite3_stmt* stmt, int index, const QVariant& value);

// A statement on `connection`, finalized with its owner.
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;
// Prepares `sql`; throws Error with SQLite's message on failure.
Statement prepare(sqlite3* connection, const QString& sql);

// An INSERT on the SQLite handle; each row's key is its rowid. The statement must be released
// before the connection closes, as Qt closes with sqlite3_close.
class Insert : public PreparedInsert {
public:
    Insert(sqlite3* connection, const QString& sql);
    RowKey run(const BoundValues& values) override;

private:
    // What one parameter holds bound. Bindings outlive a reset, so a parameter given the same
    // value as in the row before (a province, a note, a rule's default) is neither encoded nor
    // bound again.
    struct Binding {
        enum class Kind { Unknown, Text, Plain };
        Kind kind = Kind::Unknown;
        QString text;    // keeps the bound text's data alive, so the same data pointer is the same text
        std::vector<char> utf8; // the text in UTF-8, the database's own encoding, bound without a copy
        QVariant plain;  // a null, integer or floating value
    };
    void bindParameter(int index, const QVariant& value);

    sqlite3* m_connection;
    // Declared before the statement, so the texts it points at are freed after it is finalized.
    std::vector<Binding> m_bindings;
    Statement m_statement;
};

} // namespace SqliteNative

} // namespace zorvex
