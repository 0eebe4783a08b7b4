#include "engine_database.h"
#include "support/typing.h"

#include "pages/dataset_table_model.h"
#include "pages/ui/record_cell_delegate.h"
#include "pages/ui/record_grid.h"
#include "storage/dataset.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace zorvex;

namespace {

const QString Table = QStringLiteral("网店订单");
const QString Null = QStringLiteral("<null>");
const QString Untouched = QStringLiteral("<untouched>");
const QString Refused = QStringLiteral("<refused>");

} // namespace

// Cells typed in the grid the way a clerk does it: the cell's editor opened in place, the old
// text selected and typed over (or left alone), Enter. What is stored is read back afresh on
// both engines: text byte for byte, numbers with every digit typed, an emptied number cell as
// NULL, and a NULL cell opened and left as NULL.
class TestGridCellEditing : public QObject {
    Q_OBJECT
public:
    explicit TestGridCellEditing(test::Engine engine) : m_engine(engine) {}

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
        m_database->exec({m_database->dialect().createTableSql(
            Table, {"(", "客户编号 char(10),", "备注 memo,", "金额小写 number", ")"})});
    }
    void cleanup()
    {
        m_database.reset();
    }

    void typedCellIsStored_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");   // the stored value, <null> for NULL
        QTest::addColumn<QString>("typed");    // what the clerk types over it, or <untouched>
        QTest::addColumn<QString>("expected"); // read back; <refused> keeps `before`
        QTest::newRow("number 0.125") << "金额小写" << "7" << "0.125" << "0.125";
        QTest::newRow("number 1e5") << "金额小写" << "7" << "1e5" << "100000";
        QTest::newRow("number 12.50") << "金额小写" << "7" << "12.50" << "12.5";
        QTest::newRow("number emptied") << "金额小写" << "7" << "" << Null;
        QTest::newRow("number NULL untouched") << "金额小写" << Null << Untouched << Null;
        QTest::newRow("number 0.125 untouched") << "金额小写" << "0.125" << Untouched << "0.125";
        QTest::newRow("number CJK refused") << "金额小写" << "7" << "七元" << Refused;
        QTest::newRow("number NULL typed") << "金额小写" << Null << "3.375" << "3.375";
        QTest::newRow("memo CJK") << "备注" << Null << "北京市朝阳区建国路８８号" << "北京市朝阳区建国路８８号";
        QTest::newRow("memo trailing spaces") << "备注" << "x" << "路 8 号  " << "路 8 号  ";
        QTest::newRow("memo 12.50") << "备注" << Null << "12.50" << "12.50";
        QTest::newRow("memo emptied") << "备注" << "x" << "" << "";
        QTest::newRow("memo NULL untouched") << "备注" << Null << Untouched << Null;
        QTest::newRow("memo empty untouched") << "备注" << "" << Untouched << "";
        QTest::newRow("text 00123") << "客户编号" << Null << "00123" << "00123";
        QTest::newRow("text 1e5") << "客户编号" << Null << "1e5" << "1e5";
        QTest::newRow("text NULL untouched") << "客户编号" << Null << Untouched << Null;
    }
    void typedCellIsStored()
    {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, expected);

        std::unique_ptr<Dataset> orders = openOrders();
        orders->append();
        orders->setValue(QStringLiteral("客户编号"), QStringLiteral("k"));
        if (field == QStringLiteral("客户编号"))
            orders->setValue(field, QVariant());
        else if (before != Null)
            orders->setValue(field, before);
        orders->post();

        RecordGrid grid;
        DatasetTableModel model(*orders);
        grid.setModel(&model);
        QSignalSpy refusals(&model, &DatasetTableModel::postFailed);
        grid.resize(600, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        int column = -1;
        for (int c = 0; c < model.columnCount(); ++c) {
            if (model.fieldAt(c) == field)
                column = c;
        }
        QVERIFY(column >= 0);
        const QModelIndex cell = model.index(0, column);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
        QVERIFY2(editor, "a number cell is edited in a line edit too");
        // The editor starts from every digit stored, and from nothing for NULL.
        QCOMPARE(editor->text(), before == Null ? QString() : model.data(cell, Qt::EditRole).toString());
        if (typed != Untouched) {
            editor->selectAll();
            if (typed.isEmpty())
                QTest::keyClick(editor, Qt::Key_Delete);
            else
                test::typeText(editor, typed);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits and closes the editor from the event loop.
        QTRY_VERIFY(!grid.indexWidget(cell));
        QCOMPARE(refusals.size(), expected == Refused ? 1 : 0);

        // Read afresh by a new dataset, as the next start of the program would.
        const std::unique_ptr<Dataset> back = openOrders();
        QCOMPARE(back->recordCount(), 1);
        const QVariant value = back->value(field);
        const QString want = expected == Refused ? before : expected;
        if (want == Null) {
            QVERIFY2(value.isNull(), qPrintable(value.toString()));
        } else if (field == QStringLiteral("金额小写")) {
            QVERIFY(!value.isNull());
            QCOMPARE(value.toDouble(), want.toDouble());
            // The cell shows, and its editor starts from, every digit and nothing more.
            QCOMPARE(RecordCellDelegate::editText(value), want);
        } else {
            QVERIFY(!value.isNull());
            QCOMPARE(value.toString(), want);
            QCOMPARE(test::storedText(m_database->db(), m_database->dialect(), Table, back->keyAt(0), field), want);
        }
    }
};

ZORVEX_TEST_MAIN_FUNCTION(argc, argv)
{
    QApplication app(argc, argv);
    return test::execOnEngines<TestGridCellEditing>(argc, argv);
}

#include "test_grid_cell_editing.moc"
