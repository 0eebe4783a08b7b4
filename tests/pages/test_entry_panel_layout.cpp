/*
 * Checks how an entry panel places its label and edit rows, how wide each edit is for its declared
 * type, and where the memo box and browse button go. It also checks the helpers that choose which
 * fields get rows and in what order. EntryPanelLayout::build takes a page kind, a field list and
 * the scroll box width, and returns rows plus an optional memo box and browse button; editWidth is
 * its per-field part. EditFieldList::arrange filters a table's fields by a saved name list kept in
 * a GBK file. FieldOrderList's commands each report a message and the row to select next.
 */
#include "common/gbk_text_file.h"
#include "pages/edit_field_list.h"
#include "pages/entry_panel_layout.h"
#include "pages/field_order_list.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

// Registers PageKind with the meta-type system so it can be a column type in addColumn and be read
// back with QFETCH.
Q_DECLARE_METATYPE(zorvex::PageKind)

// Entry-panel rows from a table's fields, the edit-field list files and the field-order lists.
class TestEntryPanelLayout : public QObject {
    Q_OBJECT

    static FieldList fields(int count)
    {
        // Builds 字段1 to 字段count, all char(10), so every edit is 72 pixels wide and rows differ
        // only in position; a count of 0 gives an empty list.
        FieldList out;
        for (int i = 1; i <= count; ++i)
            out.append(fieldFromDeclaredType(QStringLiteral("字段%1").arg(i), QStringLiteral("char(10)")));
        return out;
    }

private Q_SLOTS:
    // Text widths follow size × 7.2, rounded to the nearest pixel and at least 50: char(7) gives
    // 50.4 → 50 and char(13) gives 93.6 → 94. Date, integer, number and orders currency get fixed
    // widths. Every width is capped at the scroll width minus the edit's left edge (112 on orders,
    // 104 on senders) minus 30.
    void widthFromTypeAndSize_data()
    {
        QTest::addColumn<QString>("declared");
        QTest::addColumn<PageKind>("kind");
        QTest::addColumn<int>("scrollWidth");
        QTest::addColumn<int>("width");
        QTest::newRow("char(60) orders") << "char(60)" << PageKind::Orders << 1000 << 432;
        QTest::newRow("char(60) senders") << "char(60)" << PageKind::Senders << 1000 << 432;
        QTest::newRow("char(6) at least 50") << "char(6)" << PageKind::Orders << 1000 << 50;
        QTest::newRow("char(7) 50.4 rounds to 50") << "char(7)" << PageKind::Orders << 1000 << 50;
        QTest::newRow("char(10) 72") << "char(10)" << PageKind::Orders << 1000 << 72;
        QTest::newRow("date 76") << "date" << PageKind::Orders << 1000 << 76;
        QTest::newRow("integer 126") << "integer" << PageKind::Senders << 1000 << 126;
        QTest::newRow("number 126") << "number" << PageKind::Orders << 1000 << 126;
        QTest::newRow("currency orders 126") << "currency" << PageKind::Orders << 1000 << 126;
        QTest::newRow("currency senders keeps size width") << "currency" << PageKind::Senders << 1000 << 50;
        QTest::newRow("memo 50") << "memo" << PageKind::Orders << 1000 << 50;
        QTest::newRow("char(255) capped by scroll box") << "char(255)" << PageKind::Orders << 1000 << 1000 - 112 - 30;
        QTest::newRow("narrow orders box") << "char(60)" << PageKind::Orders << 500 << 500 - 112 - 30;
        QTest::newRow("narrow senders box") << "char(60)" << PageKind::Senders << 500 << 500 - 104 - 30;
        // 100 − 112 − 30 is negative, so the cap clamps the width to 0.
        QTest::newRow("box narrower than the margins") << "char(60)" << PageKind::Orders << 100 << 0;
        // char(125) gives exactly 900, which a 2000 box leaves uncapped, since 2000 − 142 = 1858.
        QTest::newRow("char(125) 900") << "char(125)" << PageKind::Orders << 2000 << 900;
        QTest::newRow("char(13) 93.6 rounds to 94") << "char(13)" << PageKind::Orders << 1000 << 94;
    }
    void widthFromTypeAndSize()
    {
        QFETCH(QString, declared);
        QFETCH(PageKind, kind);
        QFETCH(int, scrollWidth);
        QFETCH(int, width);
        const FieldInfo field = fieldFromDeclaredType(QStringLiteral("f"), declared);
        QCOMPARE(EntryPanelLayout::editWidth(field, kind, scrollWidth), width);
    }
    void rowsPositionsAndCaptions()
    {
        const EntryPanelLayout orders = EntryPanelLayout::build(PageKind::Orders, fields(3), 800);
        QCOMPARE(orders.rows.size(), 3);
        QCOMPARE(orders.rows[0].caption, QStringLiteral("字段1："));
        // Labels sit at x 12, 4 pixels below their edit's top; edit tops step by 25 from 10, so
        // row 2's edit is at 60 and its label at 64.
        QCOMPARE(orders.rows[0].labelPos, QPoint(12, 14));
        QCOMPARE(orders.rows[2].labelPos, QPoint(12, 64));
        QCOMPARE(orders.rows[0].edit, QRect(112, 10, 72, 22));
        QCOMPARE(orders.rows[2].edit, QRect(112, 60, 72, 22));
        const EntryPanelLayout senders = EntryPanelLayout::build(PageKind::Senders, fields(2), 800);
        // Senders edits start at x 104 instead of 112 but use the same 25-pixel step, so row 1 is
        // at 35.
        QCOMPARE(senders.rows[1].edit, QRect(104, 35, 72, 22));
        QVERIFY(!senders.memoBox && !senders.browseButton);
    }
    void ninetyFiveFieldsGiveEightyRows()
    {
        const EntryPanelLayout layout = EntryPanelLayout::build(PageKind::Orders, fields(95), 800);
        // Rows stop at 80 however many fields there are, taken in list order; the last top is 10 +
        // 25 × 79 = 1985, written here as 25 × 80 − 15.
        QCOMPARE(layout.rows.size(), 80);
        QCOMPARE(layout.rows.last().field.name, QStringLiteral("字段80"));
        QCOMPARE(layout.rows.last().edit.top(), 25 * 80 - 15);
    }
    void memoBoxAndBrowseButton()
    {
        FieldList list = fields(2);
        list.append(fieldFromDeclaredType(QStringLiteral("备注"), QStringLiteral("memo")));
        list.append(fieldFromDeclaredType(QStringLiteral("照片路径"), QStringLiteral("char(255)")));
        const EntryPanelLayout orders = EntryPanelLayout::build(PageKind::Orders, list, 600);
        // A memo field on the orders page keeps its row and label but hides its edit, and a box
        // starting at that edit's top (60) takes its place.
        QVERIFY(orders.rows[2].editHidden);
        QCOMPARE(orders.memoBox, std::optional<QRect>(QRect(112, 60, 381, 97)));
        const int photoWidth = 600 - 112 - 30;
        QCOMPARE(orders.rows[3].edit.width(), photoWidth);
        // The row below the memo box starts below it, as far from it as rows are from each other.
        QCOMPARE(orders.rows[3].edit.top(), 60 + 97 + 3);
        QCOMPARE(orders.rows[3].labelPos, QPoint(12, 60 + 97 + 3 + 4));
        // The browse button sits one pixel right of the 照片路径 edit, which fills the capped width
        // 600 − 112 − 30 = 458, and at that row's top, 160; browseRow names that row.
        QCOMPARE(orders.browseButton, std::optional<QRect>(QRect(112 + photoWidth + 1, 160, 18, 20)));
        QCOMPARE(orders.browseRow, 3);
        // QRect::bottom is top + height − 1, so this strict check allows the 3-pixel gap and fails
        // on any overlap, using the memo box in place of a hidden edit.
        for (int i = 0; i + 1 < orders.rows.size(); ++i) {
            const QRect above = orders.rows[i].editHidden ? *orders.memoBox : orders.rows[i].edit;
            QVERIFY(above.bottom() < orders.rows[i + 1].edit.top());
        }
        // The senders panel has neither; a 备注 of text type keeps its edit box.
        QVERIFY(!EntryPanelLayout::build(PageKind::Senders, list, 600).memoBox);
        // The memo box follows the declared type, not the name 备注, so the same name declared as
        // char(60) gets an ordinary edit.
        list[2] = fieldFromDeclaredType(QStringLiteral("备注"), QStringLiteral("char(60)"));
        const EntryPanelLayout textNote = EntryPanelLayout::build(PageKind::Orders, list, 600);
        QVERIFY(!textNote.memoBox);
        QVERIFY(!textNote.rows[2].editHidden);
    }

