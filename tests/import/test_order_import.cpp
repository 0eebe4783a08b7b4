/*
 * Runs order imports end to end against an ImportFixture. Each test writes a CSV into the
 * fixture's folder and imports it in one of two ways: read whole through CsvFolder into a
 * CsvTable, or streamed through CsvStream. It then checks the outcome, the rows stored in the
 * order table and the state of the orders dataset. The helpers build an ImportMapping from the
 * order table's field names and the file's header columns. Failures arrive as a thrown Error whose
 * message is compared in full, and every failing case also checks that nothing from the file was
 * kept.
 */
#include "import_fixture.h"

#include "common/date_formats.h"
#include "common/error.h"
#include "common/gbk_text_file.h"
#include "import/csv_folder.h"
#include "import/csv_stream.h"
#include "import/order_import.h"

using namespace zorvex;

class TestOrderImport : public QObject {
    Q_OBJECT
private:
    // Reads the named table from the fixture's CSV folder in one go; the name is given without its
    // .csv ending.
    static CsvTable load(const test::ImportFixture& fixture, const QString& table)
    {
        return CsvFolder(fixture.csvFolder()).load(table);
    }
    // An empty progress callback is passed unless a test supplies one, as the cancel test does to
    // stop the run partway.
    static OrderImport::Outcome importAll(test::ImportFixture& fixture, const CsvTable& table,
                                          const OrderImport::Progress& progress = {})
    {
        const ImportMapping mapping(fixture.data().orders().fieldNames(), table.columns);
        return OrderImport(fixture.data()).run(table, mapping, progress);
    }
    // The file read whole (as the window does) or streamed (as the command line does).
    static OrderImport::Outcome importFile(test::ImportFixture& fixture, const QString& table, bool streamed)
    {
        if (!streamed)
            return importAll(fixture, load(fixture, table));
        // The streamed path opens the file itself, so the path is built here as folder/table.csv.
        // The error messages the tests compare name this same path.
        CsvStream stream(fixture.csvFolder() + u'/' + table + QStringLiteral(".csv"));
        // The mapping is built before any row is read, so CsvStream must have the header columns
        // ready once it is constructed.
        const ImportMapping mapping(fixture.data().orders().fieldNames(), stream.columns());
        return OrderImport(fixture.data()).run(stream, mapping);
    }

private Q_SLOTS:
    void awkwardCellsImportExactly_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<bool>("streamed");
        // Six rows in all: each of the three encodings, once read whole and once streamed.
        for (const bool streamed : {false, true}) {
            const char* how = streamed ? "streamed" : "read whole";
            QTest::addRow("GBK, %s", how) << "GBK" << streamed;
            QTest::addRow("UTF-8, %s", how) << "UTF-8" << streamed;
            QTest::addRow("UTF-8 with BOM, %s", how) << "BOM" << streamed;
        }
    }
    void awkwardCellsImportExactly()
    {
        QFETCH(QString, encoding);
        QFETCH(bool, streamed);
        test::ImportFixture fixture;
        // The cells carry doubled quotes, commas, a quoted CRLF, apostrophes, semicolons and SQL
        // text, all of which must arrive verbatim. Leading zeros in the postal codes and phones
        // must survive too.
        const QString text = QStringLiteral(
            "邮政编码,电话,地址,备注,联系人\r\n"
            "010020,0571-88886666,\"北京市朝阳区 \"\"A\"\"座, 3层\",\" O'Brien'); DROP TABLE 淘宝订单;-- \r\n第二行\",\"O'Brien;\"\"张\"\"\"\r\n"
            "001234,00861380013,'单引号';分号,\"x\"\"y\"\"\",张三\r\n");
        // GBK goes through GbkText::encode. BOM puts the three UTF-8 byte-order-mark bytes in
        // front, so the reader must drop them rather than leave them on the first column name.
        const QByteArray bytes = encoding == u"GBK" ? GbkText::encode(text)
            : encoding == u"BOM"                    ? QByteArray("\xEF\xBB\xBF") + text.toUtf8()
                                                    : text.toUtf8();
        fixture.writeCsv(QStringLiteral("orders.csv"), bytes);

        const OrderImport::Outcome outcome = importFile(fixture, QStringLiteral("orders"), streamed);
        QCOMPARE(outcome.imported, 2);
        // Besides the five imported columns this reads 收, 登记日期, 金额小写 and 服务类型, which the file does
        // not supply, to check the values a new order gets by default.
        const QList<QStringList> stored = fixture.storedValues({"邮政编码", "电话", "地址", "备注", "联系人", "收", "登记日期", "金额小写", "服务类型"});
        QCOMPARE(stored.size(), 2);
        // The first row's 备注 keeps its leading space and its embedded CRLF because the cell was
        // quoted.
        QCOMPARE(stored[0], (QStringList{"010020", "0571-88886666", "北京市朝阳区 \"A\"座, 3层",
                                          " O'Brien'); DROP TABLE 淘宝订单;-- \r\n第二行", "O'Brien;\"张\"", "收", todayShort(),
                                          "0", "√"}));
        // Only the five imported cells are compared for the second row; the defaults are checked
        // on the first row alone.
        QCOMPARE(stored[1].mid(0, 5), (QStringList{"001234", "00861380013", "'单引号';分号", "x\"y\"", "张三"}));
    }

    void mappedValuesGoInBetweenTheRules()
    {
        test::ImportFixture fixture;
        // This file uses LF line endings only. Expected result: 已收 replaces the default for 收,
        // 12.5 is kept, and the imported 空 for 服务类型 ends up as √.
        fixture.writeCsv(QStringLiteral("t.csv"), QStringLiteral("收,服务类型,金额小写\n已收,空,12.5\n").toUtf8());
        importAll(fixture, load(fixture, QStringLiteral("t")));
        // The insert defaults come first, the imported values over them, the save rule last.
        QCOMPARE(fixture.storedValues({"收", "服务类型", "金额小写"}), (QList<QStringList>{{"已收", "√", "12.5"}}));
    }

    void badValueRollsBackEveryRow_data()
    {
        QTest::addColumn<bool>("streamed");
        QTest::newRow("read whole") << false;
        QTest::newRow("streamed") << true;
    }
    void badValueRollsBackEveryRow()
    {
        QFETCH(bool, streamed);
        test::ImportFixture fixture;
        // One row is stored and the dataset reopened first, so the rollback must keep that earlier
        // row and bring the dataset back to it.
        fixture.exec(QStringLiteral("INSERT INTO 淘宝订单 (联系人) VALUES ('before')"));
        fixture.data().openOrderTable(fixture.data().currentTableName());
        QByteArray csv = QStringLiteral("联系人,金额小写\r\n").toUtf8();
        // 1000 data rows, of which only row 500 has an amount that is not a number.
        for (int i = 1; i <= 1000; ++i)
            csv += QStringLiteral("客户%1,%2\r\n").arg(i).arg(i == 500 ? QStringLiteral("12,5元") : QString::number(i)).toUtf8();
        // Row 500 has its amount quoted so the comma stays in the cell.
        csv.replace("12,5元", "\"12,5元\"");
        fixture.writeCsv(QStringLiteral("big.csv"), csv);
        try {
            importFile(fixture, QStringLiteral("big"), streamed);
            QFAIL("no error");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("文件 %1 第 501 行“金额小写”列的值“12,5元”不能导入：字段“金额小写”不能接受值“12,5元”：不是数字。\n"
                                                 "本次导入已全部撤销，订单表没有改变。").arg(fixture.csvFolder() + QStringLiteral("/big.csv")));
        }
        // After the rollback the table holds only the earlier row. The dataset has one record,
        // sits on it, and is back in Browse rather than left inside an insert.
        QCOMPARE(fixture.storedRows(), 1);
        Dataset& orders = fixture.data().orders();
        QCOMPARE(orders.recordCount(), 1);
        QCOMPARE(fixture.data().sxrRecCount(), 1);
        QCOMPARE(orders.recordNumber(), 1);
        QCOMPARE(orders.state(), Dataset::State::Browse);
    }

    // Bad values and a last line cut off midway (a download that stopped) are all listed, up to
    // fifty, and nothing is imported.
    void everyBadRowIsListed_data()
    {
        QTest::addColumn<bool>("streamed");
        QTest::addColumn<int>("badAmounts");
        for (const bool streamed : {false, true}) {
            const char* how = streamed ? "streamed" : "read whole";
            QTest::addRow("two bad amounts, %s", how) << streamed << 2;
            QTest::addRow("sixty bad amounts, %s", how) << streamed << 60;
        }
    }
    void everyBadRowIsListed()
    {
        QFETCH(bool, streamed);
        QFETCH(int, badAmounts);
        test::ImportFixture fixture;
        QByteArray csv = QStringLiteral("联系人,金额小写,地址\r\n").toUtf8();
        QStringList expected;
        const int rows = 1000;
        for (int i = 1; i <= rows; ++i) {
            // Every tenth row, up to `badAmounts` of them, has letters for an amount.
            const bool bad = i % 10 == 0 && i / 10 <= badAmounts;
            if (bad)
                expected.append(QStringLiteral("第 %1 行“金额小写”列的值“%2元”不能导入：字段“金额小写”不能接受值“%2元”：不是数字。").arg(i + 1).arg(i));
            csv += QStringLiteral("客户%1,%2,浙江省杭州市西湖区文三路%1号\r\n").arg(i).arg(bad ? QString::number(i) + u'元' : QString::number(i)).toUtf8();
        }
        csv += QStringLiteral("客户%1,1").arg(rows + 1).toUtf8(); // cut off before its address
        expected.append(QStringLiteral("第 %1 行只有 2 个单元格，少于列名行的 3 列（文件可能没有下载完整）。").arg(rows + 2));
        fixture.writeCsv(QStringLiteral("cut.csv"), csv);

        QStringList lines;
        try {
            importFile(fixture, QStringLiteral("cut"), streamed);
            QFAIL("no error");
        } catch (const Error& e) {
            lines = e.message().split(u'\n');
        }
        // The count is the bad amounts plus the one short row, e.g. 3 for two bad amounts and 61
        // for sixty.
        QCOMPARE(lines.first(), QStringLiteral("文件 %1 有 %2 行不能导入：").arg(fixture.csvFolder() + QStringLiteral("/cut.csv")).arg(badAmounts + 1));
        QCOMPARE(lines.last(), QStringLiteral("本次导入已全部撤销，订单表没有改变。"));
        const QStringList listed = lines.mid(1, lines.size() - 2);
        // With two bad amounts the 3 messages are listed in full. With sixty there are 61, so only
        // the first MaxListedRows appear and one last line counts the rest, e.g. 还有 11 行 when the
        // limit is fifty.
        if (expected.size() <= OrderImport::MaxListedRows) {
            QCOMPARE(listed, expected);
        } else {
            QCOMPARE(listed.mid(0, OrderImport::MaxListedRows), expected.mid(0, OrderImport::MaxListedRows));
            QCOMPARE(listed.mid(OrderImport::MaxListedRows),
                     QStringList{QStringLiteral("还有 %1 行").arg(expected.size() - OrderImport::MaxListedRows)});
        }
        // Errors are gathered over the whole file rather than stopping at the first one, and still
        // nothing is stored.
        QCOMPARE(fixture.storedRows(), 0);
        QCOMPARE(fixture.data().orders().recordCount(), 0);
    }

    void undecodableBytesDeepInAStreamedFileRollBack()
    {
        test::ImportFixture fixture;
        // Far past the first pieces read, so the rows before it are in the table when it shows.
        QByteArray csv = GbkText::encode(QStringLiteral("联系人,地址\r\n"));
        const int badRow = 18000;
        for (int i = 1; i <= 20000; ++i)
            csv += i == badRow ? QByteArray("\x81\x7f,x\r\n") : GbkText::encode(QStringLiteral("客户%1,浙江省杭州市西湖区文三路%1号\r\n").arg(i));
        // Guards the test's premise: if the file fitted in the first pieces, no rows would be
        // inserted before the failure and the rollback would go untested.
        QVERIFY(csv.size() > 2 * CsvStream::PieceSize);
        fixture.writeCsv(QStringLiteral("deep.csv"), csv);
        try {
            importFile(fixture, QStringLiteral("deep"), true);
            QFAIL("no error");
        } catch (const Error& e) {
            // The line number is badRow + 1 = 18001 because of the header line.
            QCOMPARE(e.message(), QStringLiteral("文件 %1 第 %2 行含有无法识别的字符（不是 GBK 编码的文本）。\n"
                                                 "本次导入已全部撤销，订单表没有改变。")
                                      .arg(fixture.csvFolder() + QStringLiteral("/deep.csv"))
                                      .arg(badRow + 1));
        }
        QCOMPARE(fixture.storedRows(), 0);
        QCOMPARE(fixture.data().orders().recordCount(), 0);
    }

    void headerOnlyImportsNothing()
    {
        test::ImportFixture fixture;
        fixture.writeCsv(QStringLiteral("empty.csv"), QStringLiteral("联系人,电话\r\n").toUtf8());
        // A header with no rows imports 0 rows instead of failing.
        QCOMPARE(importAll(fixture, load(fixture, QStringLiteral("empty"))).imported, 0);
        QCOMPARE(fixture.storedRows(), 0);
    }

    void cancelRollsBackAndCountsMatch()
    {
        test::ImportFixture fixture;
        QByteArray csv = QStringLiteral("联系人\n").toUtf8();
        // The file has 3 × ProgressEvery data rows, each a single x.
        for (int i = 0; i < OrderImport::ProgressEvery * 3; ++i)
            csv += "x\n";
        fixture.writeCsv(QStringLiteral("c.csv"), csv);
        int calls = 0;
        const OrderImport::Outcome outcome = importAll(fixture, load(fixture, QStringLiteral("c")), [&](int done, int total) {
            ++calls;
            // Returning true lets the import go on. This returns false once done reaches 2 ×
            // ProgressEvery, so exactly two calls plus a cancelled outcome mean reports come every
            // ProgressEvery rows, with total equal to the full row count from the start.
            return done < OrderImport::ProgressEvery * 2 && total == OrderImport::ProgressEvery * 3;
        });
        QVERIFY(outcome.cancelled);
        QCOMPARE(calls, 2);
        // Rows inserted before the cancel are undone along with the rest.
        QCOMPARE(fixture.storedRows(), 0);
        QCOMPARE(fixture.data().orders().recordCount(), 0);

        // The same file imports whole when left to finish, and the dataset shows every row.
        QCOMPARE(importAll(fixture, load(fixture, QStringLiteral("c"))).imported, OrderImport::ProgressEvery * 3);
        QCOMPARE(fixture.data().orders().recordCount(), OrderImport::ProgressEvery * 3);
        QCOMPARE(fixture.data().sxrRecCount(), OrderImport::ProgressEvery * 3);
    }
};

QTEST_GUILESS_MAIN(TestOrderImport)
#include "test_order_import.moc"
