/*
 * Tests CsvReader::parse and readFile on byte inputs, and CsvStream against readFile on the same
 * file. A parse yields column names, rows, the detected encoding name, the line each row starts
 * on, and the lines carrying more cells than there are columns. Bad input throws Error with a
 * message naming the file and, where known, the line. The stream test uses a file larger than two
 * stream pieces and requires identical rows, lines, encoding and extra-cell lines.
 */
#include "common/error.h"
#include "common/gbk_text_file.h"
#include "import/csv_reader.h"
#include "import/csv_stream.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

using Rows = QList<QStringList>;
// Registers the type so it can be used as a QTest data column.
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
        // A blank line at the end produces no row.
        QTest::newRow("LF and a trailing empty line") << QByteArray("a,b\n1,2\n\n") << QStringList{"a", "b"}
                                                      << Rows{{"1", "2"}} << "UTF-8";
        QTest::newRow("no line end after the last row") << QByteArray("a,b\n1,2") << QStringList{"a", "b"}
                                                        << Rows{{"1", "2"}} << "UTF-8";
        // Cells are neither trimmed nor converted, so leading zeros, spaces and tabs survive.
        QTest::newRow("spaces and leading zeros kept") << QByteArray("a,b\n 010020 ,\t0571\n") << QStringList{"a", "b"}
                                                       << Rows{{" 010020 ", "\t0571"}} << "UTF-8";
        QTest::newRow("UTF-8 BOM stripped from the first name")
            << QByteArray("\xEF\xBB\xBF") + QStringLiteral("联系人,电话\n张三,0571\n").toUtf8()
            << QStringList{"联系人", "电话"} << Rows{{"张三", "0571"}} << "UTF-8";
        // GBK input is reported under the name GB18030.
        QTest::newRow("GBK") << GbkText::encode(QStringLiteral("联系人,地址\r\n张三,\"北京市,朝阳区\"\r\n"))
                             << QStringList{"联系人", "地址"} << Rows{{"张三", "北京市,朝阳区"}} << "GB18030";
        // A short row is padded with empty cells. A long row is cut to the column count, so
        // "1,2,3,4" keeps 1, 2 and 3.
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
        // An unquoted empty cell is null, a quoted empty cell is empty but not null, and the
        // missing third cell is also null.
        const CsvTable table = CsvReader::parse("a,b,c\n,\"\"\n", QStringLiteral("t.csv"));
        QVERIFY(table.rows[0][0].isNull());
        QVERIFY(!table.rows[0][1].isNull() && table.rows[0][1].isEmpty());
        QVERIFY(table.rows[0][2].isNull());
    }

    void lineOfOneMegabyte()
    {
        // A single quoted cell of 1 MiB must be read in full, with the cell after it still in
        // place.
        const QByteArray cell(1 << 20, 'x');
        const CsvTable table = CsvReader::parse("a,b\n\"" + cell + "\",1\n", QStringLiteral("t.csv"));
        QCOMPARE(table.rows[0][0].size(), cell.size());
        QCOMPARE(table.rows[0][1], QStringLiteral("1"));
    }

    // The command line reads a file in small pieces; cells, characters and CR LF pairs split
    // across pieces must read exactly as the whole file does.
    void streamReadsWhatTheWholeFileReads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("GBK") << "GBK";
        QTest::newRow("UTF-8 with BOM") << "BOM";
        QTest::newRow("plain ASCII head, GBK far below it") << "late GBK";
        QTest::newRow("plain ASCII head, UTF-8 far below it") << "late UTF-8";
    }
    void streamReadsWhatTheWholeFileReads()
    {
        QFETCH(QString, kind);
        // In the late kinds the first 7000 rows are pure ASCII, so non-ASCII bytes appear only far
        // into the file. In the other kinds, every 97th row is a two-line row with extra cells.
        const bool lateText = kind.startsWith(u"late");
        QString text = QStringLiteral("order,name,address,note\r\n");
        for (int i = 0; i < 8000; ++i) {
            if (lateText && i < 7000)
                text += QStringLiteral("%1,buyer%1,%2,\r\n").arg(i).arg(QString(100, u's'));
            else if (i % 97 == 0)
                text += QStringLiteral("%1,\"多行\r\n收件人%1\",\"浙江省杭州市, \"\"西湖\"\"\",extra,cells\r\n").arg(i);
            else
                text += QStringLiteral("%1,张三%1,\"北京市朝阳区%1号%2\",\"\"\r\n").arg(i).arg(QString(30, u'楼'));
        }
        const QByteArray bytes = kind == u"BOM"        ? CsvReader::Utf8Bom + text.toUtf8()
                               : kind == u"late UTF-8" ? text.toUtf8()
                                                       : GbkText::encode(text);
        // This ensures the file spans at least three pieces, so reads cross piece boundaries.
        QVERIFY(bytes.size() > 2 * CsvStream::PieceSize);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();

        const CsvTable whole = CsvReader::readFile(path, QStringLiteral("t"));
        CsvStream stream(path);
        // The encoding is asked for before any record is read, so the stream must settle it up
        // front, even in the late kinds.
        QCOMPARE(csvEncodingName(stream.encoding()), whole.encoding);
        QCOMPARE(stream.columns(), whole.columns);
        QList<QStringList> rows;
        QList<int> lines;
        // next() returns null at the end; each record's cells and line are copied right away.
        while (const CsvRecord* record = stream.next()) {
            rows.append(record->cells);
            lines.append(record->line);
        }
        QCOMPARE(rows.size(), 8000);
        QCOMPARE(rows, whole.rows);
        QCOMPARE(lines, whole.rowLines);
        QCOMPARE(stream.linesWithExtraCells(), whole.linesWithExtraCells);
        // This keeps the extra-cell comparison from passing on two empty lists.
        QVERIFY(!whole.linesWithExtraCells.isEmpty());
    }

    void refusesBadInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty file") << QByteArray() << "文件 t.csv 是空的，没有列名行。";
        QTest::newRow("blank lines only") << QByteArray("\r\n\r\n") << "文件 t.csv 是空的，没有列名行。";
        QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF") << "文件 t.csv 是空的，没有列名行。";
        // The length is given explicitly because the data contains NUL bytes.
        QTest::newRow("binary data") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                     << "文件 t.csv 不是 CSV 文本文件（含有二进制数据）。";
        // An unclosed quote is reported on the line where it opened, not at the end of the file.
        QTest::newRow("unbalanced quote") << QByteArray("a,b\n1,2\n3,\"open\n4,5\n") << "文件 t.csv 第 3 行：引号没有配对结束。";
        QTest::newRow("stray quote") << QByteArray("a,b\n1,x\"y\"\n")
                                     << "文件 t.csv 第 2 行：引号用法不对（没有用引号括起的内容里有引号，或引号括起的内容后面紧跟着别的字符）。";
        QTest::newRow("text after a closing quote") << QByteArray("a,b\n1,2\n3,\"x\"y\n")
                                                    << "文件 t.csv 第 3 行：引号用法不对（没有用引号括起的内容里有引号，或引号括起的内容后面紧跟着别的字符）。";
        // Names are compared ignoring case, and both columns are given counting from 1.
        QTest::newRow("duplicate names, letter case ignored") << QByteArray("a,b,A\n1,2,3\n")
                                                               << "文件 t.csv 的列名“A”重复（第 1 列和第 3 列）。";
        // When there is no BOM, bytes that do not decode are reported as not being GBK, with their
        // line.
        QTest::newRow("undecodable bytes") << QByteArray("a,b\n1,2\n\x80\xff,1\n") << "文件 t.csv 第 3 行含有无法识别的字符（不是 GBK 编码的文本）。";
        QTest::newRow("BOM over bad UTF-8") << QByteArray("\xEF\xBB\xBF" "a\n\xff\n") << "文件 t.csv 以 UTF-8 标记开头，却含有无法识别的字符。";
    }
    void refusesBadInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        try {
            CsvReader::parse(bytes, QStringLiteral("t.csv"));
            // Reaching this point means parse accepted input it should have refused.
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), message);
        }
    }
};

QTEST_GUILESS_MAIN(TestCsvReader)
#include "test_csv_reader.moc"
