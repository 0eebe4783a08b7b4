/*
 * Copies an Access database into SQLite table by table and records what it did in a
 * MigrationReport. run opens the source with MdbDatabase, then for each table reads its schema,
 * creates the SQLite table, opens a transaction, streams the rows into a prepared insert and
 * commits. With no target file the same reads happen and only the report is filled. Standard
 * tables the source lacks are then made from WorkingFolder's statements, in the target or in a
 * throwaway in-memory database, so their columns and rows can be reported. ScopedSqlite ties each
 * connection name to one object's lifetime.
 */
#include "migrate/mdb_to_sqlite.h"

#include "common/error.h"
#include "migrate/mdb_database.h"
#include "storage/sqlite_dialect.h"
#include "storage/working_folder.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <memory>
#include <optional>

namespace zorvex {

namespace {

// One SQLite connection that is closed and removed when it goes out of scope.
class ScopedSqlite {
public:
    // A UUID makes each connection name unique, so the in-memory connection for a missing standard
    // table can exist beside the target's.
    explicit ScopedSqlite(const QString& file) : m_name(QStringLiteral("zorvex-migrate-") + QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        if (!db.open())
            throw Error(QStringLiteral("不能建立数据库文件 %1：%2").arg(file, db.lastError().text()));
    }
    // The handle in the inner block must be gone before removeDatabase, since Qt warns when a
    // connection is removed while a QSqlDatabase still refers to it.
    ~ScopedSqlite()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    // Passing false looks up the existing connection without reopening it.
    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
};

void exec(QSqlQuery& query, const QString& sql, const QString& file)
{
    if (!query.exec(sql))
        throw Error(QStringLiteral("不能写入数据库文件 %1：%2").arg(file, query.lastError().text()));
}

QString createSql(const MdbTable& table)
{
    const SqliteDialect& dialect = SqliteDialect::instance();
    QStringList columns;
    for (const MdbColumn& c : table.columns) {
        // The type the report shows is mapped through the SQLite dialect, so report and created
        // table use the same declared type.
        QString type = dialect.columnType(c.declaredType());
        // An AutoNumber keeps its values and numbers the rows added later.
        if (c.autoNumber)
            type += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
        columns.append(dialect.quoteIdentifier(c.name) + u' ' + type);
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(dialect.quoteIdentifier(table.name), columns.join(QStringLiteral(", ")));
}

} // namespace

MdbToSqlite::MdbToSqlite(QString sourcePath, QString shownPath, QString targetRelative, QStringList standardTables)
    : m_sourcePath(std::move(sourcePath)),
      m_shownPath(shownPath.isEmpty() ? m_sourcePath : std::move(shownPath)),
      m_targetRelative(std::move(targetRelative)),
      m_standardTables(std::move(standardTables))
{
}

void MdbToSqlite::run(const QString& targetFile, MigrationReport& report, const std::function<void(const QString&)>& step) const
{
    // The constructor throws for a missing, truncated or non-Access source before any target file
    // is opened.
    const MdbDatabase source(m_sourcePath, m_shownPath);
    // For example, "a.mdb → data/a.db (JET3, 文字按 GBK)"; the character-set part is left out for
    // versions without one.
    report.databases.append(QStringLiteral("%1 → %2 (%3%4)")
                                .arg(m_shownPath, m_targetRelative, source.version(),
                                     source.jet3Charset().isEmpty() ? QString() : QStringLiteral(", 文字按 ") + source.jet3Charset()));
    std::unique_ptr<ScopedSqlite> target;
    // An empty targetFile is the dry run: no connection is opened and every later target step is
    // skipped.
    if (!targetFile.isEmpty())
        target = std::make_unique<ScopedSqlite>(targetFile);
    const SqliteDialect& dialect = SqliteDialect::instance();

    QStringList present;
    for (const QString& name : source.tableNames()) {
        if (step)
            step(QStringLiteral("正在读取 %1 的表 %2").arg(m_shownPath, name));
        const MdbTable table = source.table(name);
        MigrationReport::Table entry;
        entry.database = m_targetRelative;
        entry.name = name;
        // A table counts as extra only when a standard list exists and the name is not in it,
        // compared without regard to case.
        entry.extra = !m_standardTables.isEmpty() && !m_standardTables.contains(name, Qt::CaseInsensitive);
        for (const MdbColumn& c : table.columns)
            entry.columns.append(c.name + u' ' + c.declaredType() + (c.autoNumber ? QStringLiteral(" 自动编号") : QString()));
        present.append(name);

        // Stays null in a dry run, so the row callback only counts rows and collects problems.
        std::unique_ptr<QSqlQuery> insert;
        if (target) {
            QSqlDatabase db = target->db();
            QSqlQuery ddl(db);
            exec(ddl, createSql(table), targetFile);
            // One transaction per table; it is committed only after all of that table's rows were
            // inserted.
            if (!db.transaction())
                throw Error(QStringLiteral("不能写入数据库文件 %1：%2").arg(targetFile, db.lastError().text()));
            insert = std::make_unique<QSqlQuery>(db);
            QStringList names;
            for (const MdbColumn& c : table.columns)
                names.append(c.name);
            if (!insert->prepare(dialect.insertSql(name, names)))
                throw Error(QStringLiteral("不能写入数据库文件 %1：%2").arg(targetFile, insert->lastError().text()));
        }
        qint64 row = 0;
        source.readRows(table, [&](const QVariantList& values, const QStringList& problems) {
            // Rows are numbered from 1 in the order mdb-export prints them, for the problem
            // messages.
            ++row;
            for (const QString& p : problems)
                report.problems.append(QStringLiteral("%1 表 %2 第 %3 行 %4").arg(m_shownPath, name).arg(row).arg(p));
            if (insert) {
                // Values are bound by position, which is the schema's column order used to build
                // the insert statement.
                for (qsizetype i = 0; i < values.size(); ++i)
                    insert->bindValue(int(i), values[i]);
                if (!insert->exec())
                    throw Error(QStringLiteral("不能写入数据库文件 %1 表 %2：%3").arg(targetFile, name, insert->lastError().text()));
            }
        });
        entry.rowsRead = row;
        // Taken from a separate mdb-count run and stored beside rowsRead, so the report holds both
        // counts for each table.
        entry.rowsCounted = source.countRows(name);
        if (insert) {
            // The prepared query is destroyed before the commit, so no statement of this table is
            // still held on the connection when it commits.
            insert.reset();
            if (!target->db().commit())
                throw Error(QStringLiteral("不能写入数据库文件 %1：%2").arg(targetFile, target->db().lastError().text()));
        }
        report.tables.append(entry);
    }
    if (!m_standardTables.isEmpty()) {
        // Only entries of this database are collected, since the report may already hold tables of
        // other databases.
        const QStringList extras = [&] {
            QStringList names;
            for (const MigrationReport::Table& t : report.tables)
                if (t.database == m_targetRelative && t.extra)
                    names.append(t.name);
            return names;
        }();
        if (!extras.isEmpty())
            report.notes.append(QStringLiteral("%1 的其他表一并复制：%2").arg(m_targetRelative, extras.join(QStringLiteral("、"))));
    }
    for (const QString& standard : m_standardTables) {
        // Compared without regard to case, so a source table differing only in case counts as
        // present and is not made again.
        if (present.contains(standard, Qt::CaseInsensitive))
            continue;
        MigrationReport::Table entry;
        entry.database = m_targetRelative;
        entry.name = standard;
        entry.createdAsNew = true;
        // Made where it is written, or in memory for a dry run, so the report gives its real
        // rows and columns either way.
        std::optional<ScopedSqlite> memory;
        // Created only for a dry run and destroyed at the end of this iteration, taking its tables
        // with it.
        if (!target)
            memory.emplace(QStringLiteral(":memory:"));
        const QSqlDatabase db = target ? target->db() : memory->db();
        const QString file = target ? targetFile : QStringLiteral(":memory:");
        QSqlQuery query(db);
        for (const QString& sql : WorkingFolder::standardTableStatements(standard))
            exec(query, sql, file);
        for (const FieldInfo& field : dialect.fields(db, standard))
            entry.columns.append(field.name + u' ' + field.declaredType.toLower());
        exec(query, QStringLiteral("SELECT count(*) FROM ") + dialect.quoteIdentifier(standard), file);
        // Counts the rows the creating statements inserted; an empty result is recorded as 0.
        entry.rowsRead = query.next() ? query.value(0).toLongLong() : 0;
        report.tables.append(entry);
        report.notes.append(QStringLiteral("%1 没有表 %2，按新工作文件夹建立").arg(m_shownPath, standard));
    }
}

} // namespace zorvex
