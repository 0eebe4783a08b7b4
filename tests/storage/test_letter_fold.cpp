/*
 * Checks that one folding rule for letters gives the same answer in C++, in each engine's SQL
 * expression and in real searches. initTestCase builds one table of fixed addresses for the whole
 * run. The data-driven slots then test four things: LetterFold::fold against expected pairs,
 * LetterFold::reaches against listed verdicts, the engine's SQL expression against fold over a
 * wide character range, and a search-bar statement against both a fixed row list and
 * fold-then-contains applied to the same addresses. The main function runs the class once per
 * engine.
 */
#include "engine_database.h"

#include "search/search_statement.h"
#include "storage/dataset.h"
#include "storage/letter_fold.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

namespace {

const QString Table = QStringLiteral("网店订单");

// These are the rows inserted into Table. They pair full-width with ASCII, upper with lower case
// and accented capitals with small letters, so each search row in the data expects a whole group
// back.
const QStringList Addresses = {
    QStringLiteral("ＡＢＣ地址"), QStringLiteral("abc路"), QStringLiteral("Abc街"), QStringLiteral("ａｂｃ"),
    QStringLiteral("ÉCOLE"), QStringLiteral("école"), QStringLiteral("１２３号"), QStringLiteral("123号"),
    QStringLiteral("XYZ"), QStringLiteral("５０％"), QStringLiteral("50%"), QStringLiteral("甲　乙"),
};

// Every character the rule changes, and some it leaves alone.
QString everyFoldedCharacter()
{
    QString text;
    // The first loop adds 0x20 through 0xFF, which is 224 characters of ASCII and Latin-1. The
    // second adds the full-width block U+FF01 to U+FF5E, which is 94 characters.
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        text += QChar(c);
    for (char16_t c = 0xFF01; c <= 0xFF5E; ++c)
        text += QChar(c);
    // These sit at the block's edges or outside it: U+3000, ideographs, the ends of letters and
    // digits, the characters next to the letter runs, the full-width yen above U+FF5E, and Omega.
    text += QStringLiteral("\u3000北京ＡＺａｚ０９｀｛～￥Ω");
    return text;
}

} // namespace

// Letters are compared alike on both engines: case and full width fold as a user expects, so
// the same search finds the same rows on SQLite and on the server.
class TestLetterFold : public QObject {
    Q_OBJECT
public:
    explicit TestLetterFold(test::Engine engine) : m_engine(engine) {}

private:
    test::Engine m_engine;
    // Created once in initTestCase and held by every test in this engine's run.
    std::unique_ptr<test::EngineDatabase> m_database;

private Q_SLOTS:
    void initTestCase()
    {
        ZORVEX_SKIP_UNLESS_ENGINE(m_engine);
        m_database = std::make_unique<test::EngineDatabase>(m_engine);
        // Only 地址 receives data. 金额小写 stays NULL and exists so the search field list has a second
        // column.
        m_database->exec({m_database->dialect().createTableSql(Table, {"(", "地址 char(60),", "金额小写 number", ")"})});
        QSqlQuery insert(m_database->db());
        QVERIFY(insert.prepare(QStringLiteral("INSERT INTO %1 (地址) VALUES (?)").arg(m_database->dialect().quoteIdentifier(Table))));
        for (const QString& address : Addresses) {
            insert.addBindValue(address);
            QVERIFY(insert.exec());
        }
    }
    void cleanupTestCase()
    {
        m_database.reset();
    }

