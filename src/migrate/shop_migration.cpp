#include "migrate/shop_migration.h"

#include "common/error.h"
#include "migrate/mdb_to_sqlite.h"
#include "migrate/shop_files.h"
#include "storage/databases.h"
#include "storage/sqlite_dialect.h"
#include "storage/working_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace zorvex {

namespace {

struct DatabaseRole {
    QString source;
    QString target;
    QStringList standardTables;
};

const QList<DatabaseRole>& roles()
{
    static const QList<DatabaseRole> list = {
        {QStringLiteral("data/客户数据总库.mdb"), Databases::OrderDbPath, {}},
        {QStringLiteral("data/用户自身数据.mdb"), Databases::OwnDataDbPath,
         {QStringLiteral("用户基本资料"), QStringLiteral("邮政编码"), QStringLiteral("序号")}},
        {QStringLiteral("data/打印记录数据库.mdb"), Databases::PrintLogDbPath, {QStringLiteral("打印记录")}},
    };
    return list;
}

qint64 countRows(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT count(*) FROM ") + SqliteDialect::instance().quoteIdentifier(table)) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// Whether the order database of `target` holds any row.
bool holdsOrders(const AppDir& target)
{
    const QString file = target.path(Databases::OrderDbPath);
    if (!QFileInfo::exists(file))
        return false;
    const QString connection = QStringLiteral("zorvex-migrate-check");
    bool rows = false;
    {
        QSqlDatabase db = Databases::openSqliteFile(connection, file);
        for (const QString& table : SqliteDialect::instance().listTables(db))
            rows = rows || countRows(db, table) != 0;
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

bool holdsTemplates(const AppDir& target)
{
    const QString danju = target.path(QStringLiteral("danju"));
    return !QDir(danju).entryList({QStringLiteral("*.cs"), QStringLiteral("*.CS")}, QDir::Files).isEmpty();
}

} // namespace

ShopMigration::ShopMigration(QString sourceRoot, AppDir target) : m_sourceRoot(std::move(sourceRoot)), m_target(std::move(target))
{
}

void ShopMigration::checkFolders() const
{
    if (!QFileInfo(m_sourceRoot).isDir())
        throw Error(QStringLiteral("找不到要迁移的文件夹 %1。").arg(m_sourceRoot));
    const AppDir source(m_sourceRoot);
    for (const DatabaseRole& role : roles()) {
        if (!source.fileExists(role.source))
            throw Error(QStringLiteral("找不到数据库文件 %1。").arg(source.path(role.source)));
    }
    if (QFileInfo(m_target.root()).absoluteFilePath() == QFileInfo(m_sourceRoot).absoluteFilePath())
        throw Error(QStringLiteral("工作文件夹 %1 就是要迁移的文件夹。").arg(m_target.root()));
    if (m_target.exists()) {
        if (holdsOrders(m_target))
            throw Error(QStringLiteral("工作文件夹 %1 已有订单，不能迁移到这里。").arg(m_target.root()));
        if (holdsTemplates(m_target))
            throw Error(QStringLiteral("工作文件夹 %1 已有单据模板，不能迁移到这里。").arg(m_target.root()));
    }
}

void ShopMigration::build(const QString& targetRoot, MigrationReport& report) const
{
    const AppDir source(m_sourceRoot);
    if (!targetRoot.isEmpty() && !QDir().mkpath(targetRoot + QStringLiteral("/data")))
        throw Error(QStringLiteral("不能建立文件夹 %1。").arg(targetRoot));
    for (const DatabaseRole& role : roles()) {
        const MdbToSqlite copy(source.path(role.source), role.target, role.standardTables);
        copy.run(targetRoot.isEmpty() ? QString() : targetRoot + u'/' + role.target, report);
    }
    ShopFiles(m_sourceRoot, m_target.root()).run(targetRoot, report);
    report.notes.append(QStringLiteral("Access 的空文字与 NULL 读出来一样，都存为空（NULL）"));
}

void ShopMigration::verify(const QString& builtRoot, MigrationReport& report) const
{
    QStringList differences;
    const QString connection = QStringLiteral("zorvex-migrate-verify");
    for (const DatabaseRole& role : roles()) {
        {
            QSqlDatabase db = Databases::openSqliteFile(connection, builtRoot + u'/' + role.target);
            for (MigrationReport::Table& table : report.tables) {
                if (table.database != role.target)
                    continue;
                table.rowsWritten = countRows(db, table.name);
                if (table.createdEmpty)
                    continue;
                if (table.rowsWritten != table.rowsRead || table.rowsRead != table.rowsCounted)
                    differences.append(QStringLiteral("表 %1：读出 %2 行，mdb-count %3 行，写入 %4 行")
                                           .arg(table.name).arg(table.rowsRead).arg(table.rowsCounted).arg(table.rowsWritten));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    if (!differences.isEmpty())
        throw Error(QStringLiteral("迁移后核对不符，工作文件夹没有改动：%1").arg(differences.join(QStringLiteral("；"))));
}

void ShopMigration::place(const QString& builtRoot) const
{
    const QString target = QFileInfo(m_target.root()).absoluteFilePath();
    if (!QFileInfo::exists(target)) {
        if (std::rename(QFile::encodeName(builtRoot).constData(), QFile::encodeName(target).constData()) != 0)
            throw Error(QStringLiteral("不能建立工作文件夹 %1。").arg(target));
        return;
    }
    // Swapped in one step, so a stop at any moment leaves the old folder or the new one.
    if (::renameat2(AT_FDCWD, QFile::encodeName(builtRoot).constData(), AT_FDCWD, QFile::encodeName(target).constData(),
                    RENAME_EXCHANGE) != 0)
        throw Error(QStringLiteral("不能替换工作文件夹 %1。").arg(target));
    QDir(builtRoot).removeRecursively();
}

MigrationReport ShopMigration::dryRun() const
{
    checkFolders();
    MigrationReport report;
    build(QString(), report);
    return report;
}

MigrationReport ShopMigration::run() const
{
    checkFolders();
    const QString target = QFileInfo(m_target.root()).absoluteFilePath();
    const QString parent = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(parent))
        throw Error(QStringLiteral("不能建立文件夹 %1。").arg(parent));
    // Checked with the effective user, which is who writes.
    if (QFileInfo::exists(target) && ::euidaccess(QFile::encodeName(target).constData(), W_OK) != 0)
        throw Error(QStringLiteral("工作文件夹 %1 不能写入。").arg(target));
    // A run stopped before its end leaves its temporary folder; it is never a working folder.
    const QString stem = QFileInfo(target).fileName() + QStringLiteral(".migrating-");
    for (const QString& stale : QDir(parent).entryList({stem + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(parent + u'/' + stale).removeRecursively();
    QTemporaryDir built(parent + u'/' + stem + QStringLiteral("XXXXXX"));
    if (!built.isValid())
        throw Error(QStringLiteral("不能在 %1 中建立临时文件夹（只读或磁盘已满？）。").arg(parent));
    MigrationReport report;
    build(built.path(), report);
    WorkingFolder(AppDir(built.path())).seed();
    verify(built.path(), report);
    place(built.path());
    return report;
}

} // namespace zorvex
