/*
 * Migrates each Access test database in the test data folder and checks the resulting SQLite order
 * database against the JSON expectations file beside it. For each fixture the test builds a shop
 * folder and runs a dry run that must create no target folder. It then runs the real migration and
 * compares table names, row counts in both reports, declared column types, autonumber keys, NULL
 * counts, chosen cells, and the cells where the two readers disagree. Dates mdbtools cannot render
 * must be stored as NULL and counted among the report's problems.
 */
#include "migrate/shop_migration.h"
#include "shop_folder.h"
#include "storage/databases.h"
#include "storage/sqlite_dialect.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

// Every test database migrates with the tables, counts, types, NULLs and cells its
// expectations file lists (read with mdbtools and checked against a second reader).
class TestMdbFixtures : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One data row per .mdb file in the fixture folder, in name order.
    void migratesAsExpected_data();
    void migratesAsExpected();
};

namespace {

// Returns an empty object when the file is missing; invalid JSON also gives an empty object, and
// the test fails on either.
QJsonObject expectations(const QString& name)
{
    QFile file(test::mdbFixture(name + QStringLiteral(".expected.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The declared type each Access type is stored with.
QString expectedDeclaredType(const QString& accessType)
{
    // Text (n) keeps its length, e.g. Text (50) becomes char(50). Other types map by name, and
    // anything not listed is expected as blob.
    static const QRegularExpression text(QStringLiteral("^Text \\((\\d+)\\)"));
    const auto m = text.match(accessType);
    if (m.hasMatch())
        return QStringLiteral("char(%1)").arg(m.captured(1));
    if (accessType.startsWith(QLatin1String("Memo")))
        return QStringLiteral("memo");
    // Boolean is stored as integer, like the whole-number types.
    if (accessType.startsWith(QLatin1String("Byte")) || accessType.startsWith(QLatin1String("Integer"))
        || accessType.startsWith(QLatin1String("Long Integer")) || accessType.startsWith(QLatin1String("Boolean")))
        return QStringLiteral("integer");
    if (accessType == QLatin1String("Single") || accessType == QLatin1String("Double"))
        return QStringLiteral("number");
    if (accessType == QLatin1String("Currency"))
        return QStringLiteral("currency");
    if (accessType == QLatin1String("DateTime"))
        return QStringLiteral("date");
    // Replication ID becomes char(38), the length of a GUID written with braces and dashes.
    if (accessType == QLatin1String("Replication ID"))
        return QStringLiteral("char(38)");
    return QStringLiteral("blob");
}

QString quoted(const QString& name)
{
    return SqliteDialect::instance().quoteIdentifier(name);
}

// The stored value of `column` in the row `rowKey` names.
QVariant storedCell(const QSqlDatabase& db, const QString& table, const QJsonObject& rowKey, const QString& column)
{
    QStringList conditions;
    QVariantList binds;
    // Each row_key entry becomes column IS ?. IS is used rather than = so that a NULL key value
    // still matches.
    for (auto it = rowKey.begin(); it != rowKey.end(); ++it) {
        conditions.append(quoted(it.key()) + QStringLiteral(" IS ?"));
        binds.append(it.value().toVariant());
    }
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(quoted(column), quoted(table), conditions.join(QStringLiteral(" AND "))));
    for (const QVariant& b : binds)
        query.addBindValue(b);
    // A missing row gives the text <no row>, so an expected NULL fails instead of passing.
    if (!query.exec() || !query.next())
        return QStringLiteral("<no row>");
    return query.value(0);
}

void compareCell(const QJsonValue& expected, const QVariant& stored, const QString& accessType, const QString& where)
{
    // Numbers are listed as JSON numbers or as the text mdbtools prints.
    const double number = expected.isString() ? expected.toString().toDouble() : expected.toDouble();
    // The null check comes first, so the number parsed above is used only by the numeric branches.
    if (expected.isNull()) {
        QVERIFY2(stored.isNull(), qPrintable(where));
    } else if (expected.isObject()) {
        // Binary values are described by their length and a hex prefix rather than listed whole.
        const QJsonObject binary = expected.toObject();
        const QByteArray bytes = stored.toByteArray();
        QCOMPARE(bytes.size(), binary.value(QStringLiteral("bytes")).toInt());
        QVERIFY2(bytes.toHex().startsWith(binary.value(QStringLiteral("hex_prefix")).toString().toLatin1()), qPrintable(where));
    } else if (accessType == QLatin1String("Currency")) {
        QCOMPARE(stored.toDouble(), number);
    } else if (accessType == QLatin1String("Single")) {
        // Both sides are narrowed to float, so digits beyond single precision do not count.
        QCOMPARE(float(stored.toDouble()), float(number));
    } else if (accessType == QLatin1String("Double")) {
        QCOMPARE(stored.toDouble(), number);
    } else if (accessType == QLatin1String("Replication ID")) {
        // GUIDs are compared lower-case and without braces.
        QString guid = stored.toString().toLower();
        guid.remove(u'{').remove(u'}');
        QCOMPARE(guid, expected.toString());
    } else if (expected.isDouble()) {
        // Any other JSON number belongs to a whole-number column and is compared as a 64-bit
        // integer.
        QCOMPARE(stored.toLongLong(), qint64(expected.toDouble()));
    } else {
        // Everything else is compared as text, with both values in the failure message.
        QVERIFY2(stored.toString() == expected.toString(),
                 qPrintable(where + QStringLiteral(": ") + stored.toString() + QStringLiteral(" != ") + expected.toString()));
    }
}

} // namespace

void TestMdbFixtures::migratesAsExpected_data()
{
    QTest::addColumn<QString>("name");
    // The row name is the file name; the data value drops the 4-character .mdb, since both the
    // fixture copy and the expectations file add their own endings.
    for (const QString& file : QDir(test::testDataDir() + QStringLiteral("/mdb")).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(file)) << file.chopped(4);
}

void TestMdbFixtures::migratesAsExpected()
{
    QFETCH(QString, name);
    const QJsonObject expected = expectations(name);
    QVERIFY(!expected.isEmpty());
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/shop");
    // The fixture becomes the order database, and the other two databases default to the
    // charsetGBK fixture.
    test::makeShopDatabases(source, name + QStringLiteral(".mdb"));
    const AppDir target(dir.path() + QStringLiteral("/work"));

    const MigrationReport dry = ShopMigration(source, target).dryRun();
    // The dry run must leave the target folder uncreated.
    QVERIFY(!QFileInfo::exists(target.root()));
    const MigrationReport report = ShopMigration(source, target).run();

    const QString connection = QStringLiteral("fixture");
    {
        QSqlDatabase db = Databases::openSqliteFile(connection, target.path(Databases::OrderDbPath));
        const QJsonArray tables = expected.value(QStringLiteral("tables")).toArray();
        QStringList names;
        for (const QJsonValue& t : tables)
            names.append(t.toObject().value(QStringLiteral("name")).toString());
        QStringList stored = SqliteDialect::instance().listTables(db);
        // Both lists are sorted so the order in which tables are listed does not matter.
        names.sort();
        stored.sort();
        QCOMPARE(stored, names);

        for (const QJsonValue& t : tables) {
            const QJsonObject table = t.toObject();
            const QString tableName = table.value(QStringLiteral("name")).toString();
            const qint64 rows = table.value(QStringLiteral("row_count")).toInteger();
            QSqlQuery count(db);
            QVERIFY(count.exec(QStringLiteral("SELECT count(*) FROM ") + quoted(tableName)) && count.next());
            QCOMPARE(count.value(0).toLongLong(), rows);
            // The dry run and the real run must each report this order-database table with
            // rowsRead and rowsCounted equal to the expected count.
            for (const MigrationReport* r : {&dry, &report}) {
                const auto it = std::find_if(r->tables.begin(), r->tables.end(), [&](const MigrationReport::Table& e) {
                    return e.database == Databases::OrderDbPath && e.name == tableName;
                });
                QVERIFY(it != r->tables.end());
                QCOMPARE(it->rowsRead, rows);
                QCOMPARE(it->rowsCounted, rows);
            }
            QSqlQuery info(db);
            QVERIFY(info.exec(QStringLiteral("PRAGMA table_info(") + quoted(tableName) + u')'));
            for (const QJsonValue& c : table.value(QStringLiteral("columns")).toArray()) {
                const QJsonObject column = c.toObject();
                QVERIFY(info.next());
                QCOMPARE(info.value(1).toString(), column.value(QStringLiteral("name")).toString());
                QString accessType = column.value(QStringLiteral("mdbtools_type")).toString();
                // The NOT NULL suffix is stripped first, e.g. Text (50) NOT NULL maps as Text
                // (50).
                accessType.remove(QStringLiteral(" NOT NULL"));
                // The generic type goes through the dialect's columnType, so the check follows the
                // dialect's own spelling.
                const QString declared = SqliteDialect::instance().columnType(expectedDeclaredType(accessType));
                QCOMPARE(info.value(2).toString().toLower(), declared.toLower());
                // A column is part of the primary key exactly when the expectations mark it
                // autonumber.
                QCOMPARE(info.value(5).toInt() > 0, column.value(QStringLiteral("autonumber")).toBool());
                QSqlQuery nulls(db);
                QVERIFY(nulls.exec(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NULL").arg(quoted(tableName), quoted(info.value(1).toString())))
                        && nulls.next());
                // Dates mdbtools cannot render are stored empty as well.
                qint64 unreadable = 0;
                for (const QJsonValue& d : expected.value(QStringLiteral("reader_disagreements")).toArray()) {
                    const QJsonObject cell = d.toObject();
                    // Adds 1 for each disagreement on this column whose mdbtools text starts with
                    // 1900-01-00, because those cells are stored as NULL too.
                    unreadable += cell.value(QStringLiteral("table")).toString() == tableName
                                  && cell.value(QStringLiteral("column")).toString() == info.value(1).toString()
                                  && cell.value(QStringLiteral("mdbtools")).toString().startsWith(QLatin1String("1900-01-00"));
                }
                QCOMPARE(nulls.value(0).toLongLong(), column.value(QStringLiteral("nulls")).toInteger() + unreadable);
            }
        }

        // Each type is keyed by table and column joined with a newline, so compareCell can choose
        // its branch per cell.
        QHash<QString, QString> accessTypes;
        for (const QJsonValue& t : tables) {
            for (const QJsonValue& c : t.toObject().value(QStringLiteral("columns")).toArray())
                accessTypes.insert(t.toObject().value(QStringLiteral("name")).toString() + u'\n' + c.toObject().value(QStringLiteral("name")).toString(),
                                   c.toObject().value(QStringLiteral("mdbtools_type")).toString());
        }
        for (const QJsonValue& c : expected.value(QStringLiteral("cells")).toArray()) {
            const QJsonObject cell = c.toObject();
            const QString table = cell.value(QStringLiteral("table")).toString();
            const QString column = cell.value(QStringLiteral("column")).toString();
            const QVariant stored = storedCell(db, table, cell.value(QStringLiteral("row_key")).toObject(), column);
            compareCell(cell.value(QStringLiteral("value")), stored, accessTypes.value(table + u'\n' + column),
                        table + u'.' + column);
        }
        // Where the two readers disagree, this program reads what mdbtools reads, except the
        // dates mdbtools cannot render, which are stored empty and reported.
        for (const QJsonValue& d : expected.value(QStringLiteral("reader_disagreements")).toArray()) {
            const QJsonObject cell = d.toObject();
            const QString table = cell.value(QStringLiteral("table")).toString();
            const QString column = cell.value(QStringLiteral("column")).toString();
            const QVariant stored = storedCell(db, table, cell.value(QStringLiteral("row_key")).toObject(), column);
            const QString mdbtools = cell.value(QStringLiteral("mdbtools")).toString();
            // A date mdbtools cannot render must be stored as NULL; any other disagreement must
            // equal the mdbtools text.
            if (mdbtools.startsWith(QLatin1String("1900-01-00")))
                QVERIFY(stored.isNull());
            else
                QCOMPARE(stored.toString(), mdbtools);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);

    // Dates the tools cannot render are named among the problems.
    qsizetype badDates = 0;
    // Each unrenderable date counts as one problem, so the report must hold exactly that many
    // problems and no others.
    for (const QJsonValue& d : expected.value(QStringLiteral("reader_disagreements")).toArray())
        badDates += d.toObject().value(QStringLiteral("mdbtools")).toString().startsWith(QLatin1String("1900-01-00"));
    QCOMPARE(report.problems.size(), badDates);
}

QTEST_GUILESS_MAIN(TestMdbFixtures)
#include "test_mdb_fixtures.moc"
