/*
 * Runs the import command end to end against an ImportFixture. run() calls ImportCommand
 * in-process and captures the exit code, standard output and standard error text. The tests then
 * read back what landed in the 淘宝订单 table. Cases cover left-out and guessed columns, a full
 * marketplace export with re-import skipping known order numbers, dry runs, mapping arguments and
 * remembered pairings, and a broken synonym file. They also cover refusals that leave the table
 * empty, and a child process killed mid-import that must leave the table as it was.
 */
#include "import_fixture.h"

#include "marketplace_export.h"

#include "common/gbk_text_file.h"
#include "import/column_synonyms.h"
#include "import/import_command.h"
#include "import/remembered_mappings.h"
#include "import/order_import.h"

#include <QProcess>

using namespace zorvex;

class TestImportCommand : public QObject {
    Q_OBJECT
private:
    struct Result {
        int code;
        QString out;
        QString err;
    };
    // The streams are flushed before returning so the captured strings hold everything written.
    static Result run(const test::ImportFixture& fixture, const QStringList& args)
    {
        Result r{0, {}, {}};
        QTextStream out(&r.out);
        QTextStream err(&r.err);
        r.code = ImportCommand().run(fixture.appDir(), args, out, err);
        out.flush();
        err.flush();
        return r;
    }

private Q_SLOTS:
    void listsLeftOutColumns()
    {
        test::ImportFixture fixture;
        // The order table's own field names, the second one the export's name for 地址, and 35
        // more past the fields.
        QStringList columns = fixture.data().orders().fieldNames();
        columns[1] = QStringLiteral("收货地址");
        // The columns are padded up to 61, and the printed list names only the 61st as not
        // imported.
        for (int i = columns.size() + 1; i <= 61; ++i)
            columns << QStringLiteral("附加%1").arg(i);
        const QStringList cells(columns.size(), QStringLiteral("1"));
        const QString path = fixture.writeCsv(QStringLiteral("wide.csv"), (columns.join(u',') + u'\n' + cells.join(u',') + u'\n').toUtf8());

        const Result r = run(fixture, {path});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("未导入的列：第61列“附加61”\n"
                                       "共完成1条数据导入完成\n"));
        // The address "1" has no bracketed code, so 邮政编码 keeps the value from its own column.
        QCOMPARE(fixture.storedValues({"地址", "邮政编码"}), (QList<QStringList>{{"1", "1"}}));
    }

    void listsGuessesForAFileOfUnknownNames()
    {
        test::ImportFixture fixture;
        const QString path = fixture.writeCsv(QStringLiteral("a.csv"), QStringLiteral("甲,乙\n100000,北京\n").toUtf8());
        const Result r = run(fixture, {path});
        QCOMPARE(r.code, 0);
        // Unrecognised names are paired by position with the table's fields: column 1 goes to
        // field 1 邮政编码 and column 2 to field 2 地址, and each guess is printed.
        QCOMPARE(r.out, QStringLiteral("按位置猜测：第1列“甲” → 1 邮政编码\n"
                                       "按位置猜测：第2列“乙” → 2 地址\n"
                                       "共完成1条数据导入完成\n"));
        QCOMPARE(fixture.storedValues({"邮政编码", "地址"}), (QList<QStringList>{{"100000", "北京"}}));
    }

    void marketplaceExportGoesIntoTheRightFields()
    {
        test::ImportFixture fixture;
        // With an order number column present, the summary also reports skipped orders; tests
        // without the column print no skip count.
        fixture.exec(QStringLiteral("ALTER TABLE 淘宝订单 ADD COLUMN 订单编号 char(30)"));
        const test::MarketplaceExport report(200);
        const QString path = fixture.writeCsv(QStringLiteral("ExportOrderList.csv"), report.bytes());

        const Result first = run(fixture, {path});
        // A stderr line carrying the command's prefix is a warning or error; it is shown when the
        // check fails.
        QVERIFY2(!first.err.contains(QStringLiteral("zorvex import")), qPrintable(first.err));
        QCOMPARE(first.code, 0);
        QCOMPARE(first.out, QStringLiteral("共完成200条数据导入完成，跳过0条已导入的订单\n"));

        const QStringList fields = fixture.data().orders().fieldNames();
        const QList<QStringList> stored = fixture.storedValues(fields);
        QCOMPARE(stored.size(), 200);
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        for (int i = 0; i < 200; ++i) {
            const test::MarketplaceExport::Row& r = report.rows()[i];
            // 收, √ and today's date come from the import itself, not from the file. 金额小写 is
            // compared as a number and 登记时间 only as non-empty; every other field must match
            // exactly, with an empty string standing for nothing stored.
            QHash<QString, QString> expected{
                {"订单编号", r.orderNumber}, {"联系人", r.name}, {"地址", r.address}, {"邮政编码", r.postalCode},
                {"省市", r.province}, {"县市", r.city}, {"电话", r.phone}, {"手机", r.mobile}, {"备注", r.note},
                {"收", "收"}, {"登记日期", today}, {"服务类型", "√"}, {"包装方式", "√"}, {"特别处理", "√"},
                {"保险事项", "√"}, {"付费指示", "√"}};
            for (int f = 0; f < fields.size(); ++f) {
                const QString& field = fields[f];
                const QString& value = stored[i][f];
                const QString where = QStringLiteral("row %1, %2: %3").arg(i).arg(field, value);
                if (field == u"金额小写")
                    QVERIFY2(qFuzzyCompare(value.toDouble(), r.paid.toDouble()), qPrintable(where));
                else if (field == u"登记时间")
                    QVERIFY2(!value.isEmpty(), qPrintable(where));
                else
                    QVERIFY2(value == expected.value(field), qPrintable(where + QStringLiteral(" expected ") + expected.value(field)));
            }
        }

        // The second run reuses the remembered pairing and skips all 200 rows by order number, so
        // the row count stays at 200.
        const Result second = run(fixture, {path});
        QCOMPARE(second.code, 0);
        QCOMPARE(second.out, QStringLiteral("使用上次的对应关系\n共完成0条数据导入完成，跳过200条已导入的订单\n"));
        QCOMPARE(fixture.storedRows(), 200);
        // The look-up index lived only inside each import's transaction.
        QSqlQuery indexes(fixture.data().databases().orderDatabase());
        // No index may be left in the database after either import.
        QVERIFY(indexes.exec(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index'")) && indexes.next());
        QCOMPARE(indexes.value(0).toInt(), 0);
    }

    void ordersAlreadyThereAndRepeatedInTheFileAreSkipped()
    {
        test::ImportFixture fixture;
        fixture.exec(QStringLiteral("ALTER TABLE 淘宝订单 ADD COLUMN 订单编号 char(30)"));
        fixture.exec(QStringLiteral("INSERT INTO 淘宝订单 (订单编号, 联系人) VALUES ('A1', 'before')"));
        // ="A1" unwraps to A1, which is already stored, so it is skipped. A2 is stored, and the
        // later "=""A2""" unwraps to A2 again and is skipped. Both rows with an empty order number
        // are stored, so blanks never count as duplicates: 3 stored, 2 skipped.
        const QString path = fixture.writeCsv(QStringLiteral("a.csv"),
            QStringLiteral("订单编号,收货人姓名\n=\"A1\",甲\nA2,乙\n\"=\"\"A2\"\"\",丙\n,丁\n,戊\n").toUtf8());
        const Result r = run(fixture, {path});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("共完成3条数据导入完成，跳过2条已导入的订单\n"));
        QCOMPARE(fixture.storedValues({"订单编号", "联系人"}),
                 (QList<QStringList>{{"A1", "before"}, {"A2", "乙"}, {"", "丁"}, {"", "戊"}}));
    }

    void dryRunPrintsPairingAndFirstRowsAndWritesNothing()
    {
        test::ImportFixture fixture;
        const QString path = fixture.writeCsv(QStringLiteral("a.csv"), test::MarketplaceExport(4).bytes());
        const Result r = run(fixture, {path, "--dry-run"});
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split(u'\n');
        QCOMPARE(lines[0], QStringLiteral("对应关系："));
        // The fixture table has no 订单编号 column in this test, so column 1 is shown as not imported.
        QCOMPARE(lines[1], QStringLiteral("第1列“订单编号” → 不导入"));
        QVERIFY(lines.contains(QStringLiteral("第10列“收货人姓名” → 联系人（同义列名）")));
        QVERIFY(lines.contains(QStringLiteral("第21列“订单备注” → 不导入")));
        QVERIFY(lines.contains(QStringLiteral("收货地址（括号里的邮编） → 邮政编码（从地址取出）")));
        // The export has four rows, but the preview stops after three.
        QCOMPARE(r.out.count(QStringLiteral("将存为：")), 3);
        QVERIFY(lines.contains(QStringLiteral("第2行将存为：")));
        // The note's line break is shown as \n, so each previewed field stays on one line.
        QVERIFY(lines.contains(QStringLiteral("  备注 = 请用顺丰\\n周末送货, 谢谢0")));
        QVERIFY(lines.contains(QStringLiteral("  手机 = 13800000000")));
        QVERIFY(!r.out.contains(QStringLiteral("共完成")));
        QCOMPARE(fixture.storedRows(), 0);
        // A dry run also leaves no remembered pairing behind.
        QVERIFY(!fixture.appDir().fileExists(RememberedMappings::FileName));
    }

    void mappingArguments()
    {
        test::ImportFixture fixture;
        const QString csv = fixture.writeCsv(QStringLiteral("a.csv"), QStringLiteral("收件人,收货地址\n张三,北京\n").toUtf8());
        // Asking for the remembered pairing before one exists fails with exit code 1.
        Result r = run(fixture, {csv, "--mapping", "remembered"});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, QStringLiteral("zorvex import: 这个表头没有可用的上次的对应关系。\n"));

        // The mapping file is GBK and sends 收货地址 to 备注, overriding the synonym that would give 地址.
        const QString map = fixture.writeCsv(QStringLiteral("map.txt"), GbkText::encode(QStringLiteral("收件人=联系人\r\n收货地址=备注\r\n")));
        r = run(fixture, {csv, "--mapping", map});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(fixture.storedValues({"联系人", "备注", "地址"}), (QList<QStringList>{{"张三", "北京", ""}}));

        // The file's pairing is remembered; "auto" sets it aside.
        r = run(fixture, {csv, "--mapping", "remembered"});
        QCOMPARE(r.code, 0);
        // With auto, 收货地址 goes to 地址 and 收件人 is left unmatched, as the third stored row shows.
        r = run(fixture, {csv, "--mapping=auto"});
        QCOMPARE(r.code, 0);
        QCOMPARE(fixture.storedValues({"联系人", "备注", "地址"}),
                 (QList<QStringList>{{"张三", "北京", ""}, {"张三", "北京", ""}, {"", "", "北京"}}));

        const QString wrong = fixture.writeCsv(QStringLiteral("wrong.txt"), QStringLiteral("收件人=旧字段\n").toUtf8());
        // A mapping naming a field the table lacks fails with code 1, quotes that field, and
        // stores nothing, so the count stays at 3.
        r = run(fixture, {csv, "--mapping", wrong});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("“旧字段”")));
        QCOMPARE(fixture.storedRows(), 3);
    }

    void badSynonymFileGivesBuiltInRulesAndOneMessage()
    {
        test::ImportFixture fixture;
        QFile bad(fixture.appDir().path(ColumnSynonyms::FileName));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // These bytes decode as neither encoding, so the synonym file is rejected.
        bad.write("\xff\xff=\xff\r\n");
        bad.close();
        const QString csv = fixture.writeCsv(QStringLiteral("a.csv"), QStringLiteral("收货人姓名,x\n张三,1\n").toUtf8());
        const Result r = run(fixture, {csv});
        QCOMPARE(r.code, 0);
        // Exactly one warning is printed, and the import still succeeds using the built-in 收货人姓名
        // rule.
        QCOMPARE(r.err.count(QStringLiteral("zorvex import: ")), 1);
        QVERIFY(r.err.startsWith(QStringLiteral("zorvex import: 列名对应文件不能使用")));
        QCOMPARE(fixture.storedValues({"联系人"}), QList<QStringList>{{"张三"}});
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        // Argument errors exit with 2; a missing table or bad data exits with 1.
        QTest::newRow("no file") << QStringList{} << 2 << "zorvex import: 缺少参数 FILE.csv\n";
        QTest::newRow("table without name") << QStringList{"FILE", "--table"} << 2 << "zorvex import: 选项 --table 缺少值\n";
        QTest::newRow("two files") << QStringList{"FILE", "other.csv"} << 2 << "zorvex import: 多余的参数 other.csv\n";
        QTest::newRow("unknown table") << QStringList{"FILE", "--table", "无此表"} << 1
                                       << "zorvex import: 订单表“无此表”不存在。\n";
        // The bad value is on the file's third line; the good second row is rolled back with it,
        // which the zero stored rows confirm.
        QTest::newRow("text in a number field")
            << QStringList{"BAD"} << 1
            << "zorvex import: 文件 BAD 第 3 行“金额小写”列的值“abc”不能导入：字段“金额小写”不能接受值“abc”：不是数字。 本次导入已全部撤销，订单表没有改变。\n";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        test::ImportFixture fixture;
        const QString good = fixture.writeCsv(QStringLiteral("good.csv"), QStringLiteral("联系人\n张三\n").toUtf8());
        const QString bad = fixture.writeCsv(QStringLiteral("bad.csv"), QStringLiteral("联系人,金额小写\n张三,1\n李四,abc\n").toUtf8());
        // FILE and BAD stand for paths that only exist once the fixture has written the files.
        args.replaceInStrings(QStringLiteral("FILE"), good);
        args.replaceInStrings(QStringLiteral("BAD"), bad);
        err.replace(QStringLiteral("BAD"), bad);
        const Result r = run(fixture, args);
        QCOMPARE(r.code, code);
        QCOMPARE(r.err, err);
        QCOMPARE(fixture.storedRows(), 0);
    }

    void killedMidwayLeavesTheTableAsBefore()
    {
        test::ImportFixture fixture;
        fixture.exec(QStringLiteral("INSERT INTO 淘宝订单 (联系人) VALUES ('before')"));
        QByteArray csv = QStringLiteral("联系人,地址,邮政编码,电话\r\n").toUtf8();
        // With 100000 rows, the import is still running when the child is killed.
        csv.reserve(100000 * 64);
        for (int i = 0; i < 100000; ++i)
            csv += QStringLiteral("收件人%1,浙江省杭州市西湖区文三路%1号,310012,0571-%1\r\n").arg(i).toUtf8();
        const QString path = fixture.writeCsv(QStringLiteral("orders.csv"), csv);

        QProcess child;
        child.setReadChannel(QProcess::StandardError);
        // The import runs in a separate process so it can be killed while its transaction is open.
        child.start(QStringLiteral(ZORVEX_EXE), {"import", path, "--appdir", fixture.appDir().root()});
        QByteArray progress;
        // Waits until stderr shows the counter for ProgressEvery rows, which shows rows are
        // already being written when the kill comes.
        while (!progress.contains(OrderImport::CounterText.arg(OrderImport::ProgressEvery).toUtf8())) {
            QVERIFY2(child.waitForReadyRead(30000), "no progress from the child");
            progress += child.readAllStandardError();
        }
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        // A killed process ends with CrashExit and never prints the completion line.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(!child.readAllStandardOutput().contains("共完成"));

        // Only the row inserted before the import remains, so none of the killed import's rows
        // persisted.
        QCOMPARE(fixture.storedRows(), 1);
        QCOMPARE(fixture.storedValues({"联系人"}), QList<QStringList>{{"before"}});
    }
};

QTEST_GUILESS_MAIN(TestImportCommand)
#include "test_import_command.moc"
