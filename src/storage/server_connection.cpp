/*
 * Turns a libpq connection string into an open Qt PostgreSQL connection and keeps that connection
 * usable. parseConnectionString lets libpq split the text. openServerConnection maps the known
 * keywords onto QSqlDatabase setters, quotes the rest as driver options and adds default
 * time-outs. Every error text it builds passes through maskedConnectionString or a replace of the
 * password. reconnectIfLost reopens a dropped session and raises a per-name counter in one
 * process-wide map, which reconnections reads.
 */
#include "storage/server_connection.h"

#include "common/error.h"
#include "storage/databases.h"
#include "storage/dialect.h"

#include <QHash>

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <libpq-fe.h>
#include <memory>

namespace zorvex {

namespace {

struct ParsedOption {
    QString keyword;
    QString value;
};

// libpq itself parses both the key=value form and the URI form. Only keywords with a non-empty
// value are kept, so an empty entry never reaches the driver.
QList<ParsedOption> parseConnectionString(const QString& text)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(text.toUtf8().constData(), &error);
    if (!options) {
        // Getting no options and no error text is reported as out of memory. The error buffer
        // belongs to libpq and is released with PQfreemem.
        const QString reason = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        PQfreemem(error);
        throw Error(QStringLiteral("sql.dat 中的连接字符串无法识别：%1").arg(reason));
    }
    // The guard frees the option array on every exit, including an exception thrown while the
    // values are being copied.
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> guard(options, PQconninfoFree);
    QList<ParsedOption> parsed;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (o->val && *o->val)
            parsed.append({QString::fromUtf8(o->keyword), QString::fromUtf8(o->val)});
    }
    return parsed;
}

// Qt's driver appends its connect options to the libpq string as they are, so a value with a
// space (options='-c search_path=shop') must be quoted; it also turns every ';' into a space.
QString quotedOption(const ParsedOption& option)
{
    // Backslashes are doubled before quotes are escaped, because the other order would double the
    // backslash added for each quote. For example, the value a'b yields keyword='a\'b'.
    QString value = option.value;
    value.replace(u'\\', QStringLiteral("\\\\"));
    value.replace(u'\'', QStringLiteral("\\'"));
    return option.keyword + QStringLiteral("='") + value + u'\'';
}

} // namespace

QString maskedConnectionString(const QString& connectionString)
{
    // A string that libpq rejects still gives a printable placeholder instead of an exception, so
    // error paths can call this without a try.
    try {
        QStringList parts;
        for (const ParsedOption& o : parseConnectionString(connectionString))
            parts.append(o.keyword + u'=' + (o.keyword == QLatin1String("password") ? QStringLiteral("***") : o.value));
        return parts.join(u' ');
    } catch (const Error&) {
        return QStringLiteral("(无法识别的连接字符串)");
    }
}

QSqlDatabase openServerConnection(const QString& connectionName, const QString& connectionString)
{
    const QList<ParsedOption> parsed = parseConnectionString(connectionString);
    for (const ParsedOption& o : parsed) {
        // This check runs before any connection is registered. The options are joined with ';', so
        // a ';' inside a value would split it.
        if (o.value.contains(u';'))
            throw Error(QStringLiteral("sql.dat 中连接参数 %1 的值不能含有分号。").arg(o.keyword));
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    QStringList options;
    bool hasConnectTimeout = false;
    bool hasOwnStatementTimeout = false;
    QString where;
    for (const ParsedOption& o : parsed) {
        // host and hostaddr both set the host name, so when both appear the later one in the list
        // wins.
        if (o.keyword == QLatin1String("host") || o.keyword == QLatin1String("hostaddr")) {
            db.setHostName(o.value);
            where = o.value;
        } else if (o.keyword == QLatin1String("port")) {
            // A port that is not a number becomes 0 through toInt.
            db.setPort(o.value.toInt());
        } else if (o.keyword == QLatin1String("user")) {
            db.setUserName(o.value);
        } else if (o.keyword == QLatin1String("password")) {
            db.setPassword(o.value);
        } else if (o.keyword == QLatin1String("dbname")) {
            db.setDatabaseName(o.value);
        } else {
            // Every other keyword, such as sslmode or options, goes through as a quoted driver
            // option. The two flags record whether the string already sets the connect time-out or
            // the statement time-out.
            hasConnectTimeout = hasConnectTimeout || o.keyword == QLatin1String("connect_timeout");
            hasOwnStatementTimeout = hasOwnStatementTimeout
                || (o.keyword == QLatin1String("options") && o.value.contains(QLatin1String("statement_timeout")));
            options.append(quotedOption(o));
        }
    }
    if (!hasConnectTimeout)
        options.append(QStringLiteral("connect_timeout=30"));
    db.setConnectOptions(options.join(u';'));

    QString failure;
    if (!db.open()) {
        failure = db.lastError().text();
    } else if (!hasOwnStatementTimeout) {
        QSqlQuery timeout(db);
        // 60000 ms is the 60 s statement time-out, sent as a separate statement right after the
        // session opens.
        if (!timeout.exec(QStringLiteral("SET statement_timeout = 60000")))
            failure = timeout.lastError().text();
    }
    if (!failure.isEmpty()) {
        // The handle is dropped before removeDatabase because Qt expects no QSqlDatabase copy of
        // the connection to remain when it is removed. This also frees the name for a later
        // attempt.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        // The password's plain text is also blanked out of the driver's message, whatever that
        // message contains.
        const QString password = [&] {
            for (const ParsedOption& o : parsed)
                if (o.keyword == QLatin1String("password"))
                    return o.value;
            return QString();
        }();
        if (!password.isEmpty())
            failure.replace(password, QStringLiteral("***"));
        throw Error(QStringLiteral("不能连接 SQL Server（%1）：%2").arg(maskedConnectionString(connectionString), failure.trimmed()));
    }
    return db;
}

namespace {

QHash<QString, quint64>& reconnectionCounts()
{
    // One map serves the whole process, keyed by connection name and created on first use.
    static QHash<QString, quint64> counts;
    return counts;
}

} // namespace

QString connectionLostMessage(const QSqlDatabase& db)
{
    return QStringLiteral("与%1的连接已断开，重新连接没有成功，页面保留已显示的数据。").arg(databaseLabel(db));
}

bool reconnectIfLost(const QSqlDatabase& db, const Dialect& dialect)
{
    if (!dialect.isConnectionLost(db))
        return false;
    // The copy refers to the same named connection, so closing and reopening it renews the session
    // that every holder of `db` uses.
    QSqlDatabase connection = db;
    connection.close();
    // The count rises before the open, so a failed attempt also counts for that name.
    ++reconnectionCounts()[connection.connectionName()];
    if (!connection.open())
        throw ConnectionLost(connectionLostMessage(connection));
    return true;
}

quint64 reconnections(const QString& connectionName)
{
    // A name that was never reconnected gives 0.
    return reconnectionCounts().value(connectionName);
}

} // namespace zorvex
