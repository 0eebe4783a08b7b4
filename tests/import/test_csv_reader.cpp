#include "common/error.h"
#include "common/gbk_text_file.h"
#include "import/csv_reader.h"

#include <QtTest>

using namespace zorvex;

using Rows = QList<QStringList>;
Q_DECLARE_METATYPE(Rows)

class TestCsvReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsCells_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QString>("encoding");
        QTest::newRow("quotes, commas and line breaks, CR LF")
            << QByteArray("a,b\r\n\"x, \"\"y\"\"\",\"line1\r\nline2\"\r\n") << QStringList{"a", "b"}
            << Rows{{"x, \"y\"", "line1\r\nline2"}} << "UTF-8";
        QTest::newRow("LF and a trailing empty line") << QByteArray("a,b\n1,2\n\n") << QStringList{"a", "b"}
                                                      << Rows{{"1", "2"}} << "UTF-8";
        QTest::newRow("no line end after the last row") << QByteArray("a,b\n1,2") << QStringList{"a", "b"}
                                                        << Rows{{"1", "2"}} << "UTF-8";
        QTest::newRow("spaces and leading zeros kept") << QByteArray("a,b\n 010020 ,\t0571\n") << QStringList{"a", "b"}
                                                       << Rows{{" 010020 ", "\t0571"}} << "UTF-8";
        QTest::newRow("UTF-8 BOM stripped from the first name")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("联系人,电话\n张三,0571\n").toUtf8()
            << QStringList{"联系人", "电话"} << Rows{{"张三", "0571"}} << "UTF-8";
        QTest::newRow("GBK") << GbkText::encode(QStringLiteral("联系人,地址\r\n张三,\"北京市,朝阳区\"\r\n"))
                             << QStringList{"联系人", "地址"} << Rows{{"张三", "北京市,朝阳区"}} << "GB18030";
        QTest::newRow("ragged rows") << QByteArray("a,b,c\n1\n1,2,3,4\n") << QStringList{"a", "b", "c"}
                                     << Rows{{"1", "", ""}, {"1", "2", "3"}} << "UTF-8";
        QTest::newRow("header only") << QByteArray("a,b\r\n") << QStringList{"a", "b"} << Rows{} << "UTF-8";
    }
    void readsCells()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, columns);
        QFETCH(Rows, rows);
        QFETCH(QString, encoding);
        const CsvTable table = CsvReader::parse(bytes, QStringLiteral("t.csv"));
        QCOMPARE(table.columns, columns);
        QCOMPARE(table.rows, rows);
        QCOMPARE(table.encoding, encoding);
    }

    void linesOfRowsAndExtraCells()
    {
        const CsvTable table = CsvReader::parse("h,i\n1,2\n\"a\nb\",c,extra\n\n3,4\n", QStringLiteral("t.csv"));
        QCOMPARE(table.rowLines, (QList<int>{2, 3, 6}));
        QCOMPARE(table.linesWithExtraCells, QList<int>{3});
    }

    void emptyCellIsNullQuotedEmptyIsNot()
    {
        const CsvTable table = CsvReader::parse("a,b,c\n,\"\"\n", QStringLiteral("t.csv"));
        QVERIFY(table.rows[0][0].isNull());
        QVERIFY(!table.rows[0][1].isNull() && table.rows[0][1].isEmpty());
        QVERIFY(table.rows[0][2].isNull());
    }

    void lineOfOneMegabyte()
    {
        const QByteArray cell(1 << 20, 'x');
        const CsvTable table = CsvReader::parse("a,b\n\"" + cell + "\",1\n", QStringLiteral("t.csv"));
        QCOMPARE(table.rows[0][0].size(), cell.size());
        QCOMPARE(table.rows[0][1], QStringLiteral("1"));
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty file") << QByteArray() << "文件 t.csv 是空的，没有列名行。";
        QTest::newRow("blank lines only") << QByteArray("\r\n\r\n") << "文件 t.csv 是空的，没有列名行。";
        QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF") << "文件 t.csv 是空的，没有列名行。";
        QTest::newRow("binary data") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                     << "文件 t.csv 不是 CSV 文本文件（含有二进制数据）。";
        QTest::newRow("unbalanced quote") << QByteArray("a,b\n1,2\n3,\"open\n4,5\n") << "文件 t.csv 第 3 行：引号没有配对结束。";
        QTest::newRow("stray quote") << QByteArray("a,b\n1,x\"y\"\n") << "文件 t.csv 第 2 行：引号用法不对（error parsing data while strict checking enabled）。";
        QTest::newRow("duplicate names, letter case ignored") << QByteArray("a,b,A\n1,2,3\n")
                                                               << "文件 t.csv 的列名“A”重复（第 1 列和第 3 列）。";
        QTest::newRow("undecodable bytes") << QByteArray("a,b\n\x80\xff,1\n") << "文件 t.csv 含有无法识别的字符（不是 GBK 编码的文本）。";
        QTest::newRow("BOM over bad UTF-8") << QByteArray("\xEF\xBB\xBF" "a\n\xff\n") << "文件 t.csv 以 UTF-8 标记开头，却含有无法识别的字符。";
    }
    void refusesBadInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            CsvReader::parse(bytes, QStringLiteral("t.csv"));
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestCsvReader)
#include "test_csv_reader.moc"
