/*
 * Checks the working folder's seeding and how a damaged or missing database is reported. The first
 * seed must create the folders, a start.txt whose first line is 0, the order, own-data and
 * print-log databases with their tables, and the default order table's columns. A second seed must
 * return an empty list and leave every file byte for byte as it was. Opening the print log from a
 * file of bad bytes, or from no file, must throw an Error naming the path and leave the file
 * exactly as found.
 */
#include "common/error.h"
#include "common/gbk_text_file.h"
#include "storage/databases.h"
#include "storage/sqlite_dialect.h"
#include "storage/working_folder.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

namespace {

// Maps every path under root to the SHA-256 of its contents, or to dir for a folder, which cannot
// be opened as a file. Two snapshots therefore differ when any entry is added, removed or changed.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        files.insert(path, f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray("dir"));
    }
    return files;
}

} // namespace

class TestWorkingFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void seedsOnceAndChangesNothingTheSecondTime()
    {
        QTemporaryDir tmp;
        // home does not exist yet, so seed must create the folder itself.
        const AppDir appDir(tmp.filePath("home"));
        const QStringList created = WorkingFolder(appDir).seed();
        QVERIFY(created.contains(Databases::OrderDbPath));
        QCOMPARE(*GbkText::readFirstLine(appDir.path("ts/start.txt")), QStringLiteral("0"));
        for (const char* folder : {"set", "danju", "ts", "tj", "data"})
            QVERIFY(QFileInfo(appDir.path(folder)).isDir());

        {
            Databases dbs(appDir);
            dbs.openOrderDatabase();
            dbs.openOwnData();
            dbs.openPrintLog();
            QCOMPARE(dbs.orderTables(), QStringList{WorkingFolder::DefaultOrderTable});
            for (const char* table : {"用户基本资料", "邮政编码", "序号"})
                requireTable(dbs.ownData(), SqliteDialect::instance(), table, "own");
            requireTable(dbs.printLog(), SqliteDialect::instance(), "打印记录", "log");
            const FieldList fields = SqliteDialect::instance().fields(dbs.orderDatabase(), WorkingFolder::DefaultOrderTable);
            for (const char* name : {"收", "登记日期", "登记时间", "金额小写", "金额大写", "服务类型", "商函编号", "省市", "县市", "备注", "照片路径"})
                QVERIFY2(indexOfField(fields, name) >= 0, name);
        }

        const auto before = snapshot(tmp.path());
        QVERIFY(WorkingFolder(appDir).seed().isEmpty());
        QCOMPARE(snapshot(tmp.path()), before);
    }

    void damagedOrMissingDatabaseIsNamedAndNotOverwritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        // 4096 equal bytes, which are no SQLite database.
        QTest::newRow("random bytes") << QByteArray(4096, '\x5a') << true;
        QTest::newRow("missing") << QByteArray() << false;
    }
    void damagedOrMissingDatabaseIsNamedAndNotOverwritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        WorkingFolder(appDir).seed();
        const QString path = appDir.path(Databases::PrintLogDbPath);
        // The seeded print log is removed, then replaced by the bad bytes when present is true.
        QFile::remove(path);
        if (present) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Databases dbs(appDir);
        try {
            dbs.openPrintLog();
            QFAIL("opened");
        } catch (const Error& e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        // A missing file must not be created, and bad bytes must not be overwritten.
        QCOMPARE(QFileInfo::exists(path), present);
        if (present) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }
};

QTEST_GUILESS_MAIN(TestWorkingFolder)
#include "test_working_folder.moc"
