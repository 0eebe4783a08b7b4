/*
 * Checks DatasetTableModel over the 100,000-row orders dataset of a fresh PagesFolder, with
 * QAbstractItemModelTester watching every index and signal the model produces. Reads are lazy:
 * data() for an unread row returns an invalid QVariant, and the page arrives later through
 * dataChanged, so QTRY_COMPARE spins the event loop until it does. Edits go through setData into
 * the dataset, so its save rules and validation apply. stored() reads the table afresh by row key
 * to show what was really written.
 */
#include "pages_fixture.h"

#include "pages/dataset_table_model.h"
#include "storage/dataset.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using namespace zorvex;

// The grid model over the orders dataset of 100,000 rows, under QAbstractItemModelTester, on
// both engines (on PostgreSQL over the server's order table, keyed by ctid).
class TestDatasetTableModel : public QObject {
    Q_OBJECT
public:
    explicit TestDatasetTableModel(test::Engine engine) : m_engine(engine) {}

private:
    test::Engine m_engine;
    std::unique_ptr<test::PagesFolder> m_folder;
    std::unique_ptr<DatasetTableModel> m_model;
    // The tester watches the model, so cleanup resets it first.
    std::unique_ptr<QAbstractItemModelTester> m_tester;

    Dataset& orders() { return m_folder->data().orders(); }
    int column(const QString& field) const
    {
        for (int c = 0; c < m_model->columnCount(); ++c) {
            if (m_model->fieldAt(c) == field)
                return c;
        }
        return -1;
    }
    // Invalid until the row's page has been read.
    QVariant shown(int row, const QString& field)
    {
        return m_model->data(m_model->index(row, column(field)));
    }
    // Reads the database by the row's key, not the dataset's cache, so a rejected post shows the
    // old value.
    QString stored(int row, const QString& field)
    {
        return m_folder->storedText(QStringLiteral("淘宝订单"), orders().keyAt(row), field);
    }

private Q_SLOTS:
    void initTestCase()
    {
        ZORVEX_SKIP_UNLESS_ENGINE(m_engine);
        test::PagesFolder::buildPrototype(m_engine);
    }
    void cleanupTestCase()
    {
        test::PagesFolder::dropPrototype();
    }
    void init()
    {
        m_folder = std::make_unique<test::PagesFolder>(m_engine);
        m_model = std::make_unique<DatasetTableModel>(orders());
        // QtTest reporting makes any model-contract breach fail the running test.
        m_tester = std::make_unique<QAbstractItemModelTester>(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        m_tester.reset();
        // The model sits on the folder's dataset, so it goes before the folder.
        m_model.reset();
        m_folder.reset();
    }

    void scrollsPastAPageBoundaryAndJumpsToTheEnd()
    {
        QCOMPARE(m_model->rowCount(), test::PagesFolder::OrderRows);
        QCOMPARE(m_model->columnCount(), orders().fields().size());
        QSignalSpy changed(m_model.get(), &QAbstractItemModel::dataChanged);
        // Painting never waits: an unread page shows empty, then arrives from the event loop.
        QVERIFY(!shown(999, "联系人").isValid());
        // Names start at 1, so row r holds 客户<r+1>: row 999 is 客户1000.
        QTRY_COMPARE(shown(999, "联系人").toString(), QStringLiteral("客户1000"));
        // The first read filled rows 0 to 999 in one dataChanged; row 1000 starts the next page
        // and is unread again.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), 999);
        QVERIFY(!shown(1000, "联系人").isValid());
        QTRY_COMPARE(shown(1000, "联系人").toString(), QStringLiteral("客户1001"));

        const int last = m_model->rowCount() - 1;
        // Touching the last row requests only its own page.
        shown(last, "联系人");
        QTRY_COMPARE(shown(last, "联系人").toString(), QStringLiteral("客户100000"));
        QCOMPARE(shown(last, "金额小写").toString(), QStringLiteral("100000"));
        // The rows between were never read.
        QVERIFY(!orders().isRowLoaded(50000));
        // The jump to the end skipped everything between, including the rows just before the last
        // page.
        QVERIFY(!orders().isRowLoaded(last - 1000));
    }

    void editPostsThroughTheDatasetAndItsRules()
    {
        const QModelIndex cell = m_model->index(1500, column("联系人"));
        QVERIFY(m_model->flags(cell) & Qt::ItemIsEditable);
        QVERIFY(m_model->setData(cell, QStringLiteral("新名字")));
        QCOMPARE(stored(1500, "联系人"), QStringLiteral("新名字"));
        QCOMPARE(stored(1500, "服务类型"), QStringLiteral("√")); // the before-save rule ran
        // The edit moved the current record to row 1500, numbered from 1 as 1501.
        QCOMPARE(orders().recordNumber(), 1501);
        QCOMPARE(m_model->data(cell, Qt::EditRole).toString(), QStringLiteral("新名字"));
    }

    void rejectedPostKeepsTheEditOnScreen_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("not a number") << "金额小写" << "abc";
        // Nine characters, too long for 商函编号.
        QTest::newRow("text too long") << "商函编号" << "123456789";
    }
    void rejectedPostKeepsTheEditOnScreen()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        const QString before = stored(20, field);
        QSignalSpy failed(m_model.get(), &DatasetTableModel::postFailed);
        // setData returns false and emits postFailed once, with a message that names the field.
        // The dataset stays in Edit with the rejected value still shown, and the stored value is
        // unchanged.
        QVERIFY(!m_model->setData(m_model->index(20, column(field)), value));
        QCOMPARE(failed.size(), 1);
        QVERIFY(failed.first().first().toString().contains(field));
        QCOMPARE(orders().state(), Dataset::State::Edit);
        QCOMPARE(shown(20, field).toString(), value);
        QCOMPARE(stored(20, field), before);
    }

    void readOnlyRefusesEditing()
    {
        m_model->setReadOnly(true);
        const QModelIndex cell = m_model->index(3, column("联系人"));
        QVERIFY(!(m_model->flags(cell) & Qt::ItemIsEditable));
        QVERIFY(!m_model->setData(cell, QStringLiteral("x")));
        // Row 3 keeps its seeded 客户4.
        QCOMPARE(stored(3, "联系人"), QStringLiteral("客户4"));
    }

    void columnsFollowTheLayoutAndTheFields()
    {
        // Each column gives field, width, header text, shown, alignment; the first column's header
        // is 省 rather than the field name.
        m_model->setColumns({{"省市", 80, "省", true, ColumnAlignment::Right}, {"联系人", 0, "联系人", true, ColumnAlignment::Left}});
        QCOMPARE(m_model->columnCount(), 2);
        QCOMPARE(m_model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("省"));
        // Only the horizontal bits are compared, since the role may carry a vertical flag too.
        QCOMPARE(m_model->data(m_model->index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight);
        QTRY_COMPARE(m_model->data(m_model->index(0, 1)).toString(), QStringLiteral("客户1"));
        // Re-opened on the same fields (a sort), the layout stays.
        orders().open(orders().statement());
        QCOMPARE(m_model->columnCount(), 2);
        // Another table: one column per field again.
        m_folder->execOrders({"CREATE TABLE 其他 (甲 varchar(4), 乙 varchar(4), 丙 varchar(4))"});
        QSignalSpy fieldsChanged(m_model.get(), &DatasetTableModel::fieldsChanged);
        // Different fields: fieldsChanged fires once and the model returns to one column per
        // field, 3 here, with 0 rows in the new empty table.
        m_folder->data().openOrderTable(QStringLiteral("其他"));
        QCOMPARE(fieldsChanged.size(), 1);
        QCOMPARE(m_model->columnCount(), 3);
        QCOMPARE(m_model->rowCount(), 0);
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    // No widgets are made, so a QCoreApplication is enough.
    QCoreApplication app(argc, argv);
    return test::execOnEngines<TestDatasetTableModel>(argc, argv);
}
#include "test_dataset_table_model.moc"
