#include "storage/sqlite_native.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QStringEncoder>
#include <sqlite3.h>

namespace zorvex::SqliteNative {

namespace {

int bindText(sqlite3_stmt* stmt, int index, const QString& text, void (*lifetime)(void*))
{
    return sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)), lifetime);
}

} // namespace

bool isReadOnly(const QSqlDatabase& db)
{
    sqlite3* connection = handle(db);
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
        return text.isNull() ? sqlite3_bind_null(stmt, index) : bindText(stmt, index, text, SQLITE_STATIC);
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::ULongLong:
        return sqlite3_bind_int64(stmt, index, qint64(value.toULongLong()));
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(value.constData());
        return bytes.isNull() ? sqlite3_bind_null(stmt, index)
                              : sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    }
    case QMetaType::QDateTime:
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
    if (sqlite3_prepare_v2(connection, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
        throw lastError(connection);
    return Statement(stmt, sqlite3_finalize);
}

Insert::Insert(sqlite3* connection, const QString& sql)
    : m_connection(connection), m_statement(prepare(connection, sql))
{
}

RowKey Insert::run(const BoundValues& values)
{
    const auto textOf = [](const QVariant& v) -> const QString* {
        const QString* text = v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData()) : nullptr;
        return text && !text->isNull() ? text : nullptr;
    };
    // Every text is encoded before any is bound, as the buffer may move while it grows.
    qsizetype room = 0;
    for (const QVariant* v : values) {
        if (const QString* text = textOf(*v))
            room += text->size() * 3;
    }
    if (m_utf8.size() < room)
        m_utf8.resize(room);
    m_textEnds.clear();
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    char* const begin = m_utf8.data();
    char* end = begin;
    for (const QVariant* v : values) {
        if (const QString* text = textOf(*v)) {
            end = encoder.appendToBuffer(end, *text);
            m_textEnds.push_back(end - begin);
        }
    }

    sqlite3_stmt* stmt = m_statement.get();
    qsizetype textStart = 0;
    size_t textIndex = 0;
    for (int i = 0; i < values.size(); ++i) {
        int rc;
        if (textOf(*values[i])) {
            const qsizetype textEnd = m_textEnds[textIndex++];
            rc = sqlite3_bind_text(stmt, i + 1, begin + textStart, int(textEnd - textStart), SQLITE_STATIC);
            textStart = textEnd;
        } else {
            rc = bind(stmt, i + 1, *values[i]);
        }
        if (rc != SQLITE_OK)
            throw lastError(m_connection);
    }
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        const EngineError error = lastError(m_connection);
        sqlite3_reset(stmt);
        throw error;
    }
    // Reset at once: the bound texts belong to the caller, and a reset statement holds nothing.
    sqlite3_reset(stmt);
    return sqlite3_last_insert_rowid(m_connection);
}

} // namespace zorvex::SqliteNative
