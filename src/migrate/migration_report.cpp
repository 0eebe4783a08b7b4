/*
 * Renders a MigrationReport as tab-separated lines in a fixed order of blocks: databases, tables,
 * copied files, skipped files, notes, problems, and last the backup location when there is one.
 */
#include "migrate/migration_report.h"

namespace zorvex {

QString MigrationReport::text() const
{
    QString out;
    for (const QString& db : databases)
        out += QStringLiteral("数据库\t%1\n").arg(db);
    for (const Table& t : tables) {
        // A table made anew takes precedence over extra; a standard table copied from the source
        // gets no tag.
        QString kind = t.createdAsNew ? QStringLiteral("原库没有，按新工作文件夹建立") : t.extra ? QStringLiteral("其他表") : QString();
        out += QStringLiteral("表\t%1\t%2\t行 %3").arg(t.database, t.name).arg(t.rowsRead);
        // rowsWritten stays -1 until a real run's verify, so e.g. a table read with 120 rows shows
        // 行 120 alone in a dry run and 行 120 写入 120 after a real run.
        if (t.rowsWritten >= 0)
            out += QStringLiteral("\t写入 %1").arg(t.rowsWritten);
        out += QStringLiteral("\t列 %1\t%2").arg(t.columns.size()).arg(t.columns.join(QStringLiteral(", ")));
        if (!kind.isEmpty())
            out += u'\t' + kind;
        out += u'\n';
    }
    for (const QString& f : filesCopied)
        out += QStringLiteral("复制\t%1\n").arg(f);
    for (const QString& f : filesSkipped)
        out += QStringLiteral("跳过\t%1\n").arg(f);
    for (const QString& n : notes)
        out += QStringLiteral("说明\t%1\n").arg(n);
    for (const QString& p : problems)
        out += QStringLiteral("问题\t%1\n").arg(p);
    if (!backup.isEmpty())
        out += QStringLiteral("备份\t原来的工作文件夹已改名保存为 %1\n").arg(backup);
    return out;
}

} // namespace zorvex
