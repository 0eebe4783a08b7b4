#include "engine_database.h"

#include "common/error.h"
#include "pages/dataset_table_model.h"
#include "storage/dataset.h"

#include <QtTest>

using namespace zorvex;

namespace {

const QString Table = QStringLiteral("网店订单");
const QString Refused = QStringLiteral("<refused>");

// What the user typed, as the grid and the import hand it over: a null QVariant for no value.
QVariant typed(const QString& text)
{
    return text == QLatin1String("<null>") ? QVariant() : QVariant(text);
}

} // namespace

// Text goes in and comes out byte for byte on both engines, through each way a value is
// written: the import's bulk append, an edit in the grid and a save of a new record. Numbers
// come back as the numbers typed; text that is no number is refused.
class TestStoredValues : public QObject {
    Q_OBJECT
public:
    explicit TestStoredValues(test::Engine engine) : m_engine(engine) {}

private:
    test::Engine m_engine;
    std::unique_ptr<test::EngineDatabase> m_database;

    std::unique_ptr<Dataset> openOrders()
    {
        auto data = std::make_unique<Dataset>(QStringLiteral("orders"));
        data->setConnection(m_database->db(), m_database->dialect());
        data->open(Statement(Table, QStringLiteral("select * from ") + Table));
        return data;
    }

private Q_SLOTS:
    void initTestCase()
    {
        ZORVEX_SKIP_UNLESS_ENGINE(m_engine);
    }
    void init()
    {
        m_database = std::make_unique<test::EngineDatabase>(m_engine);
        // The types a shop's newtable.txt holds, as the program creates them on this engine.
        m_database->exec({test::EngineDatabase::createTableSql(
            m_engine, Table,
            {"(", "客户编号 char(10),", "备注 memo,", "金额小写 number,", "登记时间 time,", "登记日期 char(10)", ")"})});
    }
    void cleanup()
    {
        m_database.reset();
    }

    void valueComesBackAsWritten_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected"); // "<null>" for NULL, "<refused>" for a refused value
        const bool server = m_engine == test::Engine::Postgres;
        struct Case {
            const char* field;
            const char* input;
            QString expected;
        };
        const QList<Case> cases = {
            {"备注", "00123", "00123"},
            {"备注", "12.50", "12.50"},
            {"备注", "1e5", "1e5"},
            {"备注", "路 8 号  ", "路 8 号  "},
            {"备注", "", ""},
            {"备注", "<null>", "<null>"},
            {"客户编号", "00123", "00123"},
            {"客户编号", "12.50", "12.50"},
            {"客户编号", "1e5", "1e5"},
            // char(n) on the server drops trailing blanks by its own rule and pads with them; the
            // program shows neither.
            {"客户编号", "ab  ", server ? QStringLiteral("ab") : QStringLiteral("ab  ")},
            {"客户编号", "", ""},
            {"客户编号", "<null>", "<null>"},
            {"登记时间", "09:05:00", "09:05:00"},
            {"金额小写", "00123", "123"},
            {"金额小写", "12.50", "12.5"},
            {"金额小写", "1e5", "100000"},
            {"金额小写", "  7 ", "7"},
            {"金额小写", "", "<null>"},
            {"金额小写", "<null>", "<null>"},
            {"金额小写", "1e5x", Refused},
        };
        for (const char* path : {"import", "grid", "save"}) {
            for (const Case& c : cases) {
                QTest::addRow("%s %s [%s]", path, c.field, c.input)
                    << QString::fromLatin1(path) << QString::fromUtf8(c.field) << QString::fromUtf8(c.input) << c.expected;
            }
        }
    }
    void valueComesBackAsWritten()
    {
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, expected);

        std::unique_ptr<Dataset> orders = openOrders();
        bool refused = false;
        try {
            if (path == QLatin1String("import")) {
                const Dataset::BulkAppend bulk(*orders);
                orders->append();
                orders->setValue(field, typed(input));
                orders->post();
            } else if (path == QLatin1String("save")) {
                orders->append();
                orders->setValue(field, typed(input));
                orders->post();
            } else {
                orders->append();
                orders->setValue(QStringLiteral("登记日期"), QStringLiteral("2026-01-02"));
                orders->post();
                DatasetTableModel model(*orders);
                int column = -1;
                for (int c = 0; c < model.columnCount(); ++c) {
                    if (model.fieldAt(c) == field)
                        column = c;
                }
                QVERIFY(column >= 0);
                // The grid hands over what the editor holds; a cleared cell arrives as null.
                refused = !model.setData(model.index(0, column), typed(input), Qt::EditRole);
            }
        } catch (const Error&) {
            refused = true;
        }
        QCOMPARE(refused, expected == Refused);

        // Read afresh by a new dataset, as the next start of the program would.
        orders = openOrders();
        if (expected == Refused) {
            QVERIFY(orders->recordCount() <= 1);
            if (orders->recordCount() == 1)
                QVERIFY(orders->value(field).isNull());
            return;
        }
        QCOMPARE(orders->recordCount(), 1);
        const QVariant back = orders->value(field);
        if (expected == QLatin1String("<null>")) {
            QVERIFY2(back.isNull(), qPrintable(back.toString()));
        } else if (field == QStringLiteral("金额小写")) {
            QCOMPARE(back.toDouble(), expected.toDouble());
        } else {
            QVERIFY(!back.isNull());
            QCOMPARE(back.toString(), expected);
            // Stored as text, not as a number that prints the same.
            QCOMPARE(test::storedText(m_database->db(), m_database->dialect(), Table, orders->keyAt(0), field).trimmed(),
                     expected.trimmed());
        }
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    QCoreApplication app(argc, argv);
    return test::execOnEngines<TestStoredValues>(argc, argv);
}

#include "test_stored_values.moc"
