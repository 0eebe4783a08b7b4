/*
 * Tests RowShaper, which turns one file row's cells into the values to store for a mapping. Its
 * targets list one stored field each: the paired columns first, then fields filled from the
 * address, which are marked derived. The cases show two wrappers, =\"...\" and a leading
 * apostrophe, being stripped only in number columns. They also show the postal code, province and
 * city being taken from the address when those fields exist but are not paired.
 */
#include "import/column_synonyms.h"
#include "import/row_shaper.h"

#include <QtTest>

using namespace zorvex;

class TestRowShaper : public QObject {
    Q_OBJECT
private:
    const QStringList m_fields{"订单编号", "联系人", "地址", "邮政编码", "省市", "县市", "手机", "备注"};

    // field=value for every target, derived ones marked with *.
    static QStringList shaped(const ImportMapping& mapping, const QStringList& cells)
    {
        // A * before derived targets lets one string list check both the values and which fields
        // were derived.
        const RowShaper shaper(mapping);
        const QStringList values = shaper.values(cells);
        QStringList out;
        for (qsizetype i = 0; i < values.size(); ++i)
            out.append((shaper.targets()[i].derived ? QStringLiteral("*") : QString()) + shaper.targets()[i].field + u'=' + values[i]);
        return out;
    }

private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("boxes"); // empty: the automatic pairing with the built-in synonyms
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QStringList>("expected");
        const QString address = QStringLiteral("浙江省 杭州市 西湖区 文三路478号(310000)");
        // The trailing (310000) is cut from the address and becomes the postal code, and 浙江省 and
        // 杭州市 fill province and city.
        QTest::newRow("the export's quirks undone")
            << QStringList{"订单编号", "收货地址", "联系手机"} << QStringList()
            << QStringList{"=\"2024010112345678901\"", address, "'13800138000"}
            << QStringList{"订单编号=2024010112345678901", "地址=浙江省 杭州市 西湖区 文三路478号", "手机=13800138000",
                           "*邮政编码=310000", "*省市=浙江省", "*县市=杭州市"};
        // With 邮编 paired to 邮政编码, the code is not derived and the address keeps its (310000).
        QTest::newRow("a paired postal code keeps the address whole")
            << QStringList{"收货地址", "邮编"} << QStringList()
            << QStringList{address, "100000"}
            << QStringList{"地址=" + address, "邮政编码=100000", "*省市=浙江省", "*县市=杭州市"};
        // Paired province and city keep their own cells, but the postal code is still derived and
        // cut from the address.
        QTest::newRow("paired province and city are not filled")
            << QStringList{"收货地址", "省市", "县市"} << QStringList()
            << QStringList{address, "江苏省", "南京市"}
            << QStringList{"地址=浙江省 杭州市 西湖区 文三路478号", "省市=江苏省", "县市=南京市", "*邮政编码=310000"};
        // Boxes 8 and 2 are 备注 and 联系人; with no column on 地址, nothing is derived.
        QTest::newRow("an address paired by hand with 备注 stays as it came")
            << QStringList{"收货地址", "收货人姓名"} << QStringList{"8", "2"}
            << QStringList{address, "张三"}
            << QStringList{"备注=" + address, "联系人=张三"};
        // Only 订单编号 loses its wrapper. The address keeps =\"0012\" and, having neither a code nor
        // words, derives empty values.
        QTest::newRow("quirks kept as written outside the number columns")
            << QStringList{"收货地址", "订单编号", "买家留言"} << QStringList()
            << QStringList{"=\"0012\"", "=\"123\"", "'0571"}
            << QStringList{"地址==\"0012\"", "订单编号=123", "备注='0571", "*邮政编码=", "*省市=", "*县市="};
        // 手机 is stripped because of its field, and 物流单号 is stripped because of its own column name
        // even though it is stored in 备注.
        QTest::newRow("number columns known by their field or their own name")
            << QStringList{"手机", "物流单号"} << QStringList{"7", "8"}
            << QStringList{"'13800138000", "=\"7700123\""}
            << QStringList{"手机=13800138000", "备注=7700123"};
        QTest::newRow("an address without code or words fills nothing")
            << QStringList{"收货地址"} << QStringList()
            << QStringList{"文三路478号"}
            << QStringList{"地址=文三路478号", "*邮政编码=", "*省市=", "*县市="};
    }
    void rows()
    {
        QFETCH(QStringList, columns);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, cells);
        QFETCH(QStringList, expected);
        ImportMapping mapping(m_fields, columns, ColumnSynonyms::builtIn());
        for (int row = 0; row < boxes.size(); ++row)
            mapping.setBox(row, boxes[row]);
        QCOMPARE(shaped(mapping, cells), expected);
    }

    void orderNumberTarget()
    {
        // Gives the target index of 订单编号: 1 here, after the target for 收货人姓名. It is -1 when the
        // column is left out or the table has no such field.
        QCOMPARE(RowShaper(ImportMapping(m_fields, {"收货人姓名", "订单编号"}, ColumnSynonyms::builtIn())).orderNumberTarget(), 1);
        ImportMapping unpaired(m_fields, {"收货人姓名", "订单编号"}, ColumnSynonyms::builtIn());
        unpaired.setBox(1, QStringLiteral("0"));
        QCOMPARE(RowShaper(unpaired).orderNumberTarget(), -1);
        QCOMPARE(RowShaper(ImportMapping({"联系人"}, {"收货人姓名", "订单编号"}, ColumnSynonyms::builtIn())).orderNumberTarget(), -1);
    }
};

QTEST_GUILESS_MAIN(TestRowShaper)
#include "test_row_shaper.moc"