    void foldTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("full-width capitals") << "ＡＢＣ地址" << "abc地址";
        QTest::newRow("full-width small") << "ａｂｃ" << "abc";
        QTest::newRow("ASCII capitals") << "Abc" << "abc";
        QTest::newRow("full-width digits") << "１２３号" << "123号";
        QTest::newRow("full-width percent") << "５０％" << "50%";
        QTest::newRow("Latin-1 capitals") << "ÉCOLE × Ü" << "école × ü";
        QTest::newRow("ideographic space") << "甲　乙" << "甲 乙";
        QTest::newRow("Chinese unchanged") << "北京市朝阳区" << "北京市朝阳区";
    }
    void foldTable()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(LetterFold::fold(text), folded);
    }

    // The engine folds a column exactly as the program folds a pattern.
    void onlyTextFoldingCanChangeIsFolded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("Chinese") << "鼓楼区" << false;
        QTest::newRow("full-width letter") << "鼓楼Ａ" << true;
        QTest::newRow("digit") << "8号" << true;
        QTest::newRow("ideographic space") << "甲　乙" << true;
        QTest::newRow("accented") << "é" << true;
        // The data shows that reaches is not the same as fold changing the text: an ASCII digit
        // counts as reaching, while full-width yen, which lies outside U+FF01–U+FF5E, does not.
        QTest::newRow("full-width yen") << "￥" << false;
    }
    void onlyTextFoldingCanChangeIsFolded()
    {
        QFETCH(QString, text);
        QFETCH(bool, reaches);
        QCOMPARE(LetterFold::reaches(text), reaches);
    }

    void engineFoldsAsTheProgram()
    {
        const QString text = everyFoldedCharacter();
        // On the server the placeholder is cast to text, which gives the bound parameter a type
        // inside the folding expression.
        const QString expression = m_engine == test::Engine::Sqlite ? LetterFold::sqliteExpression(QStringLiteral("?"))
                                                                    : LetterFold::postgresExpression(QStringLiteral("CAST(? AS text)"));
        QSqlQuery query(m_database->db());
        // A SELECT with no FROM runs on both SQLite and PostgreSQL, so the expression is tested
        // without any table.
        QVERIFY(query.prepare(QStringLiteral("SELECT ") + expression));
        query.addBindValue(text);
        QVERIFY2(query.exec() && query.next(), qPrintable(query.lastError().text()));
        // All 330 or so characters are compared in one string, so a single character folded
        // differently fails the test.
        QCOMPARE(query.value(0).toString(), LetterFold::fold(text));
    }

    void searchFindsTheSameRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        // "XYZ" and the accented rows are left out. "ＡＢＣ地址" is included because it folds to
        // "abc地址".
        const QStringList abc = {"abc路", "Abc街", "ａｂｃ", "ＡＢＣ地址"};
        QTest::newRow("full-width small finds every abc") << "ａｂｃ" << abc;
        QTest::newRow("full-width capitals") << "ＡＢＣ" << abc;
        QTest::newRow("ASCII") << "abc" << abc;
        QTest::newRow("mixed") << "Ａbc" << abc;
        QTest::newRow("accented") << "École" << QStringList{"école", "ÉCOLE"};
        QTest::newRow("digits") << "１２３" << QStringList{"123号", "１２３号"};
        QTest::newRow("percent is a character") << "０％" << QStringList{"50%", "５０％"};
        // The pattern holds an ASCII space and still finds the row stored with U+3000, because
        // fold maps the ideographic space to a plain space.
        QTest::newRow("ideographic space") << "甲 乙" << QStringList{"甲　乙"};
        QTest::newRow("no match") << "xyzw" << QStringList();
        // Chinese alone is matched without folding the column, with the same rows.
        QTest::newRow("Chinese only") << "地址" << QStringList{"ＡＢＣ地址"};
        QTest::newRow("Chinese, no match") << "北京" << QStringList();
    }
    void searchFindsTheSameRows()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        Dataset orders(QStringLiteral("accessTable"));
        orders.setConnection(m_database->db(), m_database->dialect());
        // 地址 comes first in the field list, so value(0) below is the address.
        orders.open(SearchStatement::build(m_database->dialect(), PageKind::Orders, Table, {"地址", "金额小写"},
                                           QStringLiteral("地址"), text, SearchStatement::Origin::SearchBar));
        QStringList shown;
        for (int row = 0; row < orders.recordCount(); ++row)
            shown.append(orders.rowValues(row).value(0).toString());
        // The search statement fixes no row order, so both lists are sorted before comparing.
        shown.sort();
        found.sort();
        QCOMPARE(shown, found);
        // The program's own rule says the same.
        QStringList expected;
        for (const QString& address : Addresses) {
            // This is an independent oracle: both sides are folded and then substring-matched. For
            // example, "Ａbc" folds to "abc" and matches four addresses, so the fixed lists in the
            // data must agree with the C++ rule.
            if (LetterFold::fold(address).contains(LetterFold::fold(text)))
                expected.append(address);
        }
        expected.sort();
        QCOMPARE(shown, expected);
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    // Qt needs a QCoreApplication before it can load its SQL driver plugins.
    QCoreApplication app(argc, argv);
    return test::execOnEngines<TestLetterFold>(argc, argv);
}

#include "test_letter_fold.moc"
