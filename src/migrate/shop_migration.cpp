/*
 * Carries out a shop migration in stages: checkFolders finds the three Access databases and
 * refuses unsuitable targets, build converts each database with MdbToSqlite and copies the files,
 * verify recounts rows in the built SQLite files, and place swaps the built folder in by renames.
 * dryRun runs checkFolders and build with an empty target root, so everything is read and listed
 * but nothing is written. run builds in a temporary folder beside the target and verifies it
 * before placing, so an exception before place() leaves the working folder untouched.
 */
#include "migrate/shop_migration.h"

#include "common/error.h"
#include "migrate/mdb_to_sqlite.h"
#include "migrate/shop_files.h"
#include "migrate/shop_names.h"
#include "storage/databases.h"
#include "storage/sqlite_dialect.h"
#include "storage/working_folder.h"
#include "template/thermal_templates.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvex {

// One of the old shop's three databases and where it goes. Outside the anonymous namespace
// because ShopMigration::Database holds one.
struct ShopMigrationDatabaseRole {
    QString source;
    QString target;
    // Tables the target database is expected to have; the order database lists none.
    QStringList standardTables;
};
using DatabaseRole = ShopMigrationDatabaseRole;

namespace {

const QList<DatabaseRole>& roles()
{
    // The order, own-data and print-log databases, in the order they are found and built;
    // findDatabases requires every one of them.
    static const QList<DatabaseRole> list = {
        {QStringLiteral("data/客户数据总库.mdb"), Databases::OrderDbPath, {}},
        {QStringLiteral("data/用户自身数据.mdb"), Databases::OwnDataDbPath,
         {QStringLiteral("用户基本资料"), QStringLiteral("邮政编码"), QStringLiteral("序号")}},
        {QStringLiteral("data/打印记录数据库.mdb"), Databases::PrintLogDbPath, {QStringLiteral("打印记录")}},
    };
    return list;
}

// -1 marks a table that cannot be counted, which differs from any rows read, so verify reports it
// and holdsOrders treats it as holding rows.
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
    // The database is opened in an inner scope and closed, so no QSqlDatabase handle is alive when
    // removeDatabase drops the connection name.
    const QString connection = QStringLiteral("zorvex-migrate-check");
    bool rows = false;
    {
        QSqlDatabase db = Databases::openSqliteFile(connection, file);
        // Through the short-circuit ||, counting stops at the first table that holds a row.
        for (const QString& table : SqliteDialect::instance().listTables(db))
            rows = rows || countRows(db, table) != 0;
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// Whether `target` holds a template of the seller's: any but a built-in one as installed.
bool holdsSellerTemplates(const AppDir& target)
{
    const QString danju = target.path(QStringLiteral("danju"));
    for (const QString& file : QDir(danju).entryList({QStringLiteral("*.cs")}, QDir::Files)) {
        // chopped(3) drops the .cs suffix, e.g. label.cs gives label.
        const QString name = file.chopped(3);
        // A template counts as the seller's when its name is not a built-in one, or when
        // isAsInstalled says it no longer matches the built-in template.
        if (!ThermalTemplates::Names.contains(name) || !ThermalTemplates::isAsInstalled(target, name))
            return true;
    }
    return false;
}

// The path mdbtools is given for a file found in the shop: its own, or where its name is no
// UTF-8 (GBK bytes) a link with a plain name in `links`.
QString toolPath(const std::filesystem::path& found, QTemporaryDir& links, int serial)
{
    const QByteArray bytes = QByteArray::fromStdString(found.string());
    // A name whose bytes survive decoding and re-encoding with the file-name codec is passed as it
    // is; other bytes, such as GBK names under a UTF-8 locale, cannot be given as a QString
    // argument.
    if (QFile::encodeName(QFile::decodeName(bytes)) == bytes)
        return QFile::decodeName(bytes);
    if (!links.isValid())
        throw Error(QStringLiteral("不能建立临时文件夹，不能读取 %1。").arg(ShopNames::decode(found.string())));
    // Each database gets its own numbered link, e.g. database-2.mdb for the second, so links never
    // collide within one build.
    const QString link = links.filePath(QStringLiteral("database-%1.mdb").arg(serial));
    // The link stores an absolute target because a relative one would resolve against the link's
    // own folder.
    const std::filesystem::path absolute = std::filesystem::absolute(found);
    if (::symlink(absolute.c_str(), QFile::encodeName(link).constData()) != 0)
        throw Error(QStringLiteral("不能读取 %1。").arg(ShopNames::decode(found.string())));
    return link;
}

// The folder's mode as a folder made now gets it (the user's umask), instead of the
// owner-only mode of a temporary folder.
void followUmask(const QString& folder)
{
    const QByteArray probe = QFile::encodeName(folder + QStringLiteral("/.zorvex-mode"));
    struct stat made {};
    // A throwaway folder is made with mode 0777 so the kernel applies the umask, e.g. umask 022
    // gives 0755, and that mode is then copied onto the folder; if the probe cannot be made, the
    // folder keeps its mode.
    if (::mkdir(probe.constData(), 0777) != 0)
        return;
    const bool known = ::stat(probe.constData(), &made) == 0;
    ::rmdir(probe.constData());
    if (known)
        ::chmod(QFile::encodeName(folder).constData(), made.st_mode & 07777);
}

// A name beside `target` for keeping it: "<name>.backup-<date>-<time>", numbered when taken.
QString backupPath(const QString& target)
{
    // The time has second precision; a second backup within the same second gets -2, then -3, and
    // so on appended.
    const QString stem = target + QStringLiteral(".backup-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    QString path = stem;
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = stem + u'-' + QString::number(n);
    return path;
}

} // namespace

struct ShopMigration::Database {
    DatabaseRole role;
    ShopNames::Found found;
};

ShopMigration::ShopMigration(QString sourceRoot, AppDir target) : m_sourceRoot(std::move(sourceRoot)), m_target(std::move(target))
{
}

QList<ShopMigration::Database> ShopMigration::findDatabases() const
{
    QList<Database> databases;
    for (const DatabaseRole& role : roles()) {
        const std::optional<ShopNames::Found> found = ShopNames::find(m_sourceRoot, role.source);
        // A missing database aborts before anything is written; the message names the path as
        // asked for, not as found.
        if (!found)
            throw Error(QStringLiteral("找不到数据库文件 %1。").arg(m_sourceRoot + u'/' + role.source));
        databases.append({role, *found});
    }
    return databases;
}

QList<ShopMigration::Database> ShopMigration::checkFolders() const
{
    if (!QFileInfo(m_sourceRoot).isDir())
        throw Error(QStringLiteral("找不到要迁移的文件夹 %1。").arg(m_sourceRoot));
    const QList<Database> databases = findDatabases();
    // Migrating a folder onto itself is refused, compared by absolute path.
    if (QFileInfo(m_target.root()).absoluteFilePath() == QFileInfo(m_sourceRoot).absoluteFilePath())
        throw Error(QStringLiteral("工作文件夹 %1 就是要迁移的文件夹。").arg(m_target.root()));
    // An existing target is inspected only; refusing here keeps the seller's orders and templates
    // from being set aside into a backup.
    if (m_target.exists()) {
        if (holdsOrders(m_target))
            throw Error(QStringLiteral("工作文件夹 %1 已有订单，不能迁移到这里。").arg(m_target.root()));
        if (holdsSellerTemplates(m_target))
            throw Error(QStringLiteral("工作文件夹 %1 已有单据模板，不能迁移到这里。").arg(m_target.root()));
    }
    return databases;
}

void ShopMigration::build(const QList<Database>& databases, const QString& targetRoot, MigrationReport& report) const
{
    // data/ must exist before MdbToSqlite writes the three database files into it.
    if (!targetRoot.isEmpty() && !QDir().mkpath(targetRoot + QStringLiteral("/data")))
        throw Error(QStringLiteral("不能建立文件夹 %1。").arg(targetRoot));
    // Links for non-UTF-8 names are needed only during this build; QTemporaryDir removes the
    // folder and its links when it goes out of scope.
    QTemporaryDir links;
    int serial = 0;
    for (const Database& db : databases) {
        // serial is pre-incremented, so links are numbered from 1.
        const MdbToSqlite copy(toolPath(db.found.path, links, ++serial), db.found.shown, db.role.target, db.role.standardTables);
        copy.run(targetRoot.isEmpty() ? QString() : targetRoot + u'/' + db.role.target, report, m_progress);
    }
    step(QStringLiteral("正在复制设置、模板和统计文件"));
    // The final root, not the build folder, is passed, so paths written into settings name where
    // the folder will end up.
    ShopFiles(m_sourceRoot, m_target.root()).run(targetRoot, report);
    // The built-in label templates a new folder has, where the shop has none of that name.
    const AppDir source(m_sourceRoot);
    QStringList added;
    // The note lists built-in template names the source has no danju/ file for; install is called
    // for every real build regardless.
    for (const QString& name : ThermalTemplates::Names) {
        if (!source.fileExists(QStringLiteral("danju/") + name + QStringLiteral(".cs")))
            added.append(name);
    }
    if (!targetRoot.isEmpty())
        ThermalTemplates::install(AppDir(targetRoot));
    if (!added.isEmpty())
        report.notes.append(QStringLiteral("加入内置的单据模板：%1").arg(added.join(QStringLiteral("、"))));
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
                // Written counts are filled in for every table, so the report shows them even for
                // tables made anew.
                table.rowsWritten = countRows(db, table.name);
                if (table.createdAsNew)
                    continue;
                // A copied table must agree three ways: rows streamed from mdbtools, mdb-count's
                // count and rows now in SQLite; e.g. read 500, counted 500 and written 499 is a
                // difference.
                if (table.rowsWritten != table.rowsRead || table.rowsRead != table.rowsCounted)
                    differences.append(QStringLiteral("表 %1：读出 %2 行，mdb-count %3 行，写入 %4 行")
                                           .arg(table.name).arg(table.rowsRead).arg(table.rowsCounted).arg(table.rowsWritten));
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(connection);
    }
    // This throw comes before place(), so run() leaves the working folder as it was and the
    // temporary build is discarded.
    if (!differences.isEmpty())
        throw Error(QStringLiteral("迁移后核对不符，工作文件夹没有改动：%1").arg(differences.join(QStringLiteral("；"))));
}

QString ShopMigration::place(const QString& builtRoot) const
{
    const QString target = QFileInfo(m_target.root()).absoluteFilePath();
    if (!QFileInfo::exists(target)) {
        // With nothing at the target, a single rename moves the build in, and nothing is returned
        // because nothing was set aside.
        if (std::rename(QFile::encodeName(builtRoot).constData(), QFile::encodeName(target).constData()) != 0)
            throw Error(QStringLiteral("不能建立工作文件夹 %1。").arg(target));
        return {};
    }
    // The old folder keeps a name of its own before the new one takes its place, so a stop at
    // any moment loses nothing: at worst the working folder is missing and its backup is there.
    const QString backup = backupPath(target);
    if (std::rename(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) != 0)
        throw Error(QStringLiteral("不能把工作文件夹 %1 改名为 %2。").arg(target, backup));
    if (std::rename(QFile::encodeName(builtRoot).constData(), QFile::encodeName(target).constData()) != 0) {
        // If the build cannot take the place, the old folder is renamed back before the failure is
        // reported.
        std::rename(QFile::encodeName(backup).constData(), QFile::encodeName(target).constData());
        throw Error(QStringLiteral("不能替换工作文件夹 %1。").arg(target));
    }
    return backup;
}

MigrationReport ShopMigration::dryRun() const
{
    const QList<Database> databases = checkFolders();
    MigrationReport report;
    build(databases, QString(), report);
    // The dry run only notes that an existing working folder would be kept beside the new one.
    if (m_target.exists())
        report.notes.append(QStringLiteral("迁移时原来的工作文件夹 %1 改名保存在旁边，不会删除")
                                .arg(QFileInfo(m_target.root()).absoluteFilePath()));
    return report;
}

MigrationReport ShopMigration::run() const
{
    const QList<Database> databases = checkFolders();
    const QString target = QFileInfo(m_target.root()).absoluteFilePath();
    const QString parent = QFileInfo(target).absolutePath();
    // The parent is made first because the temporary build folder is created inside it.
    if (!QDir().mkpath(parent))
        throw Error(QStringLiteral("不能建立文件夹 %1。").arg(parent));
    // Checked with the effective user, which is who writes.
    if (QFileInfo::exists(target) && ::euidaccess(QFile::encodeName(target).constData(), W_OK) != 0)
        throw Error(QStringLiteral("工作文件夹 %1 不能写入。").arg(target));
    // A run stopped before its end leaves its temporary folder; it is never a working folder.
    const QString stem = QFileInfo(target).fileName() + QStringLiteral(".migrating-");
    // Folders named <target>.migrating-* left by an earlier run that stopped early are removed
    // first, e.g. shop.migrating-Ab12Cd.
    for (const QString& stale : QDir(parent).entryList({stem + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        QDir(parent + u'/' + stale).removeRecursively();
    // The XXXXXX becomes a unique suffix, and the folder is removed when run() returns or throws;
    // after a successful place() it no longer exists under this name.
    QTemporaryDir built(parent + u'/' + stem + QStringLiteral("XXXXXX"));
    if (!built.isValid())
        throw Error(QStringLiteral("不能在 %1 中建立临时文件夹（只读或磁盘已满？）。").arg(parent));
    MigrationReport report;
    build(databases, built.path(), report);
    WorkingFolder(AppDir(built.path())).seed();
    step(QStringLiteral("正在核对迁移的数据"));
    verify(built.path(), report);
    // The mode is set after verify and before placing, because QTemporaryDir made the folder
    // owner-only.
    followUmask(built.path());
    step(QStringLiteral("正在换上新的工作文件夹"));
    report.backup = place(built.path());
    return report;
}

} // namespace zorvex
