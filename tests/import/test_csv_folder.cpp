/*
 * Checks that CsvFolder lists each .csv file, in any letter case, as a table named after the file
 * minus its last extension, in code-point order. Each file's data cell holds its name's length, so
 * a loaded table must give that length plus 4 for ".csv". A .txt file is not listed, and loading
 * it throws Error.
 */
#include "common/error.h"
#include "import/csv_folder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

class TestCsvFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tablesAreFileNamesWithoutExtension()
    {
        QTemporaryDir dir;
        const QStringList files = {"my orders.csv", "O'Brien \"x\".csv", "2024.03.05.CSV", "notes.txt", "b.csv"};
        for (const QString& name : files) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("col\n" + QByteArray::number(name.size()) + "\n");
        }
        const CsvFolder folder(dir.path());
        // Code-point order puts digits before upper case and upper case before lower case. Only
        // the last extension is removed, so 2024.03.05 keeps its inner dots.
        QCOMPARE(folder.tables(), (QStringList{"2024.03.05", "O'Brien \"x\"", "b", "my orders"}));
        for (const QString& table : folder.tables()) {
            const CsvTable loaded = folder.load(table);
            QCOMPARE(loaded.name, table);
            QCOMPARE(loaded.rows[0][0].toInt(), table.size() + 4);
        }
        QVERIFY_THROWS_EXCEPTION(Error, folder.load(QStringLiteral("notes")));
    }
};

QTEST_GUILESS_MAIN(TestCsvFolder)
#include "test_csv_folder.moc"
