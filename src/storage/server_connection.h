#pragma once

#include <QSqlDatabase>
#include <QString>

namespace zorvex {

// Opens the order server named by a libpq connection string ("host=… dbname=…") or URI
// ("postgresql://user:pw@host:port/db?…"). The string is parsed with libpq itself and its parts
// handed to Qt's PostgreSQL driver; the connect time-out is 30 s and the statement time-out
// 60 s unless the string sets its own. Never prompts for a login. Throws Error with a message
// that names the server but never shows the password.
QSqlDatabase openServerConnection(const QString& connectionName, const QString& connectionString);

// The connection string with any password replaced by "***", for messages.
QString maskedConnectionString(const QString& connectionString);

} // namespace zorvex
