/*
 * Tests ContentSlotEditor, which edits one group of a template record's content slots, recipient
 * or sender, against a list of available order fields. The editor opens with the record's chosen
 * fields, postal field, spacing and alignment. The list actions work on selections in the
 * available and chosen lists. store() writes the lists into the record, cutting names and counts
 * to what the record holds, while chooseAlignment writes at once. Actions that lack what they need
 * report through the ScriptedPrompter, whose messages the tests compare.
 */
#include "common/prompter.h"
#include "designer/content_slot_editor.h"
#include "designer_fixture.h"

#include <QtTest>

using namespace zorvex;

namespace {

// Produces 字段1 to 字段count as the available fields.
QStringList fieldNames(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names.append(QStringLiteral("字段%1").arg(i));
    return names;
}

} // namespace

class TestContentSlotEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithTheRecordsSlots()
    {
        TemplateParams r = sampleRecord();
        ScriptedPrompter prompter;
        // Five fields are offered, and sampleRecord's three recipient slots open as chosen.
        ContentSlotEditor recipient(SlotGroup::Recipient, r, fieldNames(5), prompter);
        QCOMPARE(recipient.caption(), QStringLiteral("订单打印字段选择"));
        QCOMPARE(recipient.chosen(), (QStringList{QStringLiteral("联系人"), QStringLiteral("地址"), QStringLiteral("手机")}));
        QCOMPARE(recipient.postalField(), QStringLiteral("邮政编码"));
        QCOMPARE(recipient.spacing(), 60);
        QCOMPARE(recipient.alignmentShown(), QStringLiteral("左齐"));
        QVERIFY(recipient.hasAlignment());
        ContentSlotEditor sender(SlotGroup::Sender, r, fieldNames(5), prompter);
        QCOMPARE(sender.caption(), QStringLiteral("通讯单据用户字段选择"));
        QCOMPARE(sender.chosen(), (QStringList{QStringLiteral("发货人"), QStringLiteral("电话")}));
        // Only the recipient group has alignment.
        QVERIFY(!sender.hasAlignment());
    }

    void actionsWithoutASelectionSayWhy()
    {
        TemplateParams r = sampleRecord();
        const QByteArray before = r.bytes();
        ScriptedPrompter prompter;
        ContentSlotEditor e(SlotGroup::Recipient, r, fieldNames(5), prompter);
        e.add();
        e.moveUp();
        e.moveDown();
        e.remove();
        e.takePostal(); // nothing happens without a selection, and nothing is said
        // add asks for a choice on the left, moveUp answers as if already at the front, and
        // moveDown and remove ask for a choice on the right.
        QCOMPARE(prompter.messages(), (QStringList{QStringLiteral("请在左边列表中选择一个字段！"),
                                                   QStringLiteral("已经到达最前边！"),
                                                   QStringLiteral("请在右边的列表中选择一个字段！"),
                                                   QStringLiteral("请在右边的列表中选择一个字段！")}));
        QCOMPARE(e.postalField(), QStringLiteral("邮政编码"));
        // The first entry cannot move up; the last stays where it is.
        e.selectChosen(0);
        e.moveUp();
        QCOMPARE(prompter.messages().last(), QStringLiteral("已经到达最前边！"));
        e.selectChosen(2);
        e.moveDown();
        QCOMPARE(e.chosen().last(), QStringLiteral("手机"));
        // Moving the last entry down says nothing: the fifth message is from moveUp at row 0.
        QCOMPARE(prompter.messages().size(), 5);
        // None of these write to the record.
        QCOMPARE(r.bytes(), before);
    }

    void listActions()
    {
        TemplateParams r = sampleRecord();
        ScriptedPrompter prompter;
        ContentSlotEditor e(SlotGroup::Recipient, r, fieldNames(5), prompter);
        // Row 3 of the available list is 字段4.
        e.selectAvailable(3);
        e.add();
        QCOMPARE(e.chosen().last(), QStringLiteral("字段4"));
        e.selectChosen(3);
        e.moveUp();
        QCOMPARE(e.chosen(), (QStringList{QStringLiteral("联系人"), QStringLiteral("地址"), QStringLiteral("字段4"),
                                          QStringLiteral("手机")}));
        // The moved entry stays selected at its new row.
        QCOMPARE(e.chosenRow(), 2);
        e.moveDown();
        QCOMPARE(e.chosen().at(3), QStringLiteral("字段4"));
        e.remove();
        QCOMPARE(e.chosen().size(), 3);
        // takePostal takes the field still selected in the available list, 字段4 from row 3.
        e.takePostal();
        QCOMPARE(e.postalField(), QStringLiteral("字段4"));
        e.clearPostal();
        QCOMPARE(e.postalField(), QString());
        e.addAll();
        // addAll makes the chosen list all five fields in their order.
        QCOMPARE(e.chosen(), fieldNames(5));
        e.removeAll();
        QVERIFY(e.chosen().isEmpty());
        // With selections in place, none of these say anything.
        QVERIFY(prompter.messages().isEmpty());
    }

    void recipientStoresTheFirstThirtyAndCuts()
    {
        TemplateParams r = sampleRecord();
        ScriptedPrompter prompter;
        QStringList fields = fieldNames(45);
        // The slot keeps 15 characters, 30 bytes, of the 17.
        fields[0] = QStringLiteral("一二三四五六七八九十一二三四五六七"); // 34 bytes
        // The postal name keeps 10 characters, 20 bytes.
        fields[1] = QStringLiteral("邮政编码邮政编码邮政编码"); // 24 bytes
        ContentSlotEditor e(SlotGroup::Recipient, r, fields, prompter);
        e.addAll();
        e.selectAvailable(1);
        e.takePostal();
        e.setSpacing(1500);
        // Spacing is held at 1000 as soon as it is set.
        QCOMPARE(e.spacing(), 1000);
        e.store();
        // 45 fields are chosen and 30 stored.
        QCOMPARE(r.sxrCount(), 30);
        QCOMPARE(r.sxrField(1), QStringLiteral("一二三四五六七八九十一二三四五"));
        QCOMPARE(r.sxrField(30), QStringLiteral("字段30"));
        QCOMPARE(r.sxrPost().fieldName, QStringLiteral("邮政编码邮政编码邮政"));
        QCOMPARE(r.sxrPostSpacing(), 1000);
        // An empty postal list removes the digit group.
        e.clearPostal();
        e.store();
        QCOMPARE(r.sxrPost().fieldName, QString());
    }

    void senderStoresTheFirstFiftyAndLeavesTheCapitals()
    {
        TemplateParams r = sampleRecord();
        // Reads bytes 2744 to 2823 and 4374 to 4683 before the store, to compare them after it.
        const QByteArray capitals = r.bytes().mid(2344 + 8 * 50, 80) + r.bytes().mid(2824 + 31 * 50, 310);
        ScriptedPrompter prompter;
        ContentSlotEditor e(SlotGroup::Sender, r, fieldNames(65), prompter);
        e.addAll();
        e.store();
        // 65 fields are offered and 50 stored.
        QCOMPARE(r.fxrCount(), 50);
        QCOMPARE(r.fxrField(50), QStringLiteral("字段50"));
        QCOMPARE(r.bytes().mid(2344 + 8 * 50, 80) + r.bytes().mid(2824 + 31 * 50, 310), capitals);
    }

    void alignmentsBelongToPlacesAndAreStoredAtOnce()
    {
        TemplateParams r = sampleRecord();
        ScriptedPrompter prompter;
        ContentSlotEditor e(SlotGroup::Recipient, r, fieldNames(70), prompter);
        e.selectChosen(1);
        e.chooseAlignment(QStringLiteral("右齐"));
        // Row 1 is place 2, and the alignment is in the record with no store.
        QCOMPARE(r.sxrAlign(2), QStringLiteral("右齐"));
        // Moving the field leaves the alignment at its place.
        e.moveUp();
        QCOMPARE(e.chosen().first(), QStringLiteral("地址"));
        // The selection follows the field to row 0, whose place holds 左齐.
        QCOMPARE(e.alignmentShown(), QStringLiteral("左齐"));
        e.selectChosen(1);
        QCOMPARE(e.alignmentShown(), QStringLiteral("右齐"));
        // Without a selection, and at places beyond the record's 60, nothing is stored.
        e.addAll();
        const QByteArray before = r.bytes();
        e.chooseAlignment(QStringLiteral("居中"));
        e.selectChosen(60);
        e.chooseAlignment(QStringLiteral("居中"));
        QCOMPARE(r.bytes(), before);
        // Row 59 is place 60, the last one the record holds.
        e.selectChosen(59);
        e.chooseAlignment(QStringLiteral("居中"));
        QCOMPARE(r.sxrAlign(60), QStringLiteral("居中"));
        // Senders have no alignment.
        ContentSlotEditor sender(SlotGroup::Sender, r, fieldNames(3), prompter);
        sender.selectChosen(0);
        const QByteArray senderBefore = r.bytes();
        sender.chooseAlignment(QStringLiteral("右齐"));
        QCOMPARE(r.bytes(), senderBefore);
    }
};

QTEST_MAIN(TestContentSlotEditor)
#include "test_content_slot_editor.moc"
