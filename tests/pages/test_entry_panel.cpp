/*
 * Exercises the orders and senders entry panels and the field-order dialog on one PostalFixture
 * shared by every test, with the postal table imported once. Each init empties 淘宝订单, removes the
 * orders edit-field list so the panel shows every field, and builds a fresh DataPage with its
 * EntryPanel shown. Keys arrive through QTest, and non-ASCII characters arrive as input-method
 * commits. Checks cover box geometry, Enter navigation, appending a record with defaults, postcode
 * and capital-amount lookups, read-only mode, the picture browse button, and the list files the
 * dialog writes.
 */
#include "../postal/postal_fixture.h"

#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "pages/edit_field_list.h"
#include "pages/ui/data_page.h"
#include "pages/ui/entry_panel.h"
#include "pages/ui/field_order_dialog.h"
#include "postal/order_postal_fill.h"
#include "print/capital_amount.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace zorvex;

// The orders and senders entry panels on a real working folder with the shared postal table,
// typed into with QTest keys, and the field-order dialog.
class TestEntryPanel : public QObject {
    Q_OBJECT

    std::unique_ptr<test::PostalFixture> m_fixture;
    ScriptedPrompter m_prompter;
    // Default lookup settings handed to the postal fill.
    AddressLookupSettings m_settings;
    // Made once; each orders panel uses it for postcode lookups.
    std::unique_ptr<OrderPostalFill> m_fill;
    std::unique_ptr<DataPage> m_page;
    // Not deleted here: cleanup only clears the pointer once the page is gone.
    EntryPanel* m_panel = nullptr;