    void arrangeKeepsListedOrder_data()
    {
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("shown");
        // An empty list keeps every field in table order; a listed order can also leave fields
        // out.
        QTest::newRow("no list") << QStringList() << QStringList{"字段1", "字段2", "字段3"};
        QTest::newRow("chosen order") << QStringList{"字段3", "字段1"} << QStringList{"字段3", "字段1"};
        QTest::newRow("missing names dropped") << QStringList{"甲", "字段2", "乙"} << QStringList{"字段2"};
        // A list sharing no name with the table is treated like an empty one, so all fields show
        // rather than none.
        QTest::newRow("none in common") << QStringList{"甲", "乙"} << QStringList{"字段1", "字段2", "字段3"};
        // A name listed twice yields its field once.
        QTest::newRow("repeated names") << QStringList{"字段2", "字段2"} << QStringList{"字段2"};
    }
    void arrangeKeepsListedOrder()
    {
        QFETCH(QStringList, listed);
        QFETCH(QStringList, shown);
        QStringList names;
        for (const FieldInfo& f : EditFieldList::arrange(fields(3), listed))
            names.append(f.name);
        QCOMPARE(names, shown);
    }
    void listFileReadsGbkAndSurvivesBadBytes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("khzlFieldList.dat"));
        // A file that doesn't exist yet reads as an empty list.
        QVERIFY(EditFieldList::read(path).isEmpty());
        EditFieldList::write(path, {QStringLiteral("联系人"), QStringLiteral("地址")});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each name is written GBK-encoded with CRLF after it, the last one included.
        QCOMPARE(file.readAll(), GbkText::encode(QStringLiteral("联系人\r\n地址\r\n")));
        file.close();
        QCOMPARE(EditFieldList::read(path), (QStringList{"联系人", "地址"}));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\x81\x30\xff\xff\r\n", 6));
        file.close();
        // Bytes that aren't valid GBK make the read return an empty list.
        QVERIFY(EditFieldList::read(path).isEmpty());
    }

    void fieldOrderCommands()
    {
        FieldOrderList list;
        list.setAll({"甲", "乙", "丙"});
        // The indices are the selected rows of the left (all) and right (chosen) lists, −1 meaning
        // none.
        QCOMPARE(list.add(-1, -1).message, FieldOrderList::NoLeftSelection);
        QVERIFY(list.add(1, -1).message.isEmpty());
        // Adding 乙 a second time reports nothing and doesn't duplicate it, as chosen() shows once
        // 丙 is added.
        QVERIFY(list.add(1, -1).message.isEmpty());
        list.add(2, -1);
        QCOMPARE(list.chosen(), (QStringList{"乙", "丙"}));
        // Moving the top row up reports the same message as having no selection.
        QCOMPARE(list.moveUp(0).message, FieldOrderList::NoRightSelection);
        QCOMPARE(list.moveUp(-1).message, FieldOrderList::NoRightSelection);
        // moveUp(1) swaps 丙 above 乙 and returns 0, so the moved row stays selected.
        QCOMPARE(list.moveUp(1).selected, 0);
        QCOMPARE(list.chosen(), (QStringList{"丙", "乙"}));
        // Moving the last row down changes nothing, gives no message and keeps it selected at 1.
        const FieldOrderList::Outcome last = list.moveDown(1);
        QVERIFY(last.message.isEmpty());
        QCOMPARE(last.selected, 1);
        QCOMPARE(list.chosen(), (QStringList{"丙", "乙"}));
        QCOMPARE(list.moveDown(-1).message, FieldOrderList::NoRightSelection);
        // moveDown(0) swaps back to 乙, 丙 and follows the row to 1, so remove(0) then takes out 乙.
        QCOMPARE(list.moveDown(0).selected, 1);
        QCOMPARE(list.remove(-1).message, FieldOrderList::NoRightSelection);
        // After a removal nothing is selected (−1), and only 丙 is left.
        QCOMPARE(list.remove(0).selected, -1);
        QCOMPARE(list.chosen(), (QStringList{"丙"}));
        // chooseAll copies the whole left list in its order, and clear empties the right list.
        list.chooseAll();
        QCOMPARE(list.chosen(), list.all());
        list.clear();
        QVERIFY(list.chosen().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEntryPanelLayout)
#include "test_entry_panel_layout.moc"
