/*
 * Runs TemplateCommand's list, dump and resave actions in-process against a temporary folder,
 * checking stdout, stderr and exit codes. knownRecord builds a RecordFixture with a few values
 * placed at fixed offsets among non-zero filler. dump must decode those values, and resave must
 * write back every byte unchanged, including text that does not decode. Runtime failures exit 1
 * with one stderr line, usage errors exit 2, and neither touches the files.
 */
#include "common/app_dir.h"
#include "template/template_command.h"
#include "record_fixture.h"
#include "support/test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

namespace {

using Run = test::CommandRun;

// A fresh TemplateCommand for each call, so no state carries between runs within one test.
Run run(const QString& appDir, const QStringList& args)
{
    TemplateCommand command;
    return test::runCommand(command, AppDir(appDir), args);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// 京城快递 with known values among non-zero reserved bytes and string tails.
RecordFixture knownRecord()
{
    RecordFixture fixture;
    fixture.putInt(2340, 2);                                                     // sxrCount
    // Offset 511 = 480 + 31 is the second 31-byte slot, which dump lists at JSON index 1.
    fixture.putString(511, QByteArray::fromHex("cad5bcfec8cbd0d5c3fb"));          // sxrField[2] 收件人姓名
    // Length byte 200 exceeds the 30 bytes a 31-byte slot holds; dump is expected to give exactly
    // 30 A's.
    fixture.putString(542, QByteArray(30, 'A'), 200);                            // sxrField[3], length past capacity
    // The second 44-byte font entry starts at 4688 + 44, and its size sits 24 bytes in.
    fixture.putInt(4688 + 44 + 24, 12);                                          // sxrFont[2].size
    // 9528 = 7328 + 44 × 50, so dump reports this value as the red of fxrFont at JSON index 50.
    fixture.putInt(9528 + 32, 255);                                              // capitalFont[1].red
    fixture.putString(10356, QByteArray::fromHex("d3cad5feb1e0c2eb"));            // sxrPost.fieldName 邮政编码
    // A byte of 2 rather than 1 must still dump as true.
    fixture.bytes[10096] = 2;                                                    // iconShown
    fixture.putInt(10128, 2300);                                                 // formLength
    return fixture;
}

} // namespace

class TestTemplateCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // m_dir lives as long as the test object, so init rewrites the known record before each test;
    // files a test adds, such as 坏.cs, remain for later tests.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).mkpath("danju");
        QVERIFY(knownRecord().writeTo(m_dir.filePath(QStringLiteral("danju/京城快递.cs"))));
    }

    void listPrintsTheTemplateNames()
    {
        QFile list(m_dir.filePath("set/xinfeng_TreeView.List"));
        // set/ must exist before list.open, which is called only after this line.
        QDir(m_dir.path()).mkpath("set");
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(QByteArray::fromHex("bea9b3c7bfecb5dd0d0a09d7d30d0a") + "b\r\n");
        list.close();
        const Run r = run(m_dir.path(), {"list"});
        QCOMPARE(r.code, 0);
        // The literal CRLF written after b comes out as a plain \n.
        QCOMPARE(r.out, QStringLiteral("京城快递\nb\n"));
    }

    void dumpDecodesTheRecord()
    {
        const Run r = run(m_dir.path(), {"dump", QStringLiteral("京城快递")});
        QCOMPARE(r.code, 0);
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
        QCOMPARE(json["sxrCount"].toInt(), 2);
        QCOMPARE(json["sxrField"].toArray().at(1).toString(), QStringLiteral("收件人姓名"));
        QCOMPARE(json["sxrField"].toArray().at(2).toString(), QString(30, u'A'));
        QCOMPARE(json["sxrFont"].toArray().at(1).toObject()["size"].toInt(), 12);
        QCOMPARE(json["fxrFont"].toArray().at(50).toObject()["red"].toInt(), 255);
        QCOMPARE(json["sxrPost"].toObject()["fieldName"].toString(), QStringLiteral("邮政编码"));
        QCOMPARE(json["iconShown"].toBool(), true);
        QCOMPARE(json["formLength"].toInt(), 2300);
        QCOMPARE(json["sxrPos"].toArray().size(), 60);
    }

    void dumpPrintsTextsThatAreNotGbk()
    {
        RecordFixture fixture = knownRecord();
        // 2824 + 31 × 2 is the third fxrField slot, JSON index 2; length 25 runs past the four
        // bytes given into the non-zero tail.
        fixture.putString(2824 + 31 * 2, QByteArray::fromHex("cad5ff80"), 25); // fxrField[3], length into tail bytes
        fixture.putString(16928 + 21, QByteArray::fromHex("d3d2c6eb"));         // sxrAlign[2] 右齐
        const QString path = m_dir.filePath(QStringLiteral("danju/坏.cs"));
        QVERIFY(fixture.writeTo(path));
        const Run r = run(m_dir.path(), {"dump", QStringLiteral("坏")});
        QCOMPARE(r.code, 0);
        const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
        const QString field = json["fxrField"].toArray().at(2).toString();
        // Undecodable text still dumps, beginning with 收 and a replacement character, while stderr
        // names the file and the field and the exit code stays 0.
        QVERIFY(field.startsWith(QStringLiteral("收\uFFFD")));
        QCOMPARE(json["sxrAlign"].toArray().at(1).toString(), QStringLiteral("右齐"));
        QVERIFY(r.err.contains(path));
        QVERIFY(r.err.contains(QStringLiteral("fxrField[3]")));
        // resave must write the undecodable field back as its original bytes, tail included.
        QCOMPARE(run(m_dir.path(), {"resave", QStringLiteral("坏")}).code, 0);
        QCOMPARE(readAll(path), fixture.bytes);
    }

    void resaveKeepsEveryByte()
    {
        const QString path = m_dir.filePath(QStringLiteral("danju/京城快递.cs"));
        const Run r = run(m_dir.path(), {"resave", QStringLiteral("京城快递")});
        QCOMPARE(r.code, 0);
        // Filler, over-long lengths and reserved areas must all come back exactly as knownRecord
        // built them.
        QCOMPARE(readAll(path), knownRecord().bytes);
    }

    void failuresExitWithOneLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // Code 1 rows name a template that cannot be found, lies outside danju or is too short;
        // code 2 rows are malformed command lines.
        QTest::newRow("unknown template") << QStringList{"dump", QStringLiteral("顺丰")} << 1;
        QTest::newRow("name outside danju") << QStringList{"resave", "../x"} << 1;
        QTest::newRow("short file") << QStringList{"dump", "short"} << 1;
        QTest::newRow("missing name") << QStringList{"dump"} << 2;
        QTest::newRow("unknown action") << QStringList{"rename", "a"} << 2;
        QTest::newRow("nothing") << QStringList{} << 2;
    }
    void failuresExitWithOneLine()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        // The 100-byte short.cs is written for every row, so each row can check that it is never
        // rewritten.
        QFile shortFile(m_dir.filePath("danju/short.cs"));
        QVERIFY(shortFile.open(QIODevice::WriteOnly));
        shortFile.write(QByteArray(100, '\1'));
        shortFile.close();
        const Run r = run(m_dir.path(), args);
        QCOMPARE(r.code, code);
        QVERIFY(r.out.isEmpty());
        // Only code 1 rows are held to a single stderr line; code 2 rows check the exit code,
        // empty stdout and the untouched file.
        if (code == 1)
            QCOMPARE(r.err.count(u'\n'), 1);
        QCOMPARE(readAll(m_dir.filePath("danju/short.cs")).size(), 100);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestTemplateCommand)
#include "test_template_command.moc"