    DataModule& data() { return m_fixture->data(); }
    Dataset& orders() { return data().orders(); }
    QString orderTable() const { return WorkingFolder::DefaultOrderTable; }
    QLineEdit* edit(const QString& field)
    {
        // A missing box aborts the whole run, since every later step would dereference it.
        QLineEdit* box = m_panel->editFor(field);
        if (!box)
            qFatal("no edit box for %s", qPrintable(field));
        return box;
    }
    // Types `text` into `box` key by key; Chinese characters arrive as an input method commits them.
    static void typeInto(QWidget* box, const QString& text)
    {
        for (QChar ch : text) {
            // QTest::keyClick takes a char, so only ASCII can go as keys; other characters are
            // sent as committed input-method text.
            if (ch.unicode() < 128) {
                QTest::keyClick(box, char(ch.unicode()));
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QApplication::sendEvent(box, &commit);
            }
        }
    }
    // Types `text` key by key into the field's box, then presses Enter there.
    void typeAndEnter(const QString& field, const QString& text)
    {
        QLineEdit* box = edit(field);
        box->setFocus();
        box->selectAll();
        // Selecting all and pressing Delete empties the box, so the typed text replaces the old
        // value rather than adding to it.
        QTest::keyClick(box, Qt::Key_Delete);
        typeInto(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    void showPage(PageKind kind)
    {
        m_page = std::make_unique<DataPage>(kind, data(), m_prompter);
        // The senders panel edits the senders dataset; only the orders panel gets the postal
        // lookups, which name 邮政编码 as the postcode field.
        m_panel = new EntryPanel(kind, kind == PageKind::Orders ? orders() : data().senders(), m_fixture->appDir(), m_prompter);
        if (kind == PageKind::Orders)
            m_panel->setPostalLookups(m_fill.get(), [] { return QStringLiteral("邮政编码"); });
        m_page->setEntryPanel(m_panel);
        m_page->toggleEntryPanel();
        m_page->resize(1366 - 40, 700);
        m_page->show();
        // The window must be exposed and active for focus and key events to reach the boxes.
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        QApplication::setActiveWindow(m_page.get());
        // Rebuilt after showing, so its boxes are laid out on the visible page.
        m_panel->rebuild();
    }
    void insertOrder(const QString& columns, const QString& values)
    {
        // The row goes straight into the table; reopening lets the dataset see it, and last()
        // makes it the current record.
        m_fixture->execOrders(QStringLiteral("INSERT INTO 淘宝订单 (%1) VALUES (%2)").arg(columns, values));
        data().openOrderTable(orderTable());
        orders().last();
    }
    QString stored(const QString& field) { return orders().value(field).toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        // Shared by every test: the postal table is imported once, and senders are opened once.
        m_fixture = std::make_unique<test::PostalFixture>();
        m_fixture->importShared();
        data().openSenders();
        m_fill = std::make_unique<OrderPostalFill>(data(), m_settings);
    }
    void init()
    {
        m_prompter.clear();
        // Without the list file the panel shows one box per field.
        QFile::remove(m_fixture->appDir().path(EditFieldList::fileFor(PageKind::Orders)));
        m_fixture->execOrders(QStringLiteral("DELETE FROM 淘宝订单"));
        data().openOrderTable(orderTable());
        showPage(PageKind::Orders);
    }
    void cleanup()
    {
        m_page.reset();
        // The panel went with the page, so only the pointer is cleared.
        m_panel = nullptr;
    }

    void rowsFollowTheTable()
    {
        const FieldList fields = orders().fields();
        QCOMPARE(m_panel->edits().size(), fields.size());
        // Labels are the field name followed by a full-width colon.
        QCOMPARE(m_panel->labels().first()->text(), fields.first().name + QStringLiteral("："));
        QCOMPARE(m_panel->labels().first()->pos(), QPoint(12, 14));
        // Top 25*2-15 = 35, left 112, width 432, height 22.
        QCOMPARE(edit(QStringLiteral("地址"))->geometry(), QRect(112, 25 * 2 - 15, 432, 22));
        // The memo box stands in for 备注 and the browse button sits right of 照片路径.
        QVERIFY(!edit(QStringLiteral("备注"))->isVisible());
        QVERIFY(m_panel->memoBox()->isVisible());
        QCOMPARE(m_panel->memoBox()->geometry(), *m_panel->layout().memoBox);
        // The memo box is 381 by 97 pixels.
        QCOMPARE(m_panel->memoBox()->size(), QSize(381, 97));
        QVERIFY(m_panel->browseButton()->isVisible());
        const QRect photo = edit(QStringLiteral("照片路径"))->geometry();
        // The button sits 2 pixels right of the path box, at the same top, 18 by 20 pixels.
        QCOMPARE(m_panel->browseButton()->geometry(), QRect(photo.right() + 2, photo.top(), 18, 20));
        test::saveScreenshot(*m_page, QStringLiteral("entry-panel-orders.png"));
        // "顺序" is there while the panel shows.
        QVERIFY(m_page->button(QStringLiteral("顺序"))->isEnabled());
        m_page->toggleEntryPanel();
        QVERIFY(!m_page->button(QStringLiteral("顺序"))->isEnabled());
    }

    void keyboardClerkTypesANewOrder()
    {
        m_page->addRecord();
        QCOMPARE(orders().state(), Dataset::State::Insert);
        // Enter into a box selects its text: typing replaces the default 0.
        const int amount = int(m_panel->edits().indexOf(edit(QStringLiteral("金额小写"))));
        QVERIFY(amount > 0);
        QLineEdit* before = m_panel->edits().at(amount - 1);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), edit(QStringLiteral("金额小写")));
        QCOMPARE(edit(QStringLiteral("金额小写"))->selectedText(), QStringLiteral("0"));
        typeInto(edit(QStringLiteral("金额小写")), QStringLiteral("1234.5"));
        QCOMPARE(edit(QStringLiteral("金额小写"))->text(), QStringLiteral("1234.5"));
        // The dataset takes the typed value as it is typed, before any post.
        QCOMPARE(orders().value(QStringLiteral("金额小写")).toString(), QStringLiteral("1234.5"));

        // Into the memo with Enter; Ctrl+Enter starts a new line, Enter and Tab leave it.
        const int memoRow = int(m_panel->edits().indexOf(edit(QStringLiteral("备注"))));
        QLineEdit* aboveMemo = m_panel->edits().at(memoRow - 1);
        aboveMemo->setFocus();
        QTest::keyClick(aboveMemo, Qt::Key_Return);
        QPlainTextEdit* memo = m_panel->memoBox();
        QCOMPARE(QApplication::focusWidget(), memo);
        typeInto(memo, QStringLiteral("a"));
        QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
        typeInto(memo, QStringLiteral("b"));
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(memo->toPlainText(), QStringLiteral("a\nb"));
        QCOMPARE(QApplication::focusWidget(), edit(QStringLiteral("照片路径")));
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Return);
        // Plain Enter leaves the memo text unchanged and moves on to 照片路径.
        QCOMPARE(memo->toPlainText(), QStringLiteral("a\nb"));
        QCOMPARE(QApplication::focusWidget(), edit(QStringLiteral("照片路径")));
        QCOMPARE(orders().value(QStringLiteral("备注")).toString(), QStringLiteral("a\nb"));

