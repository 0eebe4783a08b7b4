#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

namespace zorvex {

// Runs one mdbtools program as a child process with an argument list, so a damaged database
// ends only the child. `jet3Charset` (e.g. "GBK") sets MDB_JET3_CHARSET when not empty.
// mdbtools reads past a damaged page with a warning on standard error and goes on with what
// it could read (fewer tables, fewer rows), so anything it writes there is a failure too.
class MdbTool {
public:
    using Chunk = std::function<void(QByteArrayView)>;

    // What is read, for messages: the database as the user knows it, and the table (empty
    // when the program reads the database's catalogue).
    struct Subject {
        QString file;
        QString table;
    };

    // Streams the program's standard output to `chunk` piece by piece. Throws Error naming the
    // file (and table) when the program cannot start, fails or warns.
    static void stream(const QString& program, const QStringList& arguments, const QString& jet3Charset,
                       const Subject& subject, const Chunk& chunk);
    // The whole output of a program whose output is small (a table list, a schema).
    static QByteArray output(const QString& program, const QStringList& arguments, const QString& jet3Charset,
                             const Subject& subject);
};

} // namespace zorvex
