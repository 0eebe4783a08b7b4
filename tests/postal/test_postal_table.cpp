/*
 * Tests PostalTable lookups against one fixture shared by the whole class, with the shared table
 * imported once in initTestCase. `table()` builds a PostalTable on the own-data connection and its
 * local dialect for each check. `shown()` renders a row as code|province|county, or as an empty
 * string when nothing was found. The tests cover prefix lookups, exact province-and-county
 * lookups, the displayed statement text, and that adding indexes does not change which row comes
 * first.
 */
#include "postal_fixture.h"

#include "postal/postal_table.h"

using namespace zorvex;

// Lookups by code prefix and by province and county on the shared national table: bound
// values, literal LIKE, the first row in the file's order.
class TestPostalTable : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PostalFixture> m_fixture;

    PostalTable table() const
    {
        return PostalTable(m_fixture->data().databases().ownData(), m_fixture->data().databases().localDialect());
    }
    static QString shown(const std::optional<PostalRow>& row)
    {
        // An empty string stands for "no row", which is how the data rows spell an expected miss.
        return row ? row->code + u'|' + row->province + u'|' + row->county : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_fixture = std::make_unique<test::PostalFixture>();
        m_fixture->importShared();
    }

    void prefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("row");
        QTest::newRow("five digits") << "10008" << "100089|北京市|海淀区";
        QTest::newRow("leading zero") << "0" << "050000|河北省|石家庄市";
        QTest::newRow("four digits") << "1000" << "100000|北京市|北京市";
        // The expected row is the first one in file order whose code starts with 2.
        QTest::newRow("file order, not code order") << "2" << "253800|河北省|故城县";
        // 4453011 shows that seven-character codes are matched by prefix like any other.
        QTest::newRow("code of seven digits") << "4453" << "4453011|河南省|凤泉区";
        QTest::newRow("code with text") << "890至" << "890至896|福建省|金门县";
        QTest::newRow("empty prefix is skipped") << "" << "";
        // '%', '_' and the quote are matched as literal characters, so none of these prefixes
        // finds a row.
        QTest::newRow("percent is literal") << "1%" << "";
        QTest::newRow("underscore is literal") << "_" << "";
        QTest::newRow("quote is a character") << "1'" << "";
        QTest::newRow("nothing starts so") << "0000" << "";
    }
    void prefix()
    {
        QFETCH(QString, prefix);
        QFETCH(QString, row);
        QCOMPARE(shown(table().firstWithPrefix(prefix)), row);
    }

    void city_data()
    {
        QTest::addColumn<QString>("province");
        QTest::addColumn<QString>("county");
        QTest::addColumn<QString>("row");
        QTest::newRow("exact pair") << "北京市" << "海淀区" << "100089|北京市|海淀区";
        // Province and county must each match exactly. 北京 alone does not find 北京市.
        QTest::newRow("part of a name is not enough") << "北京" << "海淀区" << "";
        QTest::newRow("quote in a value") << "北京市'" << "海淀区" << "";
        QTest::newRow("港澳台") << "港澳台" << "台北县" << "222|港澳台|台北县";
    }
    void city()
    {
        QFETCH(QString, province);
        QFETCH(QString, county);
        QFETCH(QString, row);
        QCOMPARE(shown(table().firstInCity(province, county)), row);
    }

    void statementsShowTheTraditionalLines()
    {
        // These are display statements: the value is spliced into a quoted literal, split into the
        // lines shown here.
        QCOMPARE(table().prefixStatement("10").lineTexts(), QStringList({"Select * from 邮政编码", "where 邮政编码 like '10%'"}));
        QCOMPARE(table().cityStatement("北京市", "海淀区").lineTexts(),
                 QStringList({"Select * from 邮政编码", "where 省市='北京市'", "and 县市='海淀区'"}));
    }

    void anIndexDoesNotChangeTheFirstRow()
    {
        // The code index and the descending city index could change the order in which rows are
        // read. The first row must stay the same.
        m_fixture->execOwn(QStringLiteral("CREATE INDEX postal_code ON 邮政编码 (邮政编码)"));
        m_fixture->execOwn(QStringLiteral("CREATE INDEX postal_city ON 邮政编码 (省市, 县市 DESC)"));
        QCOMPARE(shown(table().firstWithPrefix("2")), QStringLiteral("253800|河北省|故城县"));
        QCOMPARE(shown(table().firstForAddress("北京市朝阳区建国路")), QStringLiteral("100020|北京市|朝阳区"));
        // Drops the indexes because the fixture is shared with the other tests in this class.
        m_fixture->execOwn(QStringLiteral("DROP INDEX postal_code"));
        m_fixture->execOwn(QStringLiteral("DROP INDEX postal_city"));
    }
};

QTEST_GUILESS_MAIN(TestPostalTable)
#include "test_postal_table.moc"
