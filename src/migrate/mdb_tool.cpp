/*
 * Runs one mdbtools program and passes its standard output on as it arrives, or gathers it whole.
 * stream fixes the locale, sets or clears MDB_JET3_CHARSET, and reads standard output and standard
 * error separately until the process ends. It throws Error when the run fails or anything is
 * written to standard error, naming the file and, when given, the table. output is stream
 * collecting every piece into one buffer.
 */
#include "migrate/mdb_tool.h"

#include "common/error.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace zorvex {

void MdbTool::stream(const QString& program, const QStringList& arguments, const QString& jet3Charset,
                     const Subject& subject, const Chunk& chunk)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Dates and numbers must not follow the user's locale.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    if (!jet3Charset.isEmpty())
        env.insert(QStringLiteral("MDB_JET3_CHARSET"), jet3Charset);
    else
        env.remove(QStringLiteral("MDB_JET3_CHARSET"));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments, QIODevice::ReadOnly);
    // -1 waits without a time limit; a program that cannot start, such as one not installed, fails
    // here.
    if (!process.waitForStarted(-1))
        throw Error(QStringLiteral("不能运行 %1（mdbtools 没有安装？），不能读取 %2。").arg(program, subject.file));
    QByteArray errors;
    // A damaged table can warn for every row; the start says enough.
    const auto keepErrors = [&errors, &process] {
        const QByteArray more = process.readAllStandardError();
        // Text is only appended while under 4096 bytes, so one large piece can go past it; 4000
        // plus 3000 keeps 7000 bytes, and nothing after that.
        if (errors.size() < 4096)
            errors += more;
    };
    for (;;) {
        // Returns false once no more data can come; the loop ends only when that happens and the
        // process has also stopped.
        const bool more = process.waitForReadyRead(-1);
        const QByteArray piece = process.readAllStandardOutput();
        if (!piece.isEmpty())
            chunk(piece);
        keepErrors();
        if (!more && process.state() == QProcess::NotRunning)
            break;
    }
    // Output written between the last wait and the end of the process is read here, so no final
    // piece is lost.
    process.waitForFinished(-1);
    const QByteArray rest = process.readAllStandardOutput();
    if (!rest.isEmpty())
        chunk(rest);
    keepErrors();
    const bool failed = process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0;
    // Any standard error text fails the call even with exit code 0, so a warning is treated like a
    // failure.
    if (failed || !errors.trimmed().isEmpty()) {
        // Whitespace is collapsed and the text cut to 200 characters to keep the message short.
        QString why = QString::fromUtf8(errors).simplified().left(200);
        if (why.isEmpty())
            why = QStringLiteral("失败");
        if (subject.table.isEmpty())
            throw Error(QStringLiteral("文件 %1 不是可以读取的 Access 数据库，或者已经损坏（%2：%3）。").arg(subject.file, program, why));
        throw Error(QStringLiteral("文件 %1 中的表 %2 不能读取，文件可能已经损坏（%3：%4）。").arg(subject.file, subject.table, program, why));
    }
}

QByteArray MdbTool::output(const QString& program, const QStringList& arguments, const QString& jet3Charset,
                           const Subject& subject)
{
    QByteArray all;
    stream(program, arguments, jet3Charset, subject, [&all](QByteArrayView piece) { all.append(piece); });
    return all;
}

} // namespace zorvex
