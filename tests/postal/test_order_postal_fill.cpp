/*
 * Each test builds its own fixture, imports the shared postal table, inserts its orders with a
 * prepared INSERT and reopens the order table. It then runs one OrderPostalFill command and
 * compares the stored rows, with NULL shown as empty. The cases cover cities from codes by longest
 * prefix, codes from exact cities, and codes from addresses, which only runs when autoLookup is
 * on. They also cover the progress callback, whose false return cancels, and a save failure that
 * throws Error and leaves every order unchanged.
 */
#include "postal_fixture.h"

#include "common/error.h"
#include "postal/order_postal_fill.h"

using namespace zorvex;

// The postal commands over the orders, on the shared national table: one transaction, the
// last record written too, cancel and failure leaving the orders as they were.
class TestOrderPostalFill : public QObject {
    Q_OBJECT

    static const inline QString PostField = QStringLiteral("邮政编码");

    // One order per entry of `rows`, each "code|地址|省市|县市" (empty parts stored as NULL).
    static void addOrders(test::PostalFixture& f, const QStringList& rows)
    {
        // Parts are bound in column order, so each row needs exactly four parts.
        for (const QString& row : rows) {
            const QStringList parts = row.split(u'|');
            QSqlQuery q(f.data().databases().orderDatabase());
            q.prepare(QStringLiteral("INSERT INTO 淘宝订单 (邮政编码, 地址, 省市, 县市) VALUES (?, ?, ?, ?)"));
            for (const QString& part : parts)
                q.addBindValue(part.isEmpty() ? QVariant() : QVariant(part));
            QVERIFY(q.exec());
        }
        // Reopened so the dataset sees the rows inserted behind it.
        f.data().openOrderTable(QStringLiteral("淘宝订单"));
    }
    static QStringList stored(test::PostalFixture& f)
    {
        // ifnull maps NULL to '', so expected rows write a missing value as an empty part.
        return f.orderRows(QStringLiteral("ifnull(邮政编码,''), ifnull(地址,''), ifnull(省市,''), ifnull(县市,'')"));
    }

private Q_SLOTS:
    void citiesFromCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("city"); // 省市|县市 afterwards
        QTest::newRow("100080 keeps the values of 1000") << "100080" << "北京市|北京市";
        QTest::newRow("longest prefix wins over the first digit") << "200011" << "上海市|上海市";
        QTest::newRow("seven-digit code") << "4453011" << "河南省|凤泉区";
        QTest::newRow("leading zero") << "050000" << "河北省|石家庄市";
        QTest::newRow("one character") << "9" << "江苏省|铜山县";
        // The % is matched as a plain character, so only the prefix 1 finds a row, giving 北京市.
        QTest::newRow("a longer prefix finding nothing keeps the shorter") << "1%" << "北京市|北京市";
        QTest::newRow("no code: untouched") << "" << "旧|旧";
        QTest::newRow("nothing found: untouched") << "x" << "旧|旧";
    }
    void citiesFromCodes()
    {
        QFETCH(QString, code);
        QFETCH(QString, city);
        test::PostalFixture f;
        f.importShared();
        // The order under test is last: the last record is written too.
        addOrders(f, {"1|a|旧|旧", code + "|b|旧|旧"});
        AddressLookupSettings settings;
        OrderPostalFill fill(f.data(), settings);
        QStringList shown;
        // Returning true continues. For two records the callback runs once, with 2 done.
        const OrderPostalFill::Outcome outcome = fill.fillCitiesFromCodes(PostField, [&](int done, int) {
            shown.append(OrderPostalFill::progressText(done));
            return true;
        });
        // processed counts every record read, including ones left untouched.
        QCOMPARE(outcome.processed, 2);
        QCOMPARE(stored(f).last(), code + "|b|" + city);
        QCOMPARE(stored(f).first(), QStringLiteral("1|a|北京市|北京市"));
        QCOMPARE(shown, QStringList({"完成处理:  2 条记录"}));
        // The dataset shows what was written.
        f.data().orders().last();
        // The dataset shows the new 省市 without being reopened.
        QCOMPARE(f.data().orders().value("省市").toString(), city.section(u'|', 0, 0));
    }

    void unknownPostFieldChangesNothing()
    {
        test::PostalFixture f;
        f.importShared();
        addOrders(f, {"100080|a|旧|旧"});
        AddressLookupSettings settings;
        OrderPostalFill fill(f.data(), settings);
        // An unknown field and an empty name are refused with the same message.
        for (const QString& field : {QStringLiteral("收件邮编"), QString()}) {
            try {
                fill.fillCitiesFromCodes(field);
                QFAIL("a missing postal field was accepted");
            } catch (const Error& e) {
                QCOMPARE(e.message(), QStringLiteral("收信人数据邮政编码未知！"));
            }
        }
        // The refused calls wrote nothing.
        QCOMPARE(stored(f), QStringList({"100080|a|旧|旧"}));
    }

    void codesFromCities()
    {
        test::PostalFixture f;
        f.importShared();
        // a has no code and gets one; b keeps its 123456; c says 北京, not 北京市, and finds nothing; d
        // gets the three-digit 222. So changed is 2.
        addOrders(f, {"|a|北京市|海淀区", "123456|b|北京市|海淀区", "|c|北京|海淀区", "|d|港澳台|台北县"});
        AddressLookupSettings settings;
        OrderPostalFill fill(f.data(), settings);
        const OrderPostalFill::Outcome outcome = fill.fillCodesFromCities(PostField);
        QCOMPARE(outcome.changed, 2);
        QCOMPARE(stored(f), QStringList({"100089|a|北京市|海淀区", "123456|b|北京市|海淀区", "|c|北京|海淀区",
                                         "222|d|港澳台|台北县"}));
        // The postal page shows the last lookup.
        QCOMPARE(f.data().postal().statement().lineTexts(),
                 QStringList({"Select * from 邮政编码", "where 省市='港澳台'", "and 县市='台北县'"}));
        QCOMPARE(f.data().postal().recordCount(), 1);
    }

    void codesFromCitiesNeedsBothFields()
    {
        test::PostalFixture f;
        // The table has 邮政编码 and 地址 but neither 省市 nor 县市, so the error comes before any lookup.
        f.execOrders(QStringLiteral("CREATE TABLE 简表 (邮政编码 char(6), 地址 char(60))"));
        f.data().openOrderTable(QStringLiteral("简表"));
        AddressLookupSettings settings;
        try {
            OrderPostalFill(f.data(), settings).fillCodesFromCities(PostField);
            QFAIL("a table without 省市 was accepted");
        } catch (const Error& e) {
            QCOMPARE(e.message(), QStringLiteral("当前收信人数据库无省市或县市字段！"));
        }
    }

    void codesFromAddresses()
    {
        test::PostalFixture f;
        f.importShared();
        const QStringList before = {"|北京市朝阳区建国路||", "|台北市||", "|abc||", "654321|上海浦东新区||",
                                    "|O'Brien路1号||", "|上海浦东新区||"};
        addOrders(f, before);
        // The address field is 地址, with autoLookup off, so the first run changes nothing.
        AddressLookupSettings settings{QStringLiteral("地址"), false};
        OrderPostalFill fill(f.data(), settings);
        QCOMPARE(fill.fillCodesFromAddresses(PostField).changed, 0);
        QCOMPARE(stored(f), before);

        settings.autoLookup = true;
        // Three orders change: 北京市朝阳区建国路 gets 100020, 台北市 gets 222 and the code-less 上海浦东新区 gets
        // 200120. abc and O'Brien路1号 find nothing, and 654321 keeps its code.
        QCOMPARE(fill.fillCodesFromAddresses(PostField).changed, 3);
        QCOMPARE(stored(f), QStringList({"100020|北京市朝阳区建国路||", "222|台北市||", "|abc||", "654321|上海浦东新区||",
                                         "|O'Brien路1号||", "200120|上海浦东新区||"}));
    }

    void aCodeTooLongForTheFieldRollsEverythingBack()
    {
        test::PostalFixture f;
        f.importShared();
        const QStringList before = {"|北京市朝阳区建国路||", "|福建省金门县||", "|上海浦东新区||"};
        addOrders(f, before);
        AddressLookupSettings settings{QStringLiteral("地址"), true};
        try {
            // The second order's address finds the seven-character 890至896, which is too long to
            // save.
            OrderPostalFill(f.data(), settings).fillCodesFromAddresses(PostField);
            QFAIL("a code longer than the field was stored");
        } catch (const Error& e) {
            // The message names the failing record (the second) and ends by saying the whole run
            // was undone.
            QVERIFY2(e.message().startsWith(QStringLiteral("第 2 条记录不能保存：")), qPrintable(e.message()));
            QVERIFY(e.message().endsWith(QStringLiteral("本次处理已全部撤销，订单表没有改变。")));
        }
        QCOMPARE(stored(f), before);
        QVERIFY(f.data().orders().isOpen());
        // The dataset stays open, and its current record's code is still empty.
        QCOMPARE(f.data().orders().value(PostField).toString(), QString());
    }

    void cancelLeavesTheOrdersAndCursorAsBefore()
    {
        test::PostalFixture f;
        f.importShared();
        QStringList before;
        // 250 orders with code 100080 and no cities.
        for (int i = 0; i < 250; ++i)
            before.append(QStringLiteral("100080|%1||").arg(i));
        addOrders(f, before);
        f.data().orders().moveToRow(7);
        AddressLookupSettings settings;
        OrderPostalFill fill(f.data(), settings);
        QList<int> seen;
        const OrderPostalFill::Outcome outcome = fill.fillCitiesFromCodes(PostField, [&](int done, int total) {
            seen.append(done);
            // Called at every 100 records, so done is 100 and then 200. Returning false at 200 of
            // 250 cancels.
            return !(done == 200 && total == 250);
        });
        QVERIFY(outcome.cancelled);
        QCOMPARE(outcome.changed, 0);
        QCOMPARE(seen, QList<int>({100, 200}));
        QCOMPARE(stored(f), before);
        // moveToRow(7) is zero-based and recordNumber one-based. The cursor is back on record 8.
        QCOMPARE(f.data().orders().recordNumber(), 8);

        // Without a callback the run writes all 250 and still leaves the cursor on record 8.
        QCOMPARE(fill.fillCitiesFromCodes(PostField).changed, 250);
        QCOMPARE(stored(f).last(), QStringLiteral("100080|249|北京市|北京市"));
        QCOMPARE(f.data().orders().recordNumber(), 8);
        // Run again, every order already holds its values: nothing is written.
        const OrderPostalFill::Outcome again = fill.fillCitiesFromCodes(PostField);
        QCOMPARE(again.processed, 250);
        QCOMPARE(again.changed, 0);
    }

    void typedPrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("row");
        // The prefix fills the city of the current order, which has no code of its own.
        QTest::newRow("five digits") << "10008" << "|a|北京市|海淀区";
        QTest::newRow("emptied box is skipped") << "" << "|a|旧|旧";
        QTest::newRow("nothing found") << "999999x" << "|a|旧|旧";
    }
    void typedPrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, row);
        test::PostalFixture f;
        f.importShared();
        addOrders(f, {"|a|旧|旧"});
        AddressLookupSettings settings;
        // The typed prefix is used instead of any code stored on the order.
        OrderPostalFill(f.data(), settings).fillCityFromCode(prefix);
        QCOMPARE(stored(f), QStringList({row}));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestOrderPostalFill)
#include "test_order_postal_fill.moc"
