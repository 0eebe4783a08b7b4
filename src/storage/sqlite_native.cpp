/*
 * Talks to SQLite's C interface directly, beneath Qt's driver. handle extracts the sqlite3 pointer
 * from an open QSQLITE connection, and bind and prepare follow Qt's value mapping. Insert keeps
 * one prepared INSERT with a Binding cache per parameter, which skips re-encoding and rebinding
 * values equal to the previous row's. Statements are owned by unique_ptrs that finalize them, and
 * each SQLite failure is raised as an EngineError carrying sqlite3_errmsg.
 */
#include "storage/sqlite_native.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QStringEncoder>
#include <sqlite3.h>

namespace zorvex::SqliteNative {

namespace {

int bindText(sqlite3_stmt* stmt, int index, const QString& text, void (*lifetime)(void*))
{
    // The length is in bytes, two per UTF-16 unit, so "ab" passes 4.
    return sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)), lifetime);
}

} // namespace

bool isReadOnly(const QSqlDatabase& db)
{
    sqlite3* connection = handle(db);
    // sqlite3_db_readonly gives 1 for read-only, 0 for writable and -1 when there is no such
    // database, so only 1 counts as read-only.
    return connection && sqlite3_db_readonly(connection, "main") == 1;
}

EngineError lastError(sqlite3* connection)
{
    return EngineError(QString::fromUtf8(sqlite3_errmsg(connection)));
}

sqlite3* handle(const QSqlDatabase& db)
{
    if (!db.isOpen())
        return nullptr;
    const QVariant value = db.driver()->handle();
    // Qt's driver hands over the handle as a QVariant holding a sqlite3*. The type-name check
    // keeps handles of other drivers out.
    return (value.isValid() && qstrcmp(value.typeName(), "sqlite3*") == 0) ? *static_cast<sqlite3* const*>(value.data())
                                                                              : nullptr;
}

int bind(sqlite3_stmt* stmt, int index, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(stmt, index);
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(value.constData());
        // SQLITE_STATIC binds the QString's own storage without copying it. A null QString binds
        // NULL, while an empty one binds empty text.
        return text.isNull() ? sqlite3_bind_null(stmt, index) : bindText(stmt, index, text, SQLITE_STATIC);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULongLong:
        // Values above the qint64 range wrap to negative numbers through the cast.
        return sqlite3_bind_int64(stmt, index, qint64(value.toULongLong()));
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        return bytes.isNull() ? sqlite3_bind_null(stmt, index)
                              : sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    }
    case QMetaType::QDateTime:
        // Converted texts are temporaries that die on return, so SQLITE_TRANSIENT makes SQLite
        // copy them.
        return bindText(stmt, index, value.toDateTime().toString(Qt::ISODateWithMs), SQLITE_TRANSIENT);
    case QMetaType::QTime:
        return bindText(stmt, index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")), SQLITE_TRANSIENT);
    default:
        return bindText(stmt, index, value.toString(), SQLITE_TRANSIENT);
    }
}

Statement prepare(sqlite3* connection, const QString& sql)
{
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    // The byte length is passed and the tail pointer is ignored, so only the first statement in
    // `sql` is compiled.
    if (sqlite3_prepare_v2(connection, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        throw lastError(connection);
    return Statement(stmt, sqlite3_finalize);
}

Insert::Insert(sqlite3* connection, const QString& sql)
    : m_connection(connection), m_statement(prepare(connection, sql))
{
}

namespace {

// Writes `text` in UTF-8 at `out` (room for three bytes a unit) and returns the end. Cells are
// short, so characters of the basic plane are written here, without the converter's set-up;
// text with surrogates goes through the converter, which also decides about unpaired ones.
char* toUtf8(const QString& text, char* out)
{
    // For example, é (U+00E9) is written as C3 A9. A surrogate pair needs four bytes for its two
    // units, which fits the room of three bytes per unit.
    char* const begin = out;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            *out++ = char(c);
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            // The converter starts again from `begin` with the whole text, overwriting whatever
            // the fast path already wrote.
            QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
            return encoder.appendToBuffer(begin, text);
        }
    }
    return out;
}

// Values whose binding may be kept for the next row when it is equal: SQLite copies them
// when they are bound, so nothing of the caller's stays behind.
bool isPlain(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return true;
    case QMetaType::QString:
        // A null QString binds NULL, so it is cached like the other plain values. Non-null text is
        // cached separately in bindParameter.
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

} // namespace

void Insert::bindParameter(int index, const QVariant& value)
{
    Binding& bound = m_bindings[size_t(index)];
    const QString* text = value.typeId() == QMetaType::QString ? static_cast<const QString*>(value.constData()) : nullptr;
    if (text && !text->isNull()) {
        // Under implicit sharing, the same data pointer and size mean the same text, which saves a
        // full comparison. Otherwise, equal contents also skip the rebind.
        if (bound.kind == Binding::Kind::Text
            && ((bound.text.constData() == text->constData() && bound.text.size() == text->size()) || bound.text == *text))
            return;
        bound.kind = Binding::Kind::Unknown; // until the new binding has taken
        // One byte more, so an empty text has a buffer: a null pointer would bind NULL.
        if (const size_t room = size_t(text->size()) * 3 + 1; bound.utf8.size() < room)
            bound.utf8.resize(room);
        // Resizing may move the buffer, but the bind right after replaces the statement's old
        // pointer before any step.
        const char* end = toUtf8(*text, bound.utf8.data());
        if (sqlite3_bind_text(m_statement.get(), index + 1, bound.utf8.data(), int(end - bound.utf8.data()), SQLITE_STATIC)
            != SQLITE_OK)
            throw lastError(m_connection);
        // Holding the text keeps its data alive, so the pointer check above stays meaningful for
        // the next row.
        bound.text = *text;
        bound.kind = Binding::Kind::Text;
        return;
    }
    const bool plain = isPlain(value);
    // Type and null-ness are compared before equality, so a value of another type is never taken
    // as the same binding.
    if (plain && bound.kind == Binding::Kind::Plain && bound.plain.metaType() == value.metaType()
        && bound.plain.isNull() == value.isNull() && bound.plain == value)
        return;
    // The entry is marked Unknown before binding, so a failed bind leaves nothing cached. Values
    // that are not plain, such as a QDateTime, are rebound on every row.
    bound.kind = Binding::Kind::Unknown;
    bound.text.clear();
    if (bind(m_statement.get(), index + 1, value) != SQLITE_OK)
        throw lastError(m_connection);
    if (plain) {
        bound.plain = value;
        bound.kind = Binding::Kind::Plain;
    }
}

RowKey Insert::run(const BoundValues& values)
{
    if (m_bindings.size() != size_t(values.size())) {
        // A different parameter count resets every cache entry. sqlite3_clear_bindings sets all
        // parameters to NULL, so no stale value stays bound.
        sqlite3_clear_bindings(m_statement.get());
        m_bindings.assign(size_t(values.size()), Binding());
    }
    for (int i = 0; i < values.size(); ++i)
        bindParameter(i, *values[i]);
    sqlite3_stmt* stmt = m_statement.get();
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        // The message is read before the reset, and the reset readies the statement for the next
        // run.
        const EngineError error = lastError(m_connection);
        sqlite3_reset(stmt);
        throw error;
    }
    // Reset at once: a reset statement holds no lock and keeps its bindings for the next row.
    sqlite3_reset(stmt);
    // sqlite3_last_insert_rowid gives the rowid of the row this step inserted on this connection.
    return sqlite3_last_insert_rowid(m_connection);
}

} // namespace zorvex::SqliteNative
