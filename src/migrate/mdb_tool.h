#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

namespace zorvex {

// Runs one mdbtools program as a child process with an argument list, so a damaged database
// ends only the child. `jet3Charset` (e.g. "GBK") sets MDB_JET3_CHARSET when not empty.
class MdbTool {
public:
    using Chunk = std::function<void(QByteArrayView)>;

    // Streams the program's standard output to `chunk` piece by piece. Throws Error naming
    // `sourceFile` when the program cannot start, fails or prints nothing it should.
    static void stream(const QString& program, const QStringList& arguments, const QString& jet3Charset,
                       const QString& sourceFile, const Chunk& chunk);
    // The whole output of a program whose output is small (a table list, a schema).
    static QByteArray output(const QString& program, const QStringList& arguments, const QString& jet3Charset,
                             const QString& sourceFile);
};

} // namespace zorvex
