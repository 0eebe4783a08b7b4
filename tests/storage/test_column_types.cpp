/*
 * Tests how the SQLite dialect rewrites declared column types and the once-only upgrade of an
 * order database built with the old types. execOn writes through a separate plain connection.
 * rowsOf flattens result rows into "a|b|NULL" strings for comparison. hashOf fingerprints the
 * file, so a test can prove an opening wrote nothing. The upgrade test builds the old table, opens
 * it in a read-only folder, opens it writable to upgrade it, then opens it a third time to check
 * that nothing more changes.
 */
#include "common/error.h"
#include "storage/column_type_upgrade.h"
#include "storage/databases.h"
#include "storage/dataset.h"
#include "storage/sqlite_dialect.h"
#include "storage/working_folder.h"
#include "support/read_only_folder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

namespace {

// Runs statements on a plain connection to `path`, as an earlier build or another tool would.
void execOn(const QString& path, const QStringList& statements)
{
    // The path is part of the connection name, so it never clashes with the Databases connections
    // open on the same file.
    const QString name = QStringLiteral("raw-") + path;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // A failing QVERIFY returns from this helper only, after recording the failure; the
        // calling test goes on.
        QVERIFY(db.open());
        QSqlQuery query(db);
        for (const QString& sql : statements)
            QVERIFY2(query.exec(sql), qPrintable(sql + u' ' + query.lastError().text()));
    }
    // This runs after the scope, so the database and query handles are gone before the connection
    // is removed.
    QSqlDatabase::removeDatabase(name);
}

