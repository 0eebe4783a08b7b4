/*
 * Checks that TemplateList reads an indented list of names from a file in the set folder under an
 * AppDir, falls back to a built-in list when that file is absent, and writes the list back. Most
 * cases write raw bytes through listFromFile, load them, and compare the flat entries as name and
 * depth pairs. The remaining cases run find, add, remove and rename, which shift the indices and
 * depths of that flat list.
 */
#include "common/app_dir.h"
#include "common/error.h"
#include "template/template_list.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

namespace {

using Entry = TemplateList::Entry;

// Writes the bytes unchanged as the list file under the temporary root and loads from that root.
// The set folder must be made first: otherwise the unchecked open fails, and load sees no file and
// returns the built-in list.
TemplateList listFromFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    QDir(dir.path()).mkpath("set");
    QFile file(dir.filePath("set/xinfeng_TreeView.List"));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    return TemplateList::load(AppDir(dir.path()));
}

} // namespace

class TestTemplateList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void withoutAFileTheBuiltInListIsUsed()
    {
        QTemporaryDir dir;
        // A fresh temporary root has no set folder, so load finds no list file and returns the
        // built-in names, nine of them at top level.
        const TemplateList list = TemplateList::load(AppDir(dir.path()));
        QCOMPARE(list.topLevelNames(), QStringList({QStringLiteral("特快专递"), QStringLiteral("京城快递"), QStringLiteral("包裹单新"),
            QStringLiteral("大田快递"), QStringLiteral("国际特快"), QStringLiteral("快递包裹单"), QStringLiteral("圆通快递"),
            QStringLiteral("热敏标签100×150"), QStringLiteral("热敏标签100×180")}));
    }

    void leadingTabsAndSpacesAreLevels()
    {
        QTemporaryDir dir;
        // 京城快递 / \t子 / " \t孙" (a space counts as a level too) / 圆通 in GBK with CR LF.
        const TemplateList list = listFromFile(dir, QByteArray::fromHex("bea9b3c7bfecb5dd0d0a09d7d30d0a2009cbef0d0a") + "yt\r\n");
        // Depth is the number of leading tab or space characters, so the space-then-tab indent of
        // the third line gives depth 2.
        QCOMPARE(list.entries(), (QList<Entry>{{QStringLiteral("京城快递"), 0}, {QStringLiteral("子"), 1},
                                               {QStringLiteral("孙"), 2}, {"yt", 0}}));
        // save writes each depth back as tabs, so the grandchild's mixed indent comes back as two
        // tabs. The expected bytes differ from the input only there, CR LF endings included.
        list.save(AppDir(dir.path()));
        QFile file(dir.filePath("set/xinfeng_TreeView.List"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray::fromHex("bea9b3c7bfecb5dd0d0a09d7d30d0a0909cbef0d0a") + "yt\r\n");
    }

    void searchMatchesCharactersNotBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        // 特快专递 holds both characters but not side by side, so the first entry holding the whole
        // pair is index 1.
        QTest::newRow("快递 is first whole in 京城快递") << QStringLiteral("快递") << 1;
        // find compares decoded characters, so the second byte of the two-byte character in entry
        // 2 is not an A, and the first match is Ab at index 3.
        QTest::newRow("A is not the second byte of 丄") << "A" << 3;
        QTest::newRow("no match") << QStringLiteral("顺丰") << -1;
        // An empty search text finds nothing rather than matching the first entry.
        QTest::newRow("empty text") << "" << -1;
    }
    void searchMatchesCharactersNotBytes()
    {
        QFETCH(QString, text);
        QFETCH(int, found);
        QTemporaryDir dir;
        // 特快专递, 京城快递, 丄 (GBK 81 41), Ab
        const TemplateList list = listFromFile(dir, QByteArray::fromHex("ccd8bfecd7a8b5dd0d0abea9b3c7bfecb5dd0d0a81410d0a") + "Ab\r\n");
        QCOMPARE(list.find(text), found);
    }

    void addGoesLastAtTheSelectedLevel_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("depth");
        // With no selection or a top-level selection, the new entry goes after everything at depth
        // 0, at index 4.
        QTest::newRow("nothing selected") << -1 << 4 << 0;
        QTest::newRow("top level") << 0 << 4 << 0;
        // Selecting b puts the new entry after c, its last sibling at depth 1, so it takes index 3
        // and d moves to 4.
        QTest::newRow("child: after its last sibling") << 1 << 3 << 1;
    }
    void addGoesLastAtTheSelectedLevel()
    {
        QFETCH(int, selected);
        QFETCH(int, index);
        QFETCH(int, depth);
        QTemporaryDir dir;
        TemplateList list = listFromFile(dir, "a\r\n\tb\r\n\tc\r\nd\r\n");
        QCOMPARE(list.add(selected), index);
        // A new entry always gets the name 新单据.
        QCOMPARE(list.at(index), (Entry{QStringLiteral("新单据"), depth}));
        QCOMPARE(list.size(), 5);
    }

    void removeTakesTheEntriesBelow()
    {
        QTemporaryDir dir;
        TemplateList list = listFromFile(dir, "a\r\n\tb\r\n\t\tc\r\nd\r\n");
        // Removing a also takes b and c, which follow it at greater depth; d, back at depth 0,
        // ends the removed run.
        list.remove(0);
        QCOMPARE(list.entries(), (QList<Entry>{{"d", 0}}));
    }

    void renameRefusesNamesThatAreNotFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("parent folder") << ".." << false;
        // A single dot inside a name is accepted, as the last row shows, but two dots in a row are
        // refused even in mid-name.
        QTest::newRow("dots inside") << "a..b" << false;
        QTest::newRow("leading tab") << "\tx" << false;
        QTest::newRow("leading space") << " x" << false;
        QTest::newRow("line break") << "a\nb" << false;
        // The literal is split so the hex escape stops after 01 instead of taking the b into the
        // escape.
        QTest::newRow("control character") << "a\x01" "b" << false;
        QTest::newRow("inner space") << QStringLiteral("申通 快递") << true;
        QTest::newRow("label sheet") << QStringLiteral("标签.v2") << true;
    }
    void renameRefusesNamesThatAreNotFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        // The built-in list needs no files, so these cases run without a temporary folder.
        TemplateList list = TemplateList::builtIn();
        if (accepted) {
            list.rename(1, name);
            QCOMPARE(list.at(1).name, name);
        } else {
            // A refused name throws Error and leaves entry 1 with its old name.
            QVERIFY_THROWS_EXCEPTION(Error, list.rename(1, name));
            QCOMPARE(list.at(1).name, QStringLiteral("京城快递"));
        }
    }
};

QTEST_GUILESS_MAIN(TestTemplateList)
#include "test_template_list.moc"
