/*
 * Checks the grid layout file and the orders grid's column sizing rule. GridLayout::write saves
 * one GBK line per column: name, width, title, a 1/0 visibility flag and an alignment word,
 * separated by tabs and ending in CRLF. GridLayout::read returns those columns, or no value when
 * the file is missing or in any other form. A single field that doesn't parse gets a default
 * instead of rejecting the file. ColumnSizing::width picks a width from a sample value, the field
 * name and the data area's width.
 */
#include "common/gbk_text_file.h"
#include "pages/column_sizing.h"
#include "pages/grid_layout.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

// The grid layout file and the orders grid's sizing rule.
class TestGridLayout : public QObject {
    Q_OBJECT
private:
    // One directory lives as long as the test object, so every slot that uses path() overwrites
    // the same file before reading it.
    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("DBGrid2.dat")); }
    void writeBytes(const QByteArray& bytes)
    {
        QFile file(path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    void roundTripKeepsEveryProperty()
    {
        const GridColumns columns = {
            {QStringLiteral("联系人"), 120, QStringLiteral("收件人"), true, ColumnAlignment::Center},
            {QStringLiteral("ship to"), 64, QStringLiteral("ship to"), false, ColumnAlignment::Right},
            {QStringLiteral("地址"), 300, QStringLiteral("地址"), true, ColumnAlignment::Left},
        };
        GridLayout::write(path(), columns);
        QFile file(path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith(GbkText::encode(QStringLiteral("联系人\t120\t收件人\t1\tcenter\r\n"))));
        // Three columns give three CRLFs: there is no header line, and the last line is terminated
        // too.
        QCOMPARE(bytes.count("\r\n"), 3);
        QCOMPARE(GridLayout::read(path()), std::optional<GridColumns>(columns));
    }

    void unreadablePartsFallBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("alignment");
        // A width that isn't a non-negative number reads as 0, an empty title falls back to the
        // column name, and an unknown alignment word becomes Left; the rest of the line is still
        // used.
        QTest::newRow("width not a number") << QByteArray("a\twide\tA\t1\tright\r\n") << 0 << "A" << true << int(ColumnAlignment::Right);
        QTest::newRow("negative width") << QByteArray("a\t-5\tA\t0\tleft\r\n") << 0 << "A" << false << int(ColumnAlignment::Left);
        QTest::newRow("empty title, odd alignment") << QByteArray("a\t70\t\t1\tsideways\r\n") << 70 << "a" << true << int(ColumnAlignment::Left);
    }
    void unreadablePartsFallBack()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(bytes);
        const std::optional<GridColumns> columns = GridLayout::read(path());
        QVERIFY(columns);
        QCOMPARE(columns->size(), 1);
        QFETCH(int, width);
        QFETCH(QString, title);
        QFETCH(bool, visible);
        QFETCH(int, alignment);
        const GridColumn expected{QStringLiteral("a"), width, title, visible, ColumnAlignment(alignment)};
        QCOMPARE(columns->first(), expected);
    }

    void otherFormatsMeanNoLayout_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // A binary stream, undecodable bytes, a line with fewer than five parts, an empty file and
        // a missing file all read as no layout at all.
        QTest::newRow("binary grid stream") << QByteArray("TPF0\x0bTDBGridColumns\x00\x01\xff\xfe", 22);
        QTest::newRow("not GBK") << QByteArray("\x80\x80\x80\t1\t2\t3\t4\r\n");
        QTest::newRow("missing parts") << QByteArray("联系人\t120\r\n");
        QTest::newRow("empty") << QByteArray();
    }
    void otherFormatsMeanNoLayout()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(bytes);
        QVERIFY(!GridLayout::read(path()));
        QVERIFY(!GridLayout::read(m_dir.filePath(QStringLiteral("missing.dat"))));
    }

    void firstUnknownColumnIgnoresCase()
    {
        // Names are compared ignoring case, so ID matches id; once 地址 is dropped from the fields,
        // index 1 is the first saved column with no field.
        const GridColumns columns = GridLayout::defaults({"ID", "地址", "电话"});
        QCOMPARE(GridLayout::firstUnknownColumn(columns, {"id", "地址", "电话"}), -1);
        QCOMPARE(GridLayout::firstUnknownColumn(columns, {"id", "电话"}), 1);
    }

    void sizingRule_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("dataArea");
        QTest::addColumn<int>("width");
        // Width is 8 pixels per GBK byte of the wider of value and field name, with a CJK
        // character counting 2 and ASCII 1, at least 32 and at most a third of the data area. For
        // example, 40 CJK characters are 80 bytes, 640 pixels, capped at 900 / 3 = 300.
        QTest::newRow("40 Chinese characters, third of 900") << QString(40, QChar(0x4E2D)) << "地址" << 900 << 300;
        QTest::newRow("empty value under 收") << QString() << "收" << 900 << 32;
        QTest::newRow("field name wider than value") << "12" << "联系人姓名" << 900 << 80;
        QTest::newRow("ASCII counts one byte") << "abcdefghij" << "a" << 900 << 80;
        // 302 / 3 is 100.67, which rounds to 101; with a 60-pixel area the third, 20, is below the
        // minimum, so 32 wins.
        QTest::newRow("third rounds to the nearest pixel") << QString(30, QChar(0x4E2D)) << "a" << 302 << 101;
        QTest::newRow("at least 32 beats the third") << QString(30, QChar(0x4E2D)) << "a" << 60 << 32;
    }
    void sizingRule()
    {
        QFETCH(QString, value);
        QFETCH(QString, field);
        QFETCH(int, dataArea);
        QFETCH(int, width);
        QCOMPARE(ColumnSizing::width(value, field, dataArea), width);
    }
};

QTEST_GUILESS_MAIN(TestGridLayout)
#include "test_grid_layout.moc"
