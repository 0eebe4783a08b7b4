/*
 * Qt Test cases that write a template record through DesignerFixture, open it in the editor and
 * check the FormModel elements built from it: their counts, texts, positions, font sizes, hints
 * and visibility. Each test calls write, then optionally writePicture, which switches the canvas
 * scale from 2.0 to 3.78, then open, and only then queries or edits the model. Tests that drag,
 * bind text or save compare the written bytes or the reread record with the original. This shows
 * that a save writes back only the stored position a drag changed, and that opening and binding
 * change no stored byte.
 */
#include "form/form_layout.h"
#include "form/form_model.h"
#include "form/text_metrics.h"
#include "designer_fixture.h"

#include <QFontMetrics>
#include <QtTest>

using namespace zorvex;
using K = ElementKind;

class TestFormModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void createsEveryElementFromTheRecord()
    {
        DesignerFixture f;
        // The picture written next makes the canvas use scale 3.78, which gives the 869 × 480
        // canvas and the scaled sizes checked below.
        f.write(QStringLiteral("京城快递"), sampleRecord());
        QVERIFY(f.writePicture(QStringLiteral("京城快递")));
        f.open(QStringLiteral("京城快递"));
        const FormModel& m = f.editor.model();
        QCOMPARE(m.canvasSize(), QSize(869, 480));
        QCOMPARE(m.count(K::RecipientSlot), 3);
        QCOMPARE(m.count(K::RecipientSecondLine), 3);
        QCOMPARE(m.count(K::SenderSlot), 2);
        QCOMPARE(m.count(K::SenderSecondLine), 2);
        QCOMPARE(m.count(K::Capital), 3);
        QCOMPARE(m.count(K::RecipientPostDigit), 6);
        QCOMPARE(m.count(K::SenderPostDigit), 6);

        const FormElement& slot2 = f.element(K::RecipientSlot, 2);
        QCOMPARE(slot2.text, QStringLiteral("地址"));
        QCOMPARE(slot2.field, QStringLiteral("地址"));
        // Slot 2 is left-aligned in the sample record, so its shown position is the stored one,
        // unchanged.
        QCOMPARE(slot2.pos, QPoint(300, 80));
        QCOMPARE(slot2.font.color, QColor(20, 20, 30));
        QCOMPARE(slot2.hint, FormModel::SlotHint);
        QVERIFY(slot2.visible);
        // Recipient second lines: hidden, empty, at the stored place + the label's height.
        const FormElement& second2 = f.element(K::RecipientSecondLine, 2);
        QVERIFY(!second2.visible);
        QCOMPARE(second2.text, QString());
        // Each second line sits directly under its label, so its y depends on the label's measured
        // height rather than a stored value.
        QCOMPARE(second2.pos, QPoint(300, 80 + slot2.size.height()));
        // Sender second lines hold the field name.
        QCOMPARE(f.element(K::SenderSecondLine, 1).text, QStringLiteral("发货人"));
        QVERIFY(!f.element(K::SenderSecondLine, 1).visible);

        // Digits i at first + round((i - 1) × spacing / 10 × 3.78); texts "1".."6".
        for (int i = 1; i <= 6; ++i) {
            const FormElement& digit = f.element(K::RecipientPostDigit, i);
            QCOMPARE(digit.text, QString::number(i));
            // Per the formula above, digit 1 sits at x 400 with offset 0, and digit 2 at 400 +
            // round(6 × 3.78) = 400 + round(22.68) = 423.
            QCOMPARE(digit.pos, QPoint(400 + FormLayout::postDigitOffset(i - 1, 60, CanvasScale{3.78}), 20));
            const FormElement& mark = f.element(K::BoxMark, i);
            QVERIFY(mark.visible);
            // Each box mark is a 20 × 22 frame that starts 4 px left of its digit and 3 px above
            // the digit row's y of 20.
            QCOMPARE(mark.rect(), QRect(digit.pos.x() - 4, 17, 20, 22));
        }
        // The sender row starts at (300, 200), and its sixth digit lands 76 px right of the first.
        QCOMPARE(f.element(K::SenderPostDigit, 6).pos, QPoint(300 + 76, 200));
        QCOMPARE(f.element(K::SenderPostDigit, 1).field, QStringLiteral("邮编"));

        // Capitals: characters 壹贰叁, stored size unscaled, default colour, their hint.
        const FormElement& capital2 = f.element(K::Capital, 2);
        QCOMPARE(capital2.text, QStringLiteral("贰"));
        QCOMPARE(capital2.pos, QPoint(330, 230));
        // The capital keeps its stored 12 points, while slot labels on this canvas show a scaled
        // size.
        QCOMPARE(capital2.font.pointSize, 12);
        QCOMPARE(capital2.font.color, QColor(Qt::black));
        QCOMPARE(capital2.hint, QStringLiteral("金额大写数字 2"));

        const FormElement& icon = f.element(K::Icon);
        // The icon rectangle comes straight from the record, with no scaling and no pull onto the
        // canvas.
        QCOMPARE(icon.rect(), QRect(400, 10, 50, 40));
        QVERIFY(icon.visible);
        // Amount cells exist, hidden and empty, until amount binding fills them.
        QVERIFY(!f.element(K::AmountCell, 9).visible);
    }

    void widthIsTheTextAdvanceAt96Dpi()
    {
        DesignerFixture f;
        f.write(QStringLiteral("京城快递"), sampleRecord());
        f.open(QStringLiteral("京城快递"));
        const FormElement& label = f.element(K::RecipientSlot, 1);
        // 10 pt at 2.0 shows at 5 pt, 7 px (MulDiv(5, 96, 72) = 6.67 -> 7).
        QCOMPARE(label.font.pointSize, 5);
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(7);
        // 3780 dots per metre is 96 dpi (3780 × 0.0254 = 96.01), so these metrics match the
        // editor's measurement whatever the screen's resolution.
        QImage device(1, 1, QImage::Format_ARGB32);
        device.setDotsPerMeterX(3780);
        device.setDotsPerMeterY(3780);
        const QFontMetrics metrics(font, &device);
        // The label's size is the advance of its field name and the font height, measured at the 7
        // px the comment above derives.
        QCOMPARE(label.size, QSize(metrics.horizontalAdvance(QStringLiteral("联系人")), metrics.height()));
        // An empty text measures as one space.
        QCOMPARE(textLabelSize(label.font, QString()).width(), metrics.horizontalAdvance(u' '));
    }

    void fontSizeFollowsTheScale_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("shown");
        // Without a picture, the shown size is half the stored one: slot 3 shows 5 and the sender
        // digits 6, against 10 and 12 at 3.78.
        QTest::newRow("plain canvas at 2.0") << false << 5;
        QTest::newRow("picture at 3.78") << true << 10;
    }
    void fontSizeFollowsTheScale()
    {
        QFETCH(bool, picture);
        QFETCH(int, shown);
        DesignerFixture f;
        f.write(QStringLiteral("京城快递"), sampleRecord());
        if (picture)
            QVERIFY(f.writePicture(QStringLiteral("京城快递")));
        f.open(QStringLiteral("京城快递"));
        QCOMPARE(f.element(K::RecipientSlot, 3).font.pointSize, shown);
        QCOMPARE(f.element(K::SenderPostDigit, 1).font.pointSize, picture ? 12 : 6);
        // Capitals keep their stored size.
        QCOMPARE(f.element(K::Capital, 1).font.pointSize, 12);
    }

    void slotsArePulledOntoTheCanvasButDigitsAndCapitalsAreNot()
    {
        DesignerFixture f;
        TemplateParams r = sampleRecord();
        // 1600 / 10 × 3.78 = 604.8, which matches the 605 px canvas width checked below.
        r.setFormLength(1600); // 605 px at 3.78
        r.setSxrPos(1, {-20, 10});
        r.setSxrPos(3, {2000, 1000});
        r.setFxrPos(2, {10, -5});
        r.setSxrPost(PostGroup{-50, 900, QStringLiteral("邮政编码"), r.sxrPost().font});
        r.setCapitalPos(1, {-40, -40});
        f.write(QStringLiteral("t"), r);
        QVERIFY(f.writePicture(QStringLiteral("t")));
        f.open(QStringLiteral("t"));
        QCOMPARE(f.editor.model().canvasSize().width(), 605);
        // A negative stored x is pulled to 0, and the y of 10 is kept.
        QCOMPARE(f.element(K::RecipientSlot, 1).pos, QPoint(0, 10));
        // A slot stored far outside is pulled in until x ≤ 597 and y ≤ 472 on the 605 × 480
        // canvas.
        QCOMPARE(f.element(K::RecipientSlot, 3).pos, QPoint(597, 472));
        QCOMPARE(f.element(K::SenderSlot, 2).pos, QPoint(10, 0));
        // Postal digits and capitals keep out-of-range positions as stored, negative ones
        // included.
        QCOMPARE(f.element(K::RecipientPostDigit, 1).pos, QPoint(-50, 900));
        QCOMPARE(f.element(K::Capital, 1).pos, QPoint(-40, -40));
    }

    void aRecordWithFortySlotsOpensWithForty()
    {
        DesignerFixture f;
        TemplateParams r = sampleRecord();
        // Slots 4 to 40 get generated field names, so each check box has a distinct label to
        // compare.
        r.setSxrCount(40);
        for (int n = 4; n <= 40; ++n)
            r.setSxrField(n, QStringLiteral("字段%1").arg(n));
        f.write(QStringLiteral("t"), r);
        f.open(QStringLiteral("t"));
        QCOMPARE(f.editor.model().count(K::RecipientSlot), 40);
        // Check boxes 02..16 carry slots 1..15; the others have none but stay on the canvas.
        const QList<SlotCheckBox> boxes = f.editor.checkBoxes(SlotGroup::Recipient);
        QCOMPARE(boxes.size(), 16);
        // The first box carries the postal-code field and starts checked.
        QCOMPARE(boxes[0], (SlotCheckBox{QStringLiteral("邮政编码"), true}));
        QCOMPARE(boxes[15], (SlotCheckBox{QStringLiteral("字段15"), true}));
        f.editor.saveTemplate();
        // Saving writes the count back as 40 rather than the 16 the check boxes show.
        QCOMPARE(TemplateParams::fromFile(f.csPath(QStringLiteral("t"))).sxrCount(), 40);
    }

    void savingWithoutEditsKeepsEveryByte()
    {
        DesignerFixture f;
        const TemplateParams r = sampleRecord();
        f.write(QStringLiteral("京城快递"), r);
        QVERIFY(f.writePicture(QStringLiteral("京城快递")));
        f.open(QStringLiteral("京城快递"));
        // The first save is on the picture canvas at 3.78; the second record below is opened on
        // the plain canvas at 2.0.
        QVERIFY(f.editor.saveTemplate());
        COMPARE_RECORD(f.fileBytes(QStringLiteral("京城快递")), r.bytes());
        // Also on the plain canvas, and with a right-aligned slot 2 (its stored x is the anchor).
        TemplateParams aligned = r;
        aligned.setSxrAlign(2, QStringLiteral("右齐"));
        f.write(QStringLiteral("新单据"), aligned);
        f.open(QStringLiteral("新单据"));
        QVERIFY(f.editor.saveTemplate());
        // A repeated save must also leave the bytes untouched, so nothing is lost by a second
        // round of converting positions back.
        QVERIFY(f.editor.saveTemplate());
        COMPARE_RECORD(f.fileBytes(QStringLiteral("新单据")), aligned.bytes());
        // Neither save may raise a prompt.
        QVERIFY(f.prompter.messages().isEmpty());
    }

    void aMovedElementReopensWhereItWasSaved_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("by");
        QTest::newRow("recipient slot") << int(K::RecipientSlot) << 3 << QPoint(37, -12);
        QTest::newRow("sender slot") << int(K::SenderSlot) << 2 << QPoint(-25, 40);
        QTest::newRow("recipient postal digit") << int(K::RecipientPostDigit) << 4 << QPoint(11, 13);
        QTest::newRow("capital") << int(K::Capital) << 2 << QPoint(-7, 21);
        QTest::newRow("icon") << int(K::Icon) << 1 << QPoint(5, 6);
    }
    void aMovedElementReopensWhereItWasSaved()
    {
        QFETCH(int, kind);
        QFETCH(int, index);
        QFETCH(QPoint, by);
        const K k = K(kind);
        DesignerFixture f;
        const TemplateParams original = sampleRecord();
        f.write(QStringLiteral("京城快递"), original);
        QVERIFY(f.writePicture(QStringLiteral("京城快递")));
        f.open(QStringLiteral("京城快递"));
        const QPoint before = f.element(k, index).pos;
        f.drag(k, index, by);
        QCOMPARE(f.element(k, index).pos, before + by);
        QVERIFY(f.editor.saveTemplate());

        DesignerFixture reopened;
        // A fresh fixture opens the saved file, so no state from the first editor can affect the
        // reopened positions.
        QFile::copy(f.csPath(QStringLiteral("京城快递")), reopened.csPath(QStringLiteral("京城快递")));
        QVERIFY(reopened.writePicture(QStringLiteral("京城快递")));
        reopened.open(QStringLiteral("京城快递"));
        QCOMPARE(reopened.element(k, index).pos, before + by);

        // Only the moved element's bytes changed.
        const QByteArray saved = f.fileBytes(QStringLiteral("京城快递"));
        QList<int> changed;
        // Every byte index that differs from the original record is collected, so the switch below
        // can check where they all fall.
        for (int i = 0; i < saved.size(); ++i) {
            if (saved[i] != original.bytes()[i])
                changed.append(i);
        }
        QVERIFY(!changed.isEmpty());
        const auto inside = [&](int from, int length) {
            return std::all_of(changed.begin(), changed.end(), [&](int i) { return i >= from && i < from + length; });
        };
        switch (k) {
        // Recipient slot n owns the 8 bytes at 8 × (n − 1); for slot 3 that is bytes 16 to 23.
        case K::RecipientSlot: QVERIFY(inside(8 * (index - 1), 8)); break;
        // Sender slots start at byte 2344, 8 bytes each; sender slot 2 is bytes 2352 to 2359.
        case K::SenderSlot: QVERIFY(inside(2344 + 8 * (index - 1), 8)); break;
        // A dragged postal digit changes only the postal group's 8 bytes at 10348, not a per-digit
        // entry.
        case K::RecipientPostDigit: QVERIFY(inside(10348, 8)); break;
        // Capital n is the (50 + n)th 8-byte entry after 2344; capital 2 is 2344 + 408 = 2752 to
        // 2759.
        case K::Capital: QVERIFY(inside(2344 + 8 * (50 + index - 1), 8)); break;
        // The icon's position bytes start at 10552.
        case K::Icon: QVERIFY(inside(10552, 8)); break;
        default: QFAIL("unexpected kind");
        }
    }

    void rightAlignedSlot2KeepsItsRightEdge()
    {
        DesignerFixture f;
        TemplateParams r = sampleRecord();
        r.setSxrAlign(2, QStringLiteral("右齐"));
        f.write(QStringLiteral("t"), r);
        f.open(QStringLiteral("t"));
        FormModel& m = f.editor.model();
        const ElementId slot2{K::RecipientSlot, 2};
        // The width is that of the label as measured at opening; the stored x of 300 is its right
        // edge.
        const int width = m.element(slot2).size.width();
        // Created hanging left of the stored right edge.
        QCOMPARE(m.element(slot2).pos, QPoint(300 - width, 80));
        // Binding a longer text (the label grows) and saving does not move the anchor; nor do
        // repeated saves.
        m.setText(slot2, QStringLiteral("北京市朝阳区建国路88号"));
        // Two saves after the text grows must both leave the stored anchor at (300, 80).
        QVERIFY(f.editor.saveTemplate());
        QVERIFY(f.editor.saveTemplate());
        QCOMPARE(TemplateParams::fromFile(f.csPath(QStringLiteral("t"))).sxrPos(2), (SlotPos{300, 80}));
        // A drag sets the anchor to left + width at once, in the record in memory too.
        m.setPos(slot2, QPoint(100, 80));
        // The width is taken after the longer text is bound, so the expected anchor uses the grown
        // label.
        const int boundWidth = m.element(slot2).size.width();
        f.drag(K::RecipientSlot, 2, QPoint(0, 10));
        // In memory, the record's x becomes the left edge of 100 plus the bound width; the file
        // written by the save below carries the dragged y of 90.
        QCOMPARE(f.editor.record().sxrPos(2), (SlotPos{100 + boundWidth, 80}));
        QCOMPARE(m.element(slot2).rightAnchor, std::optional<int>(100 + boundWidth));
        QVERIFY(f.editor.saveTemplate());
        QCOMPARE(TemplateParams::fromFile(f.csPath(QStringLiteral("t"))).sxrPos(2), (SlotPos{100 + boundWidth, 90}));
        // The same label aligned left stores its left edge.
        f.editor.record().setSxrAlign(2, QString());
        // The record, now without right alignment, is written and reopened, so the stored x now
        // counts as the left edge.
        f.write(QStringLiteral("t"), f.editor.record());
        f.open(QStringLiteral("t"));
        f.drag(K::RecipientSlot, 2, QPoint(-20, 0));
        QVERIFY(f.editor.saveTemplate());
        // A left-aligned label saves its left edge: the earlier anchor of 100 + boundWidth, moved
        // 20 px left.
        QCOMPARE(TemplateParams::fromFile(f.csPath(QStringLiteral("t"))).sxrPos(2).x, 100 + boundWidth - 20);
    }

    void bindingChangesNothingTheSaveWrites()
    {
        DesignerFixture f;
        const TemplateParams r = sampleRecord();
        f.write(QStringLiteral("t"), r);
        f.open(QStringLiteral("t"));
        FormModel& m = f.editor.model();
        // Bound texts, shown second lines, amount cells and a capital's text are display-only; the
        // save must reproduce the original bytes exactly.
        m.setText({K::RecipientSlot, 1}, QStringLiteral("张伟"));
        m.setVisible({K::RecipientSecondLine, 1}, true);
        m.setText({K::RecipientSecondLine, 1}, QStringLiteral("第二行"));
        m.setPos({K::RecipientSecondLine, 1}, QPoint(1, 2));
        m.setVisible({K::AmountCell, 9}, true);
        m.setPos({K::AmountCell, 9}, QPoint(97, 240));
        m.setText({K::Capital, 1}, QStringLiteral("零"));
        QVERIFY(f.editor.saveTemplate());
        COMPARE_RECORD(f.fileBytes(QStringLiteral("t")), r.bytes());
    }

    void aSlotBoundToAnEmptyValueCanStillBeGrabbed()
    {
        DesignerFixture f;
        f.write(QStringLiteral("t"), sampleRecord());
        f.open(QStringLiteral("t"));
        FormModel& m = f.editor.model();
        const ElementId slot{K::RecipientSlot, 1};
        const FormElement& label = m.element(slot);
        QVERIFY(!label.field.isEmpty());
        const int named = textLabelSize(label.font, label.field).width();
        m.setText(slot, QString());
        // An empty text measures as a single space, so the drawn label shrinks well below the
        // width of its field name.
        QVERIFY(label.size.width() < named / 2);
        // Grabbed anywhere over its field name's width; the drawn size stays the bound text's.
        const QPoint nearEnd = label.pos + QPoint(named - 2, label.size.height() / 2);
        // A point 2 px inside the field name's width still hits the slot, because hit-testing uses
        // grabRect rather than the drawn size.
        QCOMPARE(m.topmostAt(nearEnd), std::optional<ElementId>(slot));
        QCOMPARE(FormModel::grabRect(label).width(), named);
        m.setText(slot, label.field + label.field);
        // Once the bound text is wider than the field name, the grab rectangle is the drawn
        // rectangle itself.
        QCOMPARE(FormModel::grabRect(label), label.rect());
    }

    void withoutAnOpenTemplateTheSaveWritesNoFile()
    {
        DesignerFixture f;
        // rebuild with no template opened still lets saveTemplate return true, and the danju
        // folder stays empty.
        f.editor.rebuild();
        QVERIFY(f.editor.saveTemplate());
        QVERIFY(QDir(f.dir.filePath(QStringLiteral("danju"))).isEmpty());
    }
};

QTEST_MAIN(TestFormModel)
#include "test_form_model.moc"
