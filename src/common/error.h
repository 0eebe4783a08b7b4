#pragma once

#include <QString>
#include <exception>

namespace zorvex {

// A failure the user is told about in one message. Thrown by the logic layer and caught at the
// command boundary (a menu command, a start-up step, a CLI subcommand), never inside Qt's event loop.
class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A failure in the database engine's own words ("no such table: …"). The storage layer turns it
// into one Chinese message naming the database and the table before the user sees it.
class EngineError : public Error {
public:
    using Error::Error;
};

} // namespace zorvex
