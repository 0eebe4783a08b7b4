#include "storage_fixture.h"

#include "common/date_formats.h"
#include "storage/dataset.h"
#include "storage/number_counter.h"
#include "storage/order_table_rules.h"
#include "storage/order_tables.h"
#include "storage/working_folder.h"

#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

class TestOrderTable : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newRecordGetsDefaultsAndSaveSetsChecks()
    {
        test::SeededFolder folder;
        Dataset orders("accessTable");
        orders.setConnection(folder.databases().orderDatabase(), folder.databases().orderDialect());
        OrderTableRules::attach(orders);
        openOrderTable(orders, WorkingFolder::DefaultOrderTable);
        QCOMPARE(orders.statement().text(), QStringLiteral("select top 1600000 *  from 淘宝订单"));

        orders.append();
        QCOMPARE(orders.value("收").toString(), QStringLiteral("收"));
        QCOMPARE(orders.value("登记日期").toString(), todayShort());
        QVERIFY(QTime::fromString(orders.value("登记时间").toString(), "HH:mm:ss").isValid());
        QCOMPARE(orders.value("金额小写").toInt(), 0);
        QVERIFY(orders.value("服务类型").isNull());
        orders.post();
        QCOMPARE(orders.value("服务类型").toString(), QStringLiteral("√"));

        // Saving an unchanged record still sets the checks.
        QSqlQuery(folder.databases().orderDatabase()).exec("UPDATE 淘宝订单 SET 付费指示 = NULL");
        openOrderTable(orders, WorkingFolder::DefaultOrderTable);
        orders.edit();
        orders.post();
        QCOMPARE(orders.value("付费指示").toString(), QStringLiteral("√"));
    }

    void orderedByIdOnlyForAFieldNamedId_data()
    {
        QTest::addColumn<QString>("create");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QString>("firstName");
        QTest::newRow("field Id") << "CREATE TABLE t (name char(5), Id integer)"
                                  << "select top 1600000 *  from t\r\norder by id" << "a";
        QTest::newRow("only 订单ID") << "CREATE TABLE t (name char(5), 订单ID integer)"
                                   << "select top 1600000 *  from t" << "c";
    }
    void orderedByIdOnlyForAFieldNamedId()
    {
        QFETCH(QString, create);
        QFETCH(QString, expectedText);
        QFETCH(QString, firstName);
        test::SeededFolder folder;
        folder.exec({create, "INSERT INTO t VALUES ('c', 3)", "INSERT INTO t VALUES ('a', 1)", "INSERT INTO t VALUES ('b', 2)"});
        Dataset orders("accessTable");
        orders.setConnection(folder.databases().orderDatabase(), folder.databases().orderDialect());
        openOrderTable(orders, "t");
        QCOMPARE(orders.statement().text(), expectedText);
        QCOMPARE(orders.value("name").toString(), firstName);
    }

    void tableNamesWithQuotesOpen()
    {
        test::SeededFolder folder;
        folder.exec({"CREATE TABLE \"a \"\"b\"\" c\" (x char(5))", "INSERT INTO \"a \"\"b\"\" c\" VALUES ('v')"});
        Dataset orders("accessTable");
        orders.setConnection(folder.databases().orderDatabase(), folder.databases().orderDialect());
        openOrderTable(orders, "a \"b\" c");
        QCOMPARE(orders.value("x").toString(), QStringLiteral("v"));
    }

    void counterIssuesNextNumber_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("issued");
        QTest::newRow("padded to seven digits") << qint64(41) << "0000042";
        QTest::newRow("eight digits stay") << qint64(12345678) << "12345679";
    }
    void counterIssuesNextNumber()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, issued);
        test::SeededFolder folder;
        QSqlQuery(folder.databases().ownData()).exec(QStringLiteral("UPDATE 序号 SET 编号1 = %1").arg(stored));
        NumberCounter counter(folder.databases().ownData());
        QCOMPARE(counter.issueNext(), issued);
        QCOMPARE(counter.current(), stored + 1);
        // A second counter on the same file continues, never repeats.
        NumberCounter other(folder.databases().ownData());
        QCOMPARE(other.issueNext(), NumberCounter::format(stored + 2));
    }
};

QTEST_GUILESS_MAIN(TestOrderTable)
#include "test_order_table.moc"
