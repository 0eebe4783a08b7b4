/*
 * Checks that addressKeys takes a province key and a county key from GBK byte ranges of an
 * address, and that firstForAddress then finds the expected code on the shared table imported once
 * for all rows. The data rows trace the length thresholds. For example, 北京市朝阳区 is 12 bytes (six
 * characters of two bytes), more than 11, so 朝阳 is kept, while 北京市朝阳 is 10 bytes and gives no
 * county key. A range that would split a two-byte character drops the half.
 */
#include "postal_fixture.h"

#include "postal/address_keys.h"
#include "postal/postal_table.h"

using namespace zorvex;

// Addresses against their keys P and C (GBK byte positions) and the code they find on the
// shared national table.
class TestAddressLookup : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PostalFixture> m_fixture;

    PostalTable table() const
    {
        // Built fresh for each call over own data, with the local dialect.
        return PostalTable(m_fixture->data().databases().ownData(), m_fixture->data().databases().localDialect());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<test::PostalFixture>();
        // Imported once, since every test here only reads the table.
        m_fixture->importShared();
    }

    void keysAndCode_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("county");
        QTest::addColumn<QString>("code"); // empty: no row found
        QTest::newRow("two characters after 省") << "广东省广州市天河区" << "广东" << "广州" << "510000";
        QTest::newRow("市 third character") << "北京市朝阳区建国路" << "北京" << "朝阳" << "100020";
        QTest::newRow("third and fourth characters") << "上海浦东新区" << "上海" << "浦东" << "200120";
        QTest::newRow("黑龙江 without 省") << "黑龙江哈尔滨市道里区" << "黑龙江" << "哈尔" << "150000";
        // Eight bytes is one character too short for the 黑龙江 rule, so the general third-and-fourth
        // character rule applies.
        QTest::newRow("黑龙江 of 8 bytes keeps the third and fourth characters") << "黑龙江哈" << "黑龙江" << "江哈" << "150000";
        QTest::newRow("黑龙江省 keeps the 省 rule") << "黑龙江省哈尔滨市" << "黑龙江" << "哈尔" << "150000";
        QTest::newRow("nothing after the two characters") << "广东省广州" << "广东" << "" << "510000";
        QTest::newRow("省: one character more is enough") << "广东省广州市" << "广东" << "广州" << "510000";
        QTest::newRow("市 third: 12 bytes are more than 11") << "北京市朝阳区" << "北京" << "朝阳" << "100020";
        QTest::newRow("市 third: 10 bytes are not") << "北京市朝阳" << "北京" << "" << "100000";
        QTest::newRow("8 bytes are more than 7") << "上海浦东" << "上海" << "浦东" << "200120";
        QTest::newRow("6 bytes are not") << "上海浦" << "上海" << "" << "200000";
        QTest::newRow("six bytes: third query finds 县市") << "广州市" << "广州" << "" << "510000";
        QTest::newRow("three-digit code") << "台北市" << "台北" << "" << "222";
        QTest::newRow("code of seven characters") << "福建省金门县" << "福建" << "金门" << "890至896";
        // ASCII takes one byte per character. Bytes 1–4 are O'Br; bytes 5–8 end inside 路, so only
        // ien is kept.
        QTest::newRow("range ending inside 路 drops the half") << "O'Brien路1号" << "O'Br" << "ien" << "";
        // Bytes 1–4 are a, 北 and the first half of 京; bytes 5–8 are the second half of 京, 市 and
        // the first half of 海. Both halves are dropped.
        QTest::newRow("range starting inside 京 drops the half") << "a北京市海淀区" << "a北" << "市" << "";
        QTest::newRow("ASCII only, short") << "abc" << "abc" << "" << "";
        // % and _ reach the key unchanged, and the lookup still finds 200000.
        QTest::newRow("wildcards are plain characters") << "上海%_区" << "上海" << "%_区" << "200000";
        QTest::newRow("quote is a plain character") << "上海'区x" << "上海" << "'区x" << "200000";
    }
    void keysAndCode()
    {
        QFETCH(QString, address);
        QFETCH(QString, province);
        QFETCH(QString, county);
        QFETCH(QString, code);
        const AddressKeys keys = addressKeys(address);
        QCOMPARE(keys.province, province);
        QCOMPARE(keys.county, county);
        const std::optional<PostalRow> row = table().firstForAddress(address);
        // An empty expected code means firstForAddress returned no row.
        QCOMPARE(row ? row->code : QString(), code);
    }

    void firstQueryTextsAreShownAsTyped()
    {
        const QList<Statement> statements = table().addressStatements(QStringLiteral("广东省广州市天河区"));
        // The statements are, in order: both keys, province only, and the province key against 县市.
        QCOMPARE(statements.size(), 3);
        QCOMPARE(statements[0].lineTexts(), QStringList({"Select * from 邮政编码", "where 省市 like '%广东%'",
                                                          "and 县市 like '%广州%'"}));
        QCOMPARE(statements[1].lineTexts(), QStringList({"Select * from 邮政编码", "where 省市 like '%广东%'"}));
        QCOMPARE(statements[2].lineTexts(), QStringList({"Select * from 邮政编码", "where 县市 like '%广东%'"}));
    }
};

QTEST_GUILESS_MAIN(TestAddressLookup)
#include "test_address_lookup.moc"