// Each row becomes its cells joined by '|', with SQL NULL written as "NULL". An empty text stays
// empty, so NULL and '' stay distinct: (NULL, '') gives "NULL|".
QStringList rowsOf(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    QStringList rows;
    while (query.next()) {
        QStringList cells;
        for (int i = 0; i < query.record().count(); ++i)
            cells.append(query.isNull(i) ? QStringLiteral("NULL") : query.value(i).toString());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

QByteArray hashOf(const QString& path)
{
    QFile f(path);
    // An unreadable file hashes to an empty array.
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

} // namespace

// The column types the program declares on SQLite, and the once-only upgrade of a database an
// earlier build made with memo, date and time columns of NUMERIC affinity.
class TestColumnTypes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void declaresTextWithTextAffinity_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("affinity");
        using A = SqliteDialect::Affinity;
        // A char(n) column is left as declared, and SQLite already gives any type containing CHAR
        // text affinity.
        QTest::newRow("char(6)") << "char(6)" << "char(6)" << int(A::Text);
        // memo, date, time and string gain " TEXT" after the name, and a size stays after it:
        // memo(255) becomes memo TEXT(255).
        QTest::newRow("memo") << "memo" << "memo TEXT" << int(A::Text);
        QTest::newRow("memo sized") << "memo(255)" << "memo TEXT(255)" << int(A::Text);
        QTest::newRow("date") << "date" << "date TEXT" << int(A::Text);
        QTest::newRow("time") << "time" << "time TEXT" << int(A::Text);
        QTest::newRow("string") << "string" << "string TEXT" << int(A::Text);
        // Under SQLite's affinity rules, number and currency stay NUMERIC, integer is INTEGER,
        // double is REAL and an empty type is BLOB. These types are not rewritten.
        QTest::newRow("number stays a number") << "number" << "number" << int(A::Numeric);
        QTest::newRow("currency") << "currency" << "currency" << int(A::Numeric);
        QTest::newRow("integer") << "integer" << "integer" << int(A::Integer);
        QTest::newRow("double") << "double" << "double" << int(A::Real);
        QTest::newRow("no type") << "" << "" << int(A::Blob);
        // A type that was already mapped is left alone, so the mapping can be applied twice
        // without change.
        QTest::newRow("already mapped") << "memo TEXT" << "memo TEXT" << int(A::Text);
    }
    void declaresTextWithTextAffinity()
    {
        QFETCH(QString, declared);
        QFETCH(QString, stored);
        QFETCH(int, affinity);
        const SqliteDialect& dialect = SqliteDialect::instance();
        QCOMPARE(dialect.columnType(declared), stored);
        QCOMPARE(int(SqliteDialect::affinity(stored)), affinity);
        // The program still sees the type the file declared.
        QCOMPARE(int(fieldFromDeclaredType("f", stored).type), int(fieldFromDeclaredType("f", declared).type));
    }

    void createsTablesFromTableFileLines()
    {
        // The lines are given as in the table file. Only the memo and date columns gain TEXT,
        // whether quoted or not. The table name is quoted, and the lines are joined with CRLF
        // after a "create Table" header.
        const QString sql = SqliteDialect::instance().createTableSql(
            "新表", {"(", "\"备 注\" memo not null default '',", "金额 number,", "\"金额(分)\" decimal(10,2),", "日 date,",
                     "primary key (金额)", ")"});
        QCOMPARE(sql, QStringLiteral("create Table \"新表\"\r\n(\r\n\"备 注\" memo TEXT not null default '',\r\n"
                                     "金额 number,\r\n\"金额(分)\" decimal(10,2),\r\n日 date TEXT,\r\nprimary key (金额)\r\n)"));
    }

    void newFolderStoresTextAsTyped()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.filePath("home"));
        WorkingFolder(appDir).seed();
        Databases dbs(appDir);
        dbs.openOrderDatabase();
        QSqlQuery query(dbs.orderDatabase());
        // All three values go in as text. The memo keeps "00123" as text, while 金额小写 turns "12.50"
        // into the number 12.5.
        QVERIFY(query.exec("INSERT INTO 淘宝订单 (备注, 邮政编码, 金额小写) VALUES ('00123', '012345', '12.50')"));
        QCOMPARE(rowsOf(dbs.orderDatabase(), "SELECT 备注, typeof(备注), 邮政编码, 金额小写 FROM 淘宝订单"),
                 QStringList{"00123|text|012345|12.5"});
        // A freshly seeded folder already uses the new types, so nothing is listed for upgrade.
        QVERIFY(ColumnTypeUpgrade::tablesToUpgrade(dbs.orderDatabase()).isEmpty());
    }

    void earlierBuildDatabaseIsUpgradedOnceWithEveryRow()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.filePath("home"));
        WorkingFolder(appDir).seed();
        // The old table is rebuilt in this file through a plain connection, bypassing the
        // program's own opening.
        const QString orderFile = appDir.path(Databases::OrderDbPath);
        // The table as an earlier build made it from set/newtable.txt, with rows it stored:
        // one id missing in the middle, an index, a view over it and a second table that needs nothing.
        execOn(orderFile, {"DROP TABLE 淘宝订单",
                           "create Table 淘宝订单\r\n(\r\n联系人 char(20),\r\n备注 memo,\r\n金额小写 number,\r\n登记时间 time,\r\n"
                           "编号 integer not null default 0\r\n)",
                           "INSERT INTO 淘宝订单 VALUES ('张三', '00123', '12.50', '09:05', 1)",
                           "INSERT INTO 淘宝订单 VALUES ('gone', 'x', 1, NULL, 2)",
                           "INSERT INTO 淘宝订单 VALUES ('李四  ', '路 8 号', NULL, NULL, 3)",
                           "INSERT INTO 淘宝订单 VALUES (NULL, NULL, 1e5, '', 4)",
                           "DELETE FROM 淘宝订单 WHERE 编号 = 2",
                           "CREATE INDEX 按联系人 ON 淘宝订单 (联系人)",
                           "CREATE VIEW 有备注 AS SELECT 联系人, 备注 FROM 淘宝订单 WHERE 备注 IS NOT NULL",
                           "CREATE TABLE 其他 (名称 char(10))", "INSERT INTO 其他 VALUES ('0012')"});
        // Rows read while the folder is read-only, before any upgrade.
        QStringList before;
        {
            // A folder that cannot be written: read as it stands, nothing written.
            const QByteArray unchanged = hashOf(orderFile);
            // While this object lives, the opening must still read the rows and report the table
            // for upgrade, yet leave the file's hash unchanged.
            const test::ReadOnlyFolder readOnly(appDir.path("data"));
            Databases dbs(appDir);
            dbs.openOrderDatabase();
            before = rowsOf(dbs.orderDatabase(), "SELECT rowid, 联系人, 备注, 金额小写, 登记时间, 编号 FROM 淘宝订单 ORDER BY rowid");
            QCOMPARE(ColumnTypeUpgrade::tablesToUpgrade(dbs.orderDatabase()), QStringList{"淘宝订单"});
            QCOMPARE(hashOf(orderFile), unchanged);
        }
        // The old NUMERIC memo had turned '00123' into 123, and 1e5 reads as 100000. Row 4's empty
        // time stays '' (between the bars), and rowid 2 is missing after the delete.
        QCOMPARE(before, (QStringList{"1|张三|123|12.5|09:05|1", "3|李四  |路 8 号|NULL|NULL|3", "4|NULL|NULL|100000||4"}));
        {
            // This writable opening performs the upgrade.
            Databases dbs(appDir);
            dbs.openOrderDatabase();
            const QSqlDatabase db = dbs.orderDatabase();
            // Same rows with the same row ids; the numbers SQLite made of text are kept as text.
            QCOMPARE(rowsOf(db, "SELECT rowid, 联系人, 备注, 金额小写, 登记时间, 编号 FROM 淘宝订单 ORDER BY rowid"),
                     (QStringList{"1|张三|123|12.5|09:05|1", "3|李四  |路 8 号|NULL|NULL|3", "4|NULL|NULL|100000||4"}));
            // After the upgrade, memo and time carry TEXT while char(20) and number are unchanged.
            // 编号 keeps NOT NULL and default 0, with its type now written INTEGER.
            QCOMPARE(rowsOf(db, "SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info('淘宝订单')"),
                     (QStringList{"联系人|char(20)|0|NULL", "备注|memo TEXT|0|NULL", "金额小写|number|0|NULL",
                                  "登记时间|time TEXT|0|NULL", "编号|INTEGER|1|0"}));
            // The index on the rebuilt table is still there under its old name.
            QCOMPARE(rowsOf(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '淘宝订单'"),
                     QStringList{"按联系人"});
            QCOMPARE(rowsOf(db, "SELECT 联系人, 备注 FROM 有备注 ORDER BY 联系人"), (QStringList{"张三|123", "李四  |路 8 号"}));
            // The second table is untouched, and its char(10) value keeps its leading zeros.
            QCOMPARE(rowsOf(db, "SELECT 名称 FROM 其他"), QStringList{"0012"});
            // The table keeps its place in the list, so start-up opens the same first table.
            QCOMPARE(SqliteDialect::instance().listTables(db), (QStringList{"淘宝订单", "有备注", "其他"}));

            // From now on a memo keeps its leading zeros.
            Dataset orders("orders");
            // A Dataset on the upgraded connection appends a row. It gets rowid 5, one past the
            // largest rowid 4.
            orders.setConnection(db, SqliteDialect::instance());
            orders.open(Statement("淘宝订单", "select * from 淘宝订单"));
            orders.append();
            orders.setValue("备注", QStringLiteral("00123"));
            orders.post();
            QCOMPARE(rowsOf(db, "SELECT 备注, typeof(备注) FROM 淘宝订单 WHERE rowid = 5"), QStringList{"00123|text"});
        }
        // Once only: the next opening finds nothing to upgrade and writes nothing.
        const QByteArray upgraded = hashOf(orderFile);
        {
            Databases dbs(appDir);
            dbs.openOrderDatabase();
            QVERIFY(ColumnTypeUpgrade::tablesToUpgrade(dbs.orderDatabase()).isEmpty());
        }
        QCOMPARE(hashOf(orderFile), upgraded);
    }
};

// Builds a main() with a QCoreApplication, since these tests need no GUI.
QTEST_GUILESS_MAIN(TestColumnTypes)
#include "test_column_types.moc"
