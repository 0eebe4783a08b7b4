/*
 * Seeds a working folder with whatever it lacks. seed() makes the root and five subfolders, writes
 * the default column list to set/newtable.txt when absent, then builds three SQLite databases, and
 * finally writes ts/start.txt. Each step checks for its target first and skips it when present.
 * Every path it creates is appended, relative to the root ("." for the root itself), to the list
 * seed() returns.
 */
#include "storage/working_folder.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "storage/databases.h"
#include "storage/sqlite_dialect.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace zorvex {

namespace {

// Relative to the working folder; TableFiles reads the same file when it makes a new order table.
const QString NewTablePath = QStringLiteral("set/newtable.txt");
const QString StartTipPath = QStringLiteral("ts/start.txt");

} // namespace

QStringList WorkingFolder::defaultNewTableLines()
{
    // Each entry is one line of the column file; the first and last lines hold the parentheses
    // around the column list.
    return {
        QStringLiteral("("),
        QStringLiteral("邮政编码 char(6),"),
        QStringLiteral("地址 char(60),"),
        QStringLiteral("公司名称 char(60),"),
        QStringLiteral("部门 char(30),"),
        QStringLiteral("联系人 char(20),"),
        QStringLiteral("电话 char(60),"),
        QStringLiteral("传真 char(50),"),
        QStringLiteral("手机 char(50),"),
        QStringLiteral("Email char(60),"),
        QStringLiteral("网址 char(50),"),
        QStringLiteral("金额小写 number,"),
        QStringLiteral("金额大写 char(60),"),
        QStringLiteral("客户编号 char(10),"),
        QStringLiteral("收 char(10),"),
        QStringLiteral("省市 char(20),"),
        QStringLiteral("县市 char(20),"),
        QStringLiteral("登记日期 char(10),"),
        QStringLiteral("登记时间 char(10),"),
        QStringLiteral("服务类型 char(2),"),
        QStringLiteral("包装方式 char(2),"),
        QStringLiteral("特别处理 char(2),"),
        QStringLiteral("保险事项 char(2),"),
        QStringLiteral("付费指示 char(2),"),
        QStringLiteral("商函编号 char(7),"),
        QStringLiteral("备注 memo,"),
        QStringLiteral("照片路径 char(255)"),
        QStringLiteral(")"),
    };
}

QStringList WorkingFolder::standardTableStatements(const QString& table)
{
    // Matched by exact spelling; 序号 also gets one row, so the table starts with 编号1 = 0.
    if (table == u"用户基本资料")
        return {QStringLiteral("CREATE TABLE 用户基本资料 (寄件人 char(20), 单位 char(60), 地址 char(100), "
                               "邮政编码 char(6), 电话 char(30), 手机 char(30), 登记日期 char(10))")};
    if (table == u"邮政编码")
        return {QStringLiteral("CREATE TABLE 邮政编码 (邮政编码 char(6), 省市 char(20), 县市 char(40))")};
    if (table == u"序号")
        return {QStringLiteral("CREATE TABLE 序号 (编号1 integer)"), QStringLiteral("INSERT INTO 序号 (编号1) VALUES (0)")};
    if (table == u"打印记录")
        return {QStringLiteral("CREATE TABLE 打印记录 (打印日期 char(10), 打印时间 char(10), 单据名称 char(60), "
                               "收件人 char(100), 地址 char(255), 单位 char(100), 邮编 char(100), 其他 char(255))")};
    // Any other name yields an empty list.
    return {};
}

void WorkingFolder::ensureFolder(const QString& relative, QStringList& created)
{
    const QString path = m_appDir.path(relative);
    // An existing directory is left as it is and not reported; a plain file at that path makes
    // mkpath fail and throws.
    if (QFileInfo(path).isDir())
        return;
    if (!QDir().mkpath(path))
        throw Error(QStringLiteral("不能建立文件夹 %1。").arg(path));
    created.append(relative);
}

void WorkingFolder::ensureDatabase(const QString& relative, const QStringList& statements, QStringList& created)
{
    const QString path = m_appDir.path(relative);
    // Any existing entry at the path, database or not, is left untouched and not reported.
    if (QFileInfo::exists(path))
        return;
    // Built under a temporary name and renamed, so an interrupted seed never leaves half a database.
    const QString partial = path + QStringLiteral(".partial");
    // Clears a leftover from an interrupted earlier run, so the statements start on an empty file.
    QFile::remove(partial);
    // A connection name of its own for each database, so the three seeds never share a connection
    // and the program's other connections are untouched.
    const QString connection = QStringLiteral("zorvex-seed-") + relative;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(partial);
        QString failure;
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            for (const QString& sql : statements) {
                if (!query.exec(sql)) {
                    failure = query.lastError().text();
                    break;
                }
            }
        }
        db.close();
        if (!failure.isEmpty()) {
            // Qt warns about a connection still in use unless every QSqlDatabase handle is gone
            // before removeDatabase, so the handle is reset first.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            // The half-built file is deleted so the next seed starts clean.
            QFile::remove(partial);
            throw Error(QStringLiteral("不能建立数据库文件 %1：%2").arg(path, failure));
        }
    }
    // Removed only after the block has ended, when the last handle on the connection is gone.
    QSqlDatabase::removeDatabase(connection);
    // QFile::rename does not overwrite, so a file that appeared at the path meanwhile makes this
    // throw instead of being replaced.
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw Error(QStringLiteral("不能建立数据库文件 %1。").arg(path));
    }
    created.append(relative);
}

bool WorkingFolder::isMissingOrEmpty() const
{
    // Hidden and system entries count too, so a folder that holds only a hidden file is not
    // seeded.
    return !m_appDir.exists() || QDir(m_appDir.root()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QStringList WorkingFolder::seed()
{
    QStringList created;
    if (!m_appDir.exists()) {
        if (!QDir().mkpath(m_appDir.root()))
            throw Error(QStringLiteral("不能建立工作文件夹 %1。").arg(m_appDir.root()));
        // The root is recorded as "." when it is made here.
        created.append(QStringLiteral("."));
    }
    for (const QString& folder : {QStringLiteral("data"), QStringLiteral("set"), QStringLiteral("danju"),
                                  QStringLiteral("ts"), QStringLiteral("tj")})
        ensureFolder(folder, created);

    if (!m_appDir.fileExists(NewTablePath)) {
        GbkText::writeLines(m_appDir.path(NewTablePath), defaultNewTableLines());
        created.append(NewTablePath);
    }
    // Read back from disk instead of taken from defaultNewTableLines(), so a column file already
    // in the folder decides the default order table's columns.
    const QStringList columnLines = GbkText::readLines(m_appDir.path(NewTablePath));
    // Always the SQLite dialect, since ensureDatabase opens the file with the QSQLITE driver.
    ensureDatabase(Databases::OrderDbPath,
                   {SqliteDialect::instance().createTableSql(DefaultOrderTable, columnLines)},
                   created);
    ensureDatabase(Databases::OwnDataDbPath,
                   standardTableStatements(QStringLiteral("用户基本资料")) + standardTableStatements(QStringLiteral("邮政编码"))
                       + standardTableStatements(QStringLiteral("序号")),
                   created);
    ensureDatabase(Databases::PrintLogDbPath, standardTableStatements(QStringLiteral("打印记录")), created);
    if (!m_appDir.fileExists(StartTipPath)) {
        // Written only when missing, so a value already set is kept.
        GbkText::writeValue(m_appDir.path(StartTipPath), QStringLiteral("0"));
        created.append(StartTipPath);
    }
    return created;
}

} // namespace zorvex
