#include "postal/postal_fixture.h"

#include "common/prompter.h"
#include "search/drill_down.h"

#include <QElapsedTimer>

using namespace zorvex;

// The postal tree 省市 → 县市 over the shared national postal table, and how long a tree of
// three levels over a large order table takes to build.
class TestDrillPostal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void provincesAndCounties()
    {
        test::PostalFixture fixture;
        fixture.importShared();
        ScriptedPrompter prompter;
        DrillDown drill(fixture.data(), prompter);
        const QStringList list = {"省市", "县市"};
        QVERIFY(drill.saveList(PageKind::Postal, list));
        const auto result = drill.build(PageKind::Postal, list);
        QVERIFY(result);
        QCOMPARE(prompter.messages(), QStringList());
        QStringList provinces;
        int guangdongChildren = 0;
        QString current;
        for (const TreeFile::Node& node : result->nodes) {
            if (node.depth == 0)
                provinces.append(current = node.text);
            else if (current == QStringLiteral("广东省"))
                ++guangdongChildren;
        }
        QCOMPARE(provinces.size(), 32);
        QVERIFY(provinces.contains(QStringLiteral("广东省")));

        // A restart loads the same tree from its file.
        DataModule restarted(fixture.appDir());
        QCOMPARE(DrillDown(restarted, prompter).loadTree(PageKind::Postal), result->nodes);

        QCOMPARE(drill.filter(PageKind::Postal, {"广东省"}), QStringLiteral("当前数据：  广东省"));
        Dataset& postal = fixture.data().postal();
        QCOMPARE(postal.recordCount(), 134);
        QCOMPARE(fixture.data().postRecCount(), 134);
        QCOMPARE(postal.statement().lineTexts(), (QStringList{"Select * from 邮政编码", "where 省市='广东省'"}));
        // Each county node of 广东省 finds its own rows, together all 134.
        int inCounties = 0;
        bool inGuangdong = false;
        for (const TreeFile::Node& node : result->nodes) {
            if (node.depth == 0)
                inGuangdong = node.text == QStringLiteral("广东省");
            else if (inGuangdong) {
                QVERIFY(drill.filter(PageKind::Postal, {"广东省", node.text}));
                QVERIFY(postal.recordCount() > 0);
                inCounties += postal.recordCount();
            }
        }
        QCOMPARE(inCounties, 134);
        QVERIFY(guangdongChildren > 0);
    }

    // ZORVEX_DRILL_BENCH_ROWS=1000000 builds 省市 → 县市 → 地址 over that many orders (31 provinces,
    // 1147 counties, 11470 addresses, each inside one county) and says how long it took.
    void threeLevelsOnManyRows()
    {
        const int rows = qEnvironmentVariableIntValue("ZORVEX_DRILL_BENCH_ROWS");
        if (rows <= 0)
            QSKIP("set ZORVEX_DRILL_BENCH_ROWS to measure");
        test::PostalFixture fixture;
        fixture.execOrders(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO 淘宝订单 (联系人, 省市, 县市, 地址) SELECT '客户' || i, '省' || (i % 31), '县' || (i % 1147), "
            "'地址' || (i % 11470) FROM n").arg(rows));
        fixture.data().reopenOrders();
        ScriptedPrompter prompter;
        DrillDown drill(fixture.data(), prompter);
        QElapsedTimer timer;
        timer.start();
        const auto result = drill.build(PageKind::Orders, {"省市", "县市", "地址"});
        const qint64 ms = timer.elapsed();
        QVERIFY(result);
        qInfo("three levels over %d orders: %lld nodes in %lld ms", rows, qint64(result->nodes.size()), ms);
    }
};

QTEST_GUILESS_MAIN(TestDrillPostal)
#include "test_drill_postal.moc"
