#include "migrate/mdb_tool.h"

#include "common/error.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace zorvex {

void MdbTool::stream(const QString& program, const QStringList& arguments, const QString& jet3Charset,
                     const QString& sourceFile, const Chunk& chunk)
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
    if (!process.waitForStarted(-1))
        throw Error(QStringLiteral("不能运行 %1（mdbtools 没有安装？），不能读取 %2。").arg(program, sourceFile));
    QByteArray errors;
    for (;;) {
        const bool more = process.waitForReadyRead(-1);
        const QByteArray piece = process.readAllStandardOutput();
        if (!piece.isEmpty())
            chunk(piece);
        errors += process.readAllStandardError();
        if (!more && process.state() == QProcess::NotRunning)
            break;
    }
    process.waitForFinished(-1);
    const QByteArray rest = process.readAllStandardOutput();
    if (!rest.isEmpty())
        chunk(rest);
    errors += process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString why = QString::fromUtf8(errors).simplified();
        throw Error(QStringLiteral("文件 %1 不是可以读取的 Access 数据库（%2 失败%3）。")
                        .arg(sourceFile, program, why.isEmpty() ? QString() : QStringLiteral("：") + why.left(200)));
    }
}

QByteArray MdbTool::output(const QString& program, const QStringList& arguments, const QString& jet3Charset,
                           const QString& sourceFile)
{
    QByteArray all;
    stream(program, arguments, jet3Charset, sourceFile, [&all](QByteArrayView piece) { all.append(piece); });
    return all;
}

} // namespace zorvex