        // No row hides behind another, the memo box included.
        QList<QRect> boxes;
        for (int i = 0; i < m_panel->edits().size(); ++i)
            boxes.append(i == memoRow ? memo->geometry() : m_panel->edits().at(i)->geometry());
        for (int i = 0; i + 1 < boxes.size(); ++i) {
            // The failing row index is printed with the message.
            QVERIFY2(boxes[i].bottom() < boxes[i + 1].top(), qPrintable(QString::number(i)));
            QVERIFY(m_panel->labels().at(i + 1)->geometry().top() > boxes[i].bottom());
        }
        test::saveScreenshot(*m_page, QStringLiteral("entry-panel-memo-rows.png"));
        orders().post();
        // orderRows joins each row's columns with '|'; the last row is the new order.
        QCOMPARE(m_fixture->orderRows(QStringLiteral("金额小写, 备注")).last(), QStringLiteral("1234.5|a\nb"));
    }

    void enterPastTheLastRecordAppendsWithDefaults()
    {
        insertOrder(QStringLiteral("联系人, 商函编号"), QStringLiteral("'张三', '0000041'"));
        // The counter is set to the highest code, and readCounter makes the module pick it up, so
        // the next code is 0000042.
        m_fixture->execOwn(QStringLiteral("UPDATE 序号 SET 编号1 = 41"));
        data().readCounter();
        const int before = orders().recordCount();
        // Enter through every visible box; the hidden 备注 box is skipped, since its memo box stands
        // in for it.
        for (QLineEdit* box : m_panel->edits()) {
            if (!box->isVisible())
                continue;
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
        }
        // Enter past the last box of the last record appends with no message, and focus returns to
        // the first box.
        QVERIFY2(m_prompter.messages().isEmpty(), qPrintable(m_prompter.messages().join('\n')));
        QCOMPARE(orders().state(), Dataset::State::Insert);
        QCOMPARE(edit(QStringLiteral("商函编号"))->text(), QStringLiteral("0000042"));
        QCOMPARE(edit(QStringLiteral("收"))->text(), QStringLiteral("收"));
        // Only checked for presence, since the date depends on the day the test runs.
        QVERIFY(!edit(QStringLiteral("登记日期"))->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), m_panel->edits().first());
        orders().post();
        QCOMPARE(orders().recordCount(), before + 1);
        QCOMPARE(m_fixture->orderRows(QStringLiteral("商函编号")).last(), QStringLiteral("0000042"));
    }

    void enterInCountyFillsAnEmptyPostcode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("after");
        // An empty postcode is filled from the 广东省 and 天河区 lookup; a postcode already set is kept.
        QTest::newRow("empty code filled") << QString() << QStringLiteral("510000");
        QTest::newRow("code kept") << QStringLiteral("100000") << QStringLiteral("100000");
    }
    void enterInCountyFillsAnEmptyPostcode()
    {
        QFETCH(QString, code);
        QFETCH(QString, after);
        insertOrder(QStringLiteral("联系人, 邮政编码"), QStringLiteral("'李四', '%1'").arg(code));
        typeAndEnter(QStringLiteral("省市"), QStringLiteral("广东省"));
        typeAndEnter(QStringLiteral("县市"), QStringLiteral("天河区"));
        // The panel remembers the last province and county typed.
        QCOMPARE(m_panel->lastShengShi(), QStringLiteral("广东省"));
        QCOMPARE(m_panel->lastXianShi(), QStringLiteral("天河区"));
        QCOMPARE(edit(QStringLiteral("邮政编码"))->text(), after);
        // Enter moves focus to the box after 县市.
        QCOMPARE(QApplication::focusWidget(), m_panel->edits().at(m_panel->edits().indexOf(edit(QStringLiteral("县市"))) + 1));
        orders().post();
        QCOMPARE(m_fixture->orderRows(QStringLiteral("邮政编码, 省市, 县市")).last(),
                 after + QStringLiteral("|广东省|天河区"));
    }

    void enterInAmountWritesCapitals()
    {
        insertOrder(QStringLiteral("联系人"), QStringLiteral("'王五'"));
        typeAndEnter(QStringLiteral("金额小写"), QStringLiteral("1234.5"));
        // The amount is spelled as if written to two decimals, 1234.50.
        QCOMPARE(edit(QStringLiteral("金额大写"))->text(), CapitalAmount::spell(QStringLiteral("1234.50")));
        QCOMPARE(QApplication::focusWidget(), m_panel->edits().at(m_panel->edits().indexOf(edit(QStringLiteral("金额小写"))) + 1));
        orders().post();
        QCOMPARE(m_fixture->orderRows(QStringLiteral("金额大写")).last(), QStringLiteral("壹仟贰佰叁拾肆元伍角零分整"));
    }

    void typingACodeKeepsEveryKey()
    {
        insertOrder(QStringLiteral("联系人"), QStringLiteral("'赵六'"));
        QLineEdit* box = edit(QStringLiteral("邮政编码"));
        box->setFocus();
        // Each key triggers a lookup that fills 省市 and 县市, yet all five typed digits stay in the
        // box.
        typeInto(box, QStringLiteral("10008"));
        QCOMPARE(box->text(), QStringLiteral("10008"));
        QCOMPARE(m_panel->typedPostCode(), QStringLiteral("10008"));
        QCOMPARE(edit(QStringLiteral("省市"))->text(), QStringLiteral("北京市"));
        QCOMPARE(edit(QStringLiteral("县市"))->text(), QStringLiteral("海淀区"));
        // Each change was saved with the code typed so far.
        QCOMPARE(orders().state(), Dataset::State::Browse);
        QCOMPARE(m_fixture->orderRows(QStringLiteral("邮政编码, 省市, 县市")).last(), QStringLiteral("10008|北京市|海淀区"));
    }

    void movingNeverStartsALookup()
    {
        insertOrder(QStringLiteral("联系人, 邮政编码"), QStringLiteral("'甲', '510000'"));
        insertOrder(QStringLiteral("联系人, 邮政编码"), QStringLiteral("'乙', '100089'"));
        orders().first();
        QCOMPARE(edit(QStringLiteral("邮政编码"))->text(), QStringLiteral("510000"));
        orders().last();
        QCOMPARE(edit(QStringLiteral("联系人"))->text(), QStringLiteral("乙"));
        // Both rows keep empty 省市 and 县市, one "|" each: moving between records ran no lookup.
        QCOMPARE(m_fixture->orderRows(QStringLiteral("省市, 县市")), (QStringList{"|", "|"}));
    }

    void hiddenPanelCatchesUpWhenShown()
    {
        insertOrder(QStringLiteral("联系人"), QStringLiteral("'甲'"));
        insertOrder(QStringLiteral("联系人"), QStringLiteral("'乙'"));
        // The panel is hidden while the record changes, and must show 甲 once it is shown again.
        m_page->toggleEntryPanel();
        orders().first();
        m_page->toggleEntryPanel();
        QCOMPARE(edit(QStringLiteral("联系人"))->text(), QStringLiteral("甲"));
    }

    void rejectedValueStaysToCorrect()
    {
        insertOrder(QStringLiteral("联系人"), QStringLiteral("'钱七'"));
        // 25 copies of 长, too long for 联系人.
        const QString tooLong(25, QChar(u'长'));
        QLineEdit* box = edit(QStringLiteral("联系人"));
        box->setFocus();
        box->selectAll();
        typeInto(box, tooLong);
        // The save is refused with one message. The text stays for correcting and the dataset
        // stays in Edit; cancel restores the stored 钱七.
        m_page->saveRecord();
        QCOMPARE(m_prompter.messages().size(), 1);
        QCOMPARE(box->text(), tooLong);
        QCOMPARE(orders().state(), Dataset::State::Edit);
        orders().cancel();
        QCOMPARE(box->text(), QStringLiteral("钱七"));
    }

    void readOnlyRefusesEditing()
    {
        insertOrder(QStringLiteral("联系人"), QStringLiteral("'孙八'"));
        m_page->setReadOnly(true);
        QLineEdit* box = edit(QStringLiteral("联系人"));
        box->setFocus();
        // Typing is ignored, the browse button is disabled, and no edit starts.
        typeInto(box, QStringLiteral("改"));
        QCOMPARE(box->text(), QStringLiteral("孙八"));
        QVERIFY(!m_panel->browseButton()->isEnabled());
        QCOMPARE(orders().state(), Dataset::State::Browse);
    }

    void browseSavesThePicturePath()
    {
        insertOrder(QStringLiteral("联系人"), QStringLiteral("'周九'"));
        // The queued name answers the browse dialog; the path is posted at once, so the state is
        // Browse and the table holds it.
        m_prompter.queueFileName(QStringLiteral("/home/shop/图片/货.jpg"));
        QTest::mouseClick(m_panel->browseButton(), Qt::LeftButton);
        QCOMPARE(edit(QStringLiteral("照片路径"))->text(), QStringLiteral("/home/shop/图片/货.jpg"));
        QCOMPARE(orders().state(), Dataset::State::Browse);
        QCOMPARE(m_fixture->orderRows(QStringLiteral("照片路径")).last(), QStringLiteral("/home/shop/图片/货.jpg"));
    }

    void otherTableLeavesTheListFileAlone()
    {
        const QString path = m_fixture->appDir().path(EditFieldList::fileFor(PageKind::Orders));
        // A two-field list written as GBK with CRLF line ends; the exact bytes are compared later.
        const QByteArray bytes = GbkText::encode(QStringLiteral("联系人\r\n地址\r\n"));
        writeFileAtomically(path, bytes);
        m_panel->rebuild();
        QCOMPARE(m_panel->edits().size(), 2);
        QCOMPARE(m_panel->edits().first()->objectName(), QStringLiteral("联系人"));
        m_fixture->execOrders(QStringLiteral("CREATE TABLE 其他订单 (甲 char(10), 乙 char(10))"));
        // A table without those fields shows its own fields instead, and leaves the list file byte
        // for byte as it was.
        data().openOrderTable(QStringLiteral("其他订单"));
        QCOMPARE(m_panel->edits().size(), 2);
        QCOMPARE(m_panel->edits().first()->objectName(), QStringLiteral("甲"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        file.close();
        data().openOrderTable(orderTable());
        // Back on the order table, the list applies again: 联系人 then 地址.
        QCOMPARE(m_panel->edits().size(), 2);
        QCOMPARE(m_panel->edits().at(1)->objectName(), QStringLiteral("地址"));
        // The fixture is shared across tests, so the extra table is dropped.
        m_fixture->execOrders(QStringLiteral("DROP TABLE 其他订单"));
    }

    void sendersPanel()
    {
        showPage(PageKind::Senders);
        Dataset& senders = data().senders();
        // The senders panel shows at most 80 boxes.
        QCOMPARE(m_panel->edits().size(), std::min<int>(int(senders.fields().size()), 80));
        // Boxes start at x 104, unlike the orders panel's 112, and there is no memo box.
        QCOMPARE(m_panel->edits().first()->x(), 104);
        QVERIFY(!m_panel->memoBox());
        test::saveScreenshot(*m_page, QStringLiteral("entry-panel-senders.png"));
        // Enter on the last box past the last sender adds one, with its date.
        senders.last();
        const int before = senders.recordCount();
        QLineEdit* last = m_panel->edits().last();
        last->setFocus();
        // Enter on the last box past the last sender inserts a new sender; cancel brings the count
        // back.
        QTest::keyClick(last, Qt::Key_Return);
        QVERIFY2(m_prompter.messages().isEmpty(), qPrintable(m_prompter.messages().join('\n')));
        QCOMPARE(senders.state(), Dataset::State::Insert);
        QCOMPARE(QApplication::focusWidget(), m_panel->edits().first());
        senders.cancel();
        QCOMPARE(senders.recordCount(), before);
    }

    void fieldOrderDialog()
    {
        const AppDir& dir = m_fixture->appDir();
        // The search list file seeds the chosen list with 地址.
        GbkText::writeLines(dir.path(FieldOrderDialog::SearchListFile), {QStringLiteral("地址")});
        const QStringList fields = orders().fieldNames();
        {
            FieldOrderDialog dialog(PageKind::Orders, fields, dir, m_prompter);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("定义显示的编辑字段数量和顺序"));
            QCOMPARE(dialog.lists().chosen(), QStringList{QStringLiteral("地址")});
            QCOMPARE(dialog.allList()->count(), fields.size());
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // 添加 with no current row in the left list answers NoLeftSelection.
            dialog.button(QStringLiteral("添加"))->click();
            QCOMPARE(m_prompter.messages().last(), FieldOrderList::NoLeftSelection);
            dialog.allList()->setCurrentRow(fields.indexOf(QStringLiteral("联系人")));
            dialog.button(QStringLiteral("添加"))->click();
            // The chosen list has no current row yet, so 上移 answers NoRightSelection.
            dialog.button(QStringLiteral("上移"))->click();
            QCOMPARE(m_prompter.messages().last(), FieldOrderList::NoRightSelection);
            dialog.chosenList()->setCurrentRow(1);
            dialog.button(QStringLiteral("上移"))->click();
            // 联系人 moves above 地址, and the selection follows it to row 0.
            QCOMPARE(dialog.lists().chosen(), (QStringList{"联系人", "地址"}));
            QCOMPARE(dialog.chosenList()->currentRow(), 0);
            dialog.chosenList()->setCurrentRow(0);
            // 上移 on the top row also answers NoRightSelection.
            dialog.button(QStringLiteral("上移"))->click();
            QCOMPARE(m_prompter.messages().last(), FieldOrderList::NoRightSelection);
            const int shown = int(m_prompter.messages().size());
            dialog.chosenList()->setCurrentRow(1);
            // 下移 on the bottom row shows nothing and changes nothing.
            dialog.button(QStringLiteral("下移"))->click();
            QCOMPARE(int(m_prompter.messages().size()), shown);
            QCOMPARE(dialog.lists().chosen(), (QStringList{"联系人", "地址"}));
            // Enter in a list neither presses a button nor closes the dialog.
            QTest::keyClick(dialog.chosenList(), Qt::Key_Return);
            QVERIFY(dialog.isVisible());
            test::saveScreenshot(dialog, QStringLiteral("field-order-dialog.png"));
            // 保存 writes the orders edit-field list and leaves the dialog open.
            dialog.button(QStringLiteral("保存"))->click();
            QVERIFY(dialog.isVisible());
            QCOMPARE(EditFieldList::read(dir.path(EditFieldList::fileFor(PageKind::Orders))),
                     (QStringList{"联系人", "地址"}));
            // 全删除 only empties the dialog's list; 返回 closes it without writing.
            dialog.button(QStringLiteral("全删除"))->click();
            QVERIFY(dialog.lists().chosen().isEmpty());
            dialog.button(QStringLiteral("返回"))->click();
            QVERIFY(!dialog.isVisible());
        }
        // Without 保存 the file stays; the panel follows the file.
        m_panel->rebuild();
        QCOMPARE(m_panel->edits().size(), 2);
        FieldOrderDialog again(PageKind::Orders, fields, dir, m_prompter);
        QCOMPARE(again.lists().chosen(), (QStringList{"联系人", "地址"}));
        again.button(QStringLiteral("全选"))->click();
        // 全选 picks every field in table order.
        QCOMPARE(again.lists().chosen(), fields);
        // The fixture is shared, so the seeded search list is removed for later tests.
        QFile::remove(dir.path(FieldOrderDialog::SearchListFile));
    }
};

// A single run on the fixture's own engine, with a QApplication for the widgets.
QTEST_MAIN(TestEntryPanel)
#include "test_entry_panel.moc"
