/*
 * Tests three ExportQuirks helpers. cellText removes an export's ="…" wrapper and a leading
 * apostrophe before phone-like values. splitPostalCode removes a trailing six-digit code in half-
 * or full-width brackets. provinceAndCity takes the first two space-separated words of an address.
 * Input outside each pattern comes back unchanged, or as empty parts.
 */
#include "import/export_quirks.h"

#include <QtTest>

using namespace zorvex;

class TestExportQuirks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cellText_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("expected");
        QTest::newRow("formula text") << "=\"2024010112345678901\"" << "2024010112345678901";
        QTest::newRow("empty formula text") << "=\"\"" << "";
        // A quote inside the wrapper means it is not a plain text wrapper, so the cell stays
        // whole.
        QTest::newRow("formula with a quote inside stays") << "=\"a\"b\"" << "=\"a\"b\"";
        QTest::newRow("formula not closed stays") << "=\"123" << "=\"123";
        QTest::newRow("a real formula stays") << "=SUM(A1)" << "=SUM(A1)";
        // The apostrophe is dropped before values starting with a digit or +. It is kept before
        // text, when it stands alone, and when it appears mid-value.
        QTest::newRow("apostrophe before a mobile") << "'13800138000" << "13800138000";
        QTest::newRow("apostrophe before a phone") << "'0571-88880001" << "0571-88880001";
        QTest::newRow("apostrophe before +86") << "'+86 138 0013 8000" << "+86 138 0013 8000";
        QTest::newRow("apostrophe in text stays") << "'好的'" << "'好的'";
        QTest::newRow("lone apostrophe stays") << "'" << "'";
        QTest::newRow("apostrophe inside stays") << "138'00" << "138'00";
        // Both rules apply in sequence: the wrapper is removed first, then the apostrophe in front
        // of the number.
        QTest::newRow("apostrophe inside a formula") << "=\"'13800138000\"" << "13800138000";
        QTest::newRow("plain text") << "张三" << "张三";
    }
    void cellText()
    {
        QFETCH(QString, cell);
        QFETCH(QString, expected);
        QCOMPARE(ExportQuirks::cellText(cell), expected);
    }

    void nullStaysNull()
    {
        // A null cell must stay null rather than becoming empty, because the reader uses null to
        // mark an unquoted empty cell.
        QVERIFY(ExportQuirks::cellText(QString()).isNull());
    }

    void splitPostalCode_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("code");
        QTest::newRow("half-width brackets") << "浙江省 杭州市 西湖区 文三路478号(310000)" << "浙江省 杭州市 西湖区 文三路478号" << "310000";
        QTest::newRow("full-width brackets") << "上海 上海市 浦东新区 世纪大道1号（200120）" << "上海 上海市 浦东新区 世纪大道1号" << "200120";
        // Spaces around the brackets are trimmed from both the remaining address and the code.
        QTest::newRow("space before the code") << "文三路478号 (310000) " << "文三路478号" << "310000";
        // Only exactly six digits count as a code; five or seven leave the address whole with an
        // empty code.
        QTest::newRow("five digits are no code") << "文三路478号(31000)" << "文三路478号(31000)" << "";
        QTest::newRow("seven digits are no code") << "文三路(3100001)" << "文三路(3100001)" << "";
        QTest::newRow("code not at the end") << "(310000)文三路" << "(310000)文三路" << "";
        // A code with nothing before it is left in place, so the address never ends up empty.
        QTest::newRow("only a code") << "(310000)" << "(310000)" << "";
        QTest::newRow("no code") << "文三路478号" << "文三路478号" << "";
    }
    void splitPostalCode()
    {
        QFETCH(QString, address);
        QFETCH(QString, rest);
        QFETCH(QString, code);
        const ExportQuirks::AddressParts parts = ExportQuirks::splitPostalCode(address);
        QCOMPARE(parts.address, rest);
        QCOMPARE(parts.postalCode, code);
    }

    void provinceAndCity_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("city");
        QTest::newRow("province city rest") << "浙江省 杭州市 西湖区 文三路478号" << "浙江省" << "杭州市";
        QTest::newRow("municipality") << "上海 上海市 浦东新区 世纪大道1号" << "上海" << "上海市";
        QTest::newRow("several spaces") << "  广东省   深圳市  南山区" << "广东省" << "深圳市";
        // Without spaces nothing is split, and two words are not enough, so both parts come back
        // empty.
        QTest::newRow("no spaces") << "浙江省杭州市西湖区文三路478号" << "" << "";
        QTest::newRow("two words only") << "杭州市 文三路" << "" << "";
    }
    void provinceAndCity()
    {
        QFETCH(QString, address);
        QFETCH(QString, province);
        QFETCH(QString, city);
        const ExportQuirks::Region region = ExportQuirks::provinceAndCity(address);
        QCOMPARE(region.province, province);
        QCOMPARE(region.city, city);
    }
};

QTEST_GUILESS_MAIN(TestExportQuirks)
#include "test_export_quirks.moc"
