#include "import_fixture.h"

#include "import/import_command.h"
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
    void listsGuessesAndLeftOutColumns()
    {
        test::ImportFixture fixture;
        // The order table's own field names, the second one unknown, and 35 more past the fields.
        QStringList columns = fixture.data().orders().fieldNames();
        columns[1] = QStringLiteral("收货地址");
        for (int i = columns.size() + 1; i <= 61; ++i)
            columns << QStringLiteral("附加%1").arg(i);
        const QStringList cells(columns.size(), QStringLiteral("1"));
        const QString path = fixture.writeCsv(QStringLiteral("wide.csv"), (columns.join(u',') + u'\n' + cells.join(u',') + u'\n').toUtf8());

        const Result r = run(fixture, {path});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringLiteral("按位置猜测：第2列“收货地址” → 2 地址\n"
                                       "未导入的列：第61列“附加61”\n"
                                       "共完成1条数据导入完成\n"));
        QCOMPARE(fixture.storedValues({"地址", "邮政编码"}), (QList<QStringList>{{"1", "1"}}));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        QTest::newRow("no file") << QStringList{} << 2 << QString();
        QTest::newRow("table without name") << QStringList{"FILE", "--table"} << 2 << QString();
        QTest::newRow("two files") << QStringList{"FILE", "other.csv"} << 2 << QString();
        QTest::newRow("unknown table") << QStringList{"FILE", "--table", "无此表"} << 1
                                       << "zorvex import: 订单表“无此表”不存在。\n";
        QTest::newRow("text in a number field")
            << QStringList{"BAD"} << 1
            << "zorvex import: 第 3 行“金额小写”列的值“abc”不能导入：字段“金额小写”不能接受值“abc”：不是数字。 本次导入已全部撤销，订单表没有改变。\n";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, err);
        test::ImportFixture fixture;
        const QString good = fixture.writeCsv(QStringLiteral("good.csv"), QStringLiteral("联系人\n张三\n").toUtf8());
        const QString bad = fixture.writeCsv(QStringLiteral("bad.csv"), QStringLiteral("联系人,金额小写\n张三,1\n李四,abc\n").toUtf8());
        args.replaceInStrings(QStringLiteral("FILE"), good);
        args.replaceInStrings(QStringLiteral("BAD"), bad);
        const Result r = run(fixture, args);
        QCOMPARE(r.code, code);
        if (code == 2)
            QVERIFY(r.err.startsWith(QStringLiteral("usage: zorvex import")));
        else
            QCOMPARE(r.err, err);
        QCOMPARE(fixture.storedRows(), 0);
    }

    void killedMidwayLeavesTheTableAsBefore()
    {
        test::ImportFixture fixture;
        fixture.exec(QStringLiteral("INSERT INTO 淘宝订单 (联系人) VALUES ('before')"));
        QByteArray csv = QStringLiteral("联系人,地址,邮政编码,电话\r\n").toUtf8();
        csv.reserve(100000 * 64);
        for (int i = 0; i < 100000; ++i)
            csv += QStringLiteral("收件人%1,浙江省杭州市西湖区文三路%1号,310012,0571-%1\r\n").arg(i).toUtf8();
        const QString path = fixture.writeCsv(QStringLiteral("orders.csv"), csv);

        QProcess child;
        child.setReadChannel(QProcess::StandardError);
        child.start(QStringLiteral(ZORVEX_EXE), {"import", path, "--appdir", fixture.appDir().root()});
        QByteArray progress;
        while (!progress.contains(OrderImport::CounterText.arg(OrderImport::ProgressEvery).toUtf8())) {
            QVERIFY2(child.waitForReadyRead(30000), "no progress from the child");
            progress += child.readAllStandardError();
        }
        child.kill();
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(!child.readAllStandardOutput().contains("共完成"));

        QCOMPARE(fixture.storedRows(), 1);
        QCOMPARE(fixture.storedValues({"联系人"}), QList<QStringList>{{"before"}});
    }
};

QTEST_GUILESS_MAIN(TestImportCommand)
#include "test_import_command.moc"
