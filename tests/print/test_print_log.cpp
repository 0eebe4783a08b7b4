/*
 * Covers the two halves of the print log. makePrintLogRow builds a row from the current order
 * using the template's log-field mapping, and PrintLogWriter collects rows and inserts them in
 * batches. The first case opens the order table with one inserted order and checks how each mapped
 * field is turned into text. The second counts rows in 打印记录 during and after the writer's
 * lifetime.
 */
#include "storage_fixture.h"

#include "print/print_log.h"
#include "storage/dataset.h"
#include "storage/order_tables.h"
#include "storage/working_folder.h"
#include "template/template_params.h"

#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

class TestPrintLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowTakesMappedColumnsAsText()
    {
        test::SeededFolder folder;
        folder.exec({"INSERT INTO 淘宝订单 (联系人, 地址, 金额小写) VALUES ('张伟', '北京市朝阳区', 19.5)"});
        Dataset orders("accessTable");
        orders.setConnection(folder.databases().orderDatabase(), folder.databases().orderDialect());
        openOrderTable(orders, WorkingFolder::DefaultOrderTable);

        TemplateParams params;
        using F = TemplateParams::LogField;
        params.setLogField(F::Contact, "联系人");
        params.setLogField(F::Address, "地址");
        // Mapping a field to a column the table lacks gives an empty value, not an error, as the
        // postCode check shows.
        params.setLogField(F::PostCode, "no such column");
        params.setLogField(F::Other, "金额小写");
        const PrintLogRow row = makePrintLogRow(orders, params, "京城快递", QDateTime(QDate(2009, 3, 5), QTime(9, 7, 3)));
        QCOMPARE(row.date, QStringLiteral("2009-03-05"));
        QCOMPARE(row.time, QStringLiteral("09:07:03"));
        QCOMPARE(row.templateName, QStringLiteral("京城快递"));
        QCOMPARE(row.contact, QStringLiteral("张伟"));
        QCOMPARE(row.address, QStringLiteral("北京市朝阳区"));
        // Company is never mapped here, so it stays empty.
        QCOMPARE(row.company, QString());
        QCOMPARE(row.postCode, QString());
        // The numeric 19.5 comes back as its text form.
        QCOMPARE(row.other, QStringLiteral("19.5"));
    }

    void writerFlushesInBatchesAndAtTheEnd()
    {
        test::SeededFolder folder;
        const QSqlDatabase log = folder.databases().printLog();
        const auto count = [&] {
            QSqlQuery q(log);
            q.exec("SELECT count(*) FROM 打印记录");
            q.next();
            return q.value(0).toInt();
        };
        {
            // Batch size 3: seven adds flush after the third and sixth, leaving one row pending.
            PrintLogWriter writer(log, 3);
            for (int i = 0; i < 7; ++i)
                writer.add({"2009-03-05", "09:07:03", QString::number(i), {}, {}, {}, {}, {}});
            QCOMPARE(count(), 6);
            QCOMPARE(writer.pending(), 1);
        } // the destructor writes the last row of a drawn form
        // The destructor flushed the pending row.
        QCOMPARE(count(), 7);
        QSqlQuery q(log);
        q.exec("SELECT 单据名称 FROM 打印记录 ORDER BY rowid");
        // The rows are inserted in the order they were added.
        for (int i = 0; i < 7; ++i) {
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QString::number(i));
        }
    }
};

QTEST_GUILESS_MAIN(TestPrintLog)
#include "test_print_log.moc"
