/*
 * Tests AppDir, which resolves paths relative to an application root. A name that exists is found
 * whatever its letter case, backslashes or doubled separators, and comes back with its on-disk
 * spelling. A missing name keeps the spelling asked for. ZORVEX_HOME sets the root unless locate
 * is given one.
 */
#include "common/app_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

class TestAppDir : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resolvesWithoutLetterCase_data()
    {
        QTest::addColumn<QString>("relative");
        // Each row spells the same file differently; every spelling must resolve to set/tubiaoName
        // exactly as created.
        QTest::newRow("as written") << "set/tubiaoName";
        QTest::newRow("other case") << "set/tubiaoname";
        QTest::newRow("backslashes") << "set\\TUBIAONAME";
        QTest::newRow("doubled separator") << "\\set\\\\tubiaoname";
        QTest::newRow("folder in other case") << "SET/tubiaoname";
    }
    void resolvesWithoutLetterCase()
    {
        QFETCH(QString, relative);
        QTemporaryDir tmp;
        QDir(tmp.path()).mkpath("set");
        QFile f(tmp.filePath("set/tubiaoName"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const AppDir appDir(tmp.path());
        QCOMPARE(appDir.path(relative), QDir::cleanPath(tmp.filePath("set/tubiaoName")));
        QVERIFY(appDir.fileExists(relative));
    }

    void missingNameKeepsItsSpelling()
    {
        QTemporaryDir tmp;
        const AppDir appDir(tmp.path());
        QCOMPARE(appDir.path("set/MoRen_dataName"), QDir::cleanPath(tmp.path()) + "/set/MoRen_dataName");
        QVERIFY(!appDir.fileExists("set/MoRen_dataName"));
    }

    void environmentOverrides()
    {
        QTemporaryDir tmp;
        qputenv("ZORVEX_HOME", tmp.path().toUtf8());
        QCOMPARE(AppDir::locate().root(), QDir::cleanPath(tmp.path()));
        // An explicit root wins over the environment variable.
        QCOMPARE(AppDir::locate("/x/y").root(), QStringLiteral("/x/y"));
        // Cleared so that later tests see no override.
        qunsetenv("ZORVEX_HOME");
    }
};

QTEST_GUILESS_MAIN(TestAppDir)
#include "test_app_dir.moc"
