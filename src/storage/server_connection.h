#pragma once

#include "common/error.h"

#include <QSqlDatabase>
#include <QString>

namespace zorvex {

class Dialect;

// Opens the order server named by a libpq connection string ("host=… dbname=…") or URI
// ("postgresql://user:pw@host:port/db?…"). The string is parsed with libpq itself and its parts
// handed to Qt's PostgreSQL driver; the connect time-out is 30 s and the statement time-out
// 60 s unless the string sets its own. Never prompts for a login. Throws Error with a message
// that names the server but never shows the password.
QSqlDatabase openServerConnection(const QString& connectionName, const QString& connectionString);

// The connection string with any password replaced by "***", for messages.
QString maskedConnectionString(const QString& connectionString);

// The server's session behind a connection ended (network loss, server restart) and could not be
// made again. Its message names the server and database, never the password.
class ConnectionLost : public Error {
public:
    using Error::Error;
};

// The one message for a lost server that could not be reached again:
// "与服务器 H 上的数据库 D 的连接已断开，重新连接没有成功，页面保留已显示的数据。"
QString connectionLostMessage(const QSqlDatabase& db);

// When the session behind `db` was lost (`dialect` tells), connects again once: true when it
// did. Throws ConnectionLost when the server cannot be reached. A file never needs it.
bool reconnectIfLost(const QSqlDatabase& db, const Dialect& dialect);
// How often the connection named `connectionName` was made again: statements prepared in an
// earlier session are gone from the server and must be prepared anew.
quint64 reconnections(const QString& connectionName);

} // namespace zorvex
