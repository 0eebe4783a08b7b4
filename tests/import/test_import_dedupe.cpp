/*
 * Runs the command-line import twice over one generated export. After each run it compares the
 * printed output, the table's row count and the stored order numbers. folder() prepares the data
 * folder and writeExport() writes the CSV into a temporary directory. import() runs ImportCommand
 * with the CSV path as its only argument. storedNumbers() reads the order numbers back through the
 * folder's dialect. The main function runs the class once for each engine.
 */
#include "marketplace_export.h"
#include "pages_fixture.h"

#include "common/gbk_text_file.h"
#include "import/import_command.h"
#include "support/test_support.h"

#include <QFile>
#include <QtTest>

using namespace zorvex;
using test::Engine;

// Orders already in the table are skipped when the export is imported again, on the embedded
// engine and on the server (whose char(n) pads the numbers it returns), also after an earlier
// import whose remembered pairing predates the field 订单编号.
class TestImportDedupe : public QObject {
    Q_OBJECT
public:
    explicit TestImportDedupe(Engine engine) : m_engine(engine) {}

private:
    // Rows in the order table before any import; every expected row count below starts from this.
    static constexpr int OrdersBefore = 3;
    // Orders in the generated export, which is why the expected messages quote 200.
    static constexpr int ExportRows = 200;

    std::unique_ptr<test::PagesFolder> folder()
    {
        // Each call builds a fresh folder, so both data rows start from the same three orders.
        auto f = std::make_unique<test::PagesFolder>(m_engine, OrdersBefore);
        // The command line reaches the server through the folder's own files, as a shop's PC does.
        if (m_engine == Engine::Postgres) {
            GbkText::writeValue(f->appDir().path(QStringLiteral("sqlon.dat")), QStringLiteral("1"));
            GbkText::writeValue(f->appDir().path(QStringLiteral("sql.dat")), f->serverConnectionString());
        }
        return f;
    }
    static test::CommandRun import(test::PagesFolder& f, const QString& csv)
    {
        ImportCommand command;
        return test::runCommand(command, f.appDir(), {csv});
    }
    static QString writeExport(const QTemporaryDir& dir)
    {
        // The export keeps its usual file name. A failed open or a short write stops the whole run
        // through qFatal.
        const QString path = dir.filePath(QStringLiteral("ExportOrderList.csv"));
        QFile file(path);
        const QByteArray bytes = test::MarketplaceExport(ExportRows).bytes();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // The order numbers stored, as the program reads them, sorted.
    QStringList storedNumbers(test::PagesFolder& f)
    {
        QSqlQuery query(f.orderDatabase());
        const FieldList fields = f.orderDialect().fields(f.orderDatabase(), QStringLiteral("淘宝订单"));
        // The field is looked up by name in the table's current field list, so this works only
        // after the ALTER TABLE in the test has added 订单编号.
        const QString column = f.orderDialect().selectColumn(fields[indexOfField(fields, QStringLiteral("订单编号"))]);
        // Rows from the import made before the field existed hold NULL here and are left out, so
        // both data rows expect ExportRows numbers.
        if (!query.exec(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM 淘宝订单 WHERE 订单编号 IS NOT NULL")))
            qFatal("cannot read the order numbers");
        QStringList numbers;
        while (query.next())
            numbers.append(query.value(0).toString());
        // Sorting lets two reads be compared as lists, whatever order the engine returns rows in.
        numbers.sort();
        return numbers;
    }

    Engine m_engine;

private Q_SLOTS:
    void initTestCase() { ZORVEX_SKIP_UNLESS_ENGINE(m_engine); }

    void secondImportSkipsEveryOrder_data()
    {
        QTest::addColumn<bool>("importedBeforeTheField");
        QTest::newRow("field there from the start") << false;
        QTest::newRow("remembered pairing made before the field") << true;
    }
    void secondImportSkipsEveryOrder()
    {
        QFETCH(bool, importedBeforeTheField);
        auto f = folder();
        QTemporaryDir dir;
        const QString csv = writeExport(dir);
        // Example: with the early import, expectedRows goes 3, then 203, then 403 after the first
        // import below; without it, 3 then 203.
        int expectedRows = OrdersBefore;
        if (importedBeforeTheField) {
            const test::CommandRun early = import(*f, csv);
            QVERIFY2(early.code == 0, qPrintable(early.err));
            QCOMPARE(early.out, QStringLiteral("共完成200条数据导入完成\n"));
            expectedRows += ExportRows;
        }
        // The seller adds the field, as the import's help suggests, and imports the export.
        f->execOrders({QStringLiteral("ALTER TABLE 淘宝订单 ADD COLUMN 订单编号 char(30)")});
        // Only a run that follows an earlier import of the same file prints the remembered-pairing
        // line first.
        const QString remembered = importedBeforeTheField ? QStringLiteral("使用上次的对应关系\n") : QString();

        const test::CommandRun first = import(*f, csv);
        QVERIFY2(first.code == 0, qPrintable(first.err));
        QCOMPARE(first.out, remembered + QStringLiteral("共完成200条数据导入完成，跳过0条已导入的订单\n"));
        expectedRows += ExportRows;
        QCOMPARE(f->countRows(QStringLiteral("淘宝订单")), expectedRows);
        const QStringList numbers = storedNumbers(*f);
        QCOMPARE(numbers.size(), ExportRows);
        QCOMPARE(numbers.first(), QStringLiteral("2024010112000000000"));

        const test::CommandRun second = import(*f, csv);
        QVERIFY2(second.code == 0, qPrintable(second.err));
        // The second run reuses the first run's pairing and skips all 200 orders, so the row count
        // and the stored numbers must stay unchanged.
        QCOMPARE(second.out, QStringLiteral("使用上次的对应关系\n共完成0条数据导入完成，跳过200条已导入的订单\n"));
        QCOMPARE(f->countRows(QStringLiteral("淘宝订单")), expectedRows);
        QCOMPARE(storedNumbers(*f), numbers);
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    QCoreApplication app(argc, argv);
    // Constructs and runs TestImportDedupe once for each Engine, passing it to the constructor.
    return test::execOnEngines<TestImportDedupe>(argc, argv);
}

#include "test_import_dedupe.moc"
