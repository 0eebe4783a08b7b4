/*
 * Tests how an amount text becomes printed form content. CapitalAmount writes it as capital
 * Chinese text or as one capital digit per box, AmountCells spreads it over nine digit cells with
 * a ￥ sign, and the fill functions write those results into a FormModel's elements. Most cases are
 * table-driven, each row giving the input text and the expected output or refusal. A refusal is a
 * non-empty message and leaves the output empty or hidden. Amounts are rounded to two decimals
 * first, so rounding can add a digit and push an amount over a limit.
 */
#include "form/form_model.h"
#include "print/amount_cells.h"
#include "print/capital_amount.h"
#include "template/template_params.h"

#include <QtTest>

using namespace zorvex;

namespace {

// The nine amount cells from hknumber9 (left) to hknumber1, "·" for a hidden cell.
QString cellsPicture(const AmountCells::Fill& fill)
{
    // Walks m from Count down to 1, so the highest cell is leftmost. cells is zero-based, hence m
    // - 1. For example, 1234.5 draws as "··￥123450".
    QString out;
    for (int m = AmountCells::Count; m >= 1; --m) {
        const AmountCells::Cell& cell = fill.cells[m - 1];
        out += cell.visible ? cell.text : QStringLiteral("·");
    }
    return out;
}

// Returns the 1-based number of the first cell holding the sign, or 0 when no cell does.
int signCell(const AmountCells::Fill& fill)
{
    for (int m = 1; m <= AmountCells::Count; ++m) {
        if (fill.cells[m - 1].text == AmountCells::Sign)
            return m;
    }
    return 0;
}

} // namespace

class TestCapitalAmount : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Worked cases: 1001 gives 壹仟零壹元整 because a run of zeros writes one 零. 0.30000000000000004
    // read at 15 significant digits is 0.3. 0.125 rounds to 0.13, and 9.995 rounds to 10.00.
    // 999999999999.995 rounds to 1000000000000.00, which has 13 integer digits and is refused,
    // with the rounded value in the message.
    void capitalText_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("capitals");
        QTest::addColumn<QString>("message");
        const QString none;
        QTest::newRow("zero writes an empty text") << "0" << none << none;
        QTest::newRow("empty writes an empty text") << "" << none << none;
        QTest::newRow("0.01") << "0.01" << "元零壹分整" << none;
        QTest::newRow("0.05: no tenths gives 零") << "0.05" << "元零伍分整" << none;
        QTest::newRow("0.5: below 1 starts with 元, hundredths 零分") << "0.5" << "元伍角零分整" << none;
        QTest::newRow("1") << "1" << "壹元整" << none;
        QTest::newRow("10: zero at the group's end gives nothing") << "10" << "壹拾元整" << none;
        QTest::newRow("10.05") << "10.05" << "壹拾元零伍分整" << none;
        QTest::newRow("100") << "100" << "壹佰元整" << none;
        QTest::newRow("1001: a run of zeros gives one 零") << "1001" << "壹仟零壹元整" << none;
        QTest::newRow("1234.56: 整 also after 分") << "1234.56" << "壹仟贰佰叁拾肆元伍角陆分整" << none;
        QTest::newRow("10000") << "10000" << "壹万元整" << none;
        QTest::newRow("100000.05: an empty low group") << "100000.05" << "壹拾万元零伍分整" << none;
        QTest::newRow("1000010") << "1000010" << "壹佰万零壹拾元整" << none;
        QTest::newRow("1010101") << "1010101" << "壹佰零壹万零壹佰零壹元整" << none;
        QTest::newRow("20000100") << "20000100" << "贰仟万零壹佰元整" << none;
        QTest::newRow("100000005: the empty 万 group is skipped") << "100000005" << "壹亿零伍元整" << none;
        QTest::newRow("100010000") << "100010000" << "壹亿零壹万元整" << none;
        QTest::newRow("largest: twelve digits")
            << "999999999999.99" << "玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分整" << none;
        QTest::newRow("a float sum reads at 15 digits") << "0.30000000000000004" << "元叁角零分整" << none;
        QTest::newRow("exponent form of the dataset") << "1e+3" << "壹仟元整" << none;
        QTest::newRow("blanks around") << " 12 " << "壹拾贰元整" << none;
        QTest::newRow("negative is refused")
            << "-5" << none << "金额小写-5是负数，不能写成大写金额！";
        QTest::newRow("text is refused") << "12元" << none << "金额小写“12元”不是数字，不能写成大写金额！";
        QTest::newRow("thousands separators are refused")
            << "1,234.50" << none << "金额小写“1,234.50”不是数字，不能写成大写金额！";
        QTest::newRow("infinity is refused") << "inf" << none << "金额小写“inf”不是数字，不能写成大写金额！";
        QTest::newRow("three decimals round as ##.00 does") << "0.125" << "元壹角叁分整" << none;
        QTest::newRow("rounding carries into the integer") << "9.995" << "壹拾元整" << none;
        QTest::newRow("rounding down to zero writes nothing") << "0.004" << none << none;
        QTest::newRow("many decimals") << "1234.5678" << "壹仟贰佰叁拾肆元伍角柒分整" << none;
        QTest::newRow("rounding up to thirteen digits is refused")
            << "999999999999.995" << none << "金额小写1000000000000.00超过12位整数，不能写成大写金额！";
        QTest::newRow("thirteen digits are refused")
            << "1000000000000" << none << "金额小写1000000000000.00超过12位整数，不能写成大写金额！";
    }
    // An accepted amount has an empty message; a refused one has empty capitals. Zero and empty
    // give both empty.
    void capitalText()
    {
        QFETCH(QString, amount);
        QFETCH(QString, capitals);
        QFETCH(QString, message);
        const CapitalAmount::Text text = CapitalAmount::forAmount(amount);
        QCOMPARE(text.capitals, capitals);
        QCOMPARE(text.message, message);
    }

    // The integer part fills the boxes from the right, padded with 零 on the left, and decimals are
    // dropped: 123.45 in five boxes gives 零零壹贰叁. Zero boxes are neither filled nor refused.
    void capitalBoxes_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("boxes");
        QTest::addColumn<bool>("refused");
        QTest::newRow("123.45 in five") << "123.45" << 5 << "零零壹贰叁" << false;
        QTest::newRow("0.5: the decimals are not shown") << "0.5" << 5 << "零零零零零" << false;
        QTest::newRow("empty counts as 0") << "" << 3 << "零零零" << false;
        QTest::newRow("100000.05 in six") << "100000.05" << 6 << "壹零零零零零" << false;
        QTest::newRow("1000010 in nine") << "1000010" << 9 << "零零壹零零零零壹零" << false;
        QTest::newRow("seven digits fill seven") << "1234567.8" << 7 << "壹贰叁肆伍陆柒" << false;
        QTest::newRow("more digits than boxes") << "12345678" << 7 << "" << true;
        QTest::newRow("negative") << "-12" << 5 << "" << true;
        QTest::newRow("not a number") << "abc" << 5 << "" << true;
        QTest::newRow("three decimals round as ##.00 does") << "9.995" << 5 << "零零零壹零" << false;
        QTest::newRow("rounding adds a digit the boxes lack") << "99999.995" << 5 << "" << true;
        QTest::newRow("no boxes") << "12345" << 0 << "" << false;
    }
    void capitalBoxes()
    {
        QFETCH(QString, amount);
        QFETCH(int, count);
        QFETCH(QString, boxes);
        QFETCH(bool, refused);
        const CapitalAmount::Boxes result = CapitalAmount::boxes(amount, count);
        // texts always has `count` entries. When refused they are all empty, so the join gives "".
        QCOMPARE(result.texts.size(), count);
        QCOMPARE(result.texts.join(QString()), boxes);
        QCOMPARE(!result.refusal.isEmpty(), refused);
    }

    // The message gives the rounded amount, its integer digit count (8) and the number of boxes
    // (7).
    void capitalBoxesRefusalSaysWhy()
    {
        QCOMPARE(CapitalAmount::boxes(QStringLiteral("12345678"), 7).refusal,
                 QStringLiteral("金额12345678.00的整数有8位，多于7个大写金额字，不能打印这条记录！"));
    }

    // The lowest two cells hold the cents, and the ￥ goes in the cell just above the highest
    // integer digit. So 0 puts it in cell 3, and 1234.5 fills cells 6 to 1 with ￥ in 7. Seven
    // integer digits fill all nine cells and leave no room for a sign. Eight digits are refused,
    // never cut.
    void amountCells_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("cells"); // hknumber9 .. hknumber1
        QTest::addColumn<int>("sign");
        QTest::addColumn<bool>("refused");
        QTest::newRow("0: sign in box 3") << "0" << "······￥00" << 3 << false;
        QTest::newRow("0.01") << "0.01" << "······￥01" << 3 << false;
        QTest::newRow("0.5") << "0.5" << "······￥50" << 3 << false;
        QTest::newRow("1234.5") << "1234.5" << "··￥123450" << 7 << false;
        QTest::newRow("100000.05: sign in the last box") << "100000.05" << "￥10000005" << 9 << false;
        QTest::newRow("1000010: all seven hold digits, no sign") << "1000010" << "100001000" << 0 << false;
        QTest::newRow("largest the boxes hold") << "9999999.99" << "999999999" << 0 << false;
        QTest::newRow("empty shows nothing") << "" << "·········" << 0 << false;
        QTest::newRow("eight digits are refused, not cut") << "12345678.9" << "·········" << 0 << true;
        QTest::newRow("negative") << "-5" << "·········" << 0 << true;
        QTest::newRow("not a number") << "abc" << "·········" << 0 << true;
        QTest::newRow("three decimals round as ##.00 does") << "0.125" << "······￥13" << 3 << false;
        QTest::newRow("rounding carries over the point") << "1234.999" << "··￥123500" << 7 << false;
        QTest::newRow("rounding up to eight digits is refused") << "9999999.995" << "·········" << 0 << true;
    }
    void amountCells()
    {
        QFETCH(QString, amount);
        QFETCH(QString, cells);
        QFETCH(int, sign);
        QFETCH(bool, refused);
        const AmountCells::Fill fill = AmountCells::forAmount(amount);
        QCOMPARE(cellsPicture(fill), cells);
        QCOMPARE(signCell(fill), sign);
        // Only the sign cell is shifted; each digit cell keeps shift 0.
        for (int m = 1; m <= AmountCells::Count; ++m)
            QCOMPARE(fill.cells[m - 1].shift, m == sign ? AmountCells::SignShift : 0);
        QCOMPARE(!fill.refusal.isEmpty(), refused);
    }

    // The box X is 100 and the spacing 15 tenths of a mm. The step rounds to 6 px, so cell m sits
    // at 100 + (9 - m) × 6: cell 1 at 148, cell 6 at 118, cell 7 at 112. The ￥ in cell 7 is drawn
    // 3 px left. Filling twice proves a second fill does not drift the positions.
    void cellsOnTheFormKeepTheirPlaceOverBindings()
    {
        // 1.5 mm at 3.78 is 5.67 px: the step rounds to 6 once and repeats.
        TemplateParams record;
        record.setAmountBoxX(100);
        record.setAmountBoxY(240);
        record.setAmountBoxSpacing(15);
        record.setAmountBoxFont(FontSpec{QStringLiteral("宋体"), 12, 0, 0, 0});
        FormModel form;
        form.reset(FormSetup{CanvasScale{3.78}, QSize(869, 480), true});
        for (int binding = 0; binding < 2; ++binding)
            QVERIFY(AmountCells::fill(form, record, QStringLiteral("1234.5")).isEmpty());
        const auto cell = [&](int m) { return form.element({ElementKind::AmountCell, m}); };
        QCOMPARE(cell(1).pos, QPoint(148, 240));
        QCOMPARE(cell(6).pos, QPoint(118, 240));
        QCOMPARE(cell(7).text, QStringLiteral("￥"));
        QCOMPARE(cell(7).pos, QPoint(112 - 3, 240));
        QVERIFY(cell(7).visible);
        QVERIFY(!cell(8).visible);

        // A refused amount leaves every cell empty and hidden.
        QVERIFY(!AmountCells::fill(form, record, QStringLiteral("12345678.9")).isEmpty());
        for (int m = 1; m <= AmountCells::Count; ++m)
            QVERIFY(!cell(m).visible && cell(m).text.isEmpty());

        // Not a remittance form: nothing is shown, whatever the amount.
        form.reset(FormSetup{CanvasScale{3.78}, QSize(869, 480), false});
        QVERIFY(AmountCells::fill(form, record, QStringLiteral("1234.5")).isEmpty());
        for (int m = 1; m <= AmountCells::Count; ++m)
            QVERIFY(!cell(m).visible);
    }

    // Four boxes take 305.5 as 0305, so they read 零|叁|零|伍|. 12345 needs five boxes, so it is
    // refused and every box is cleared.
    void capitalBoxesOnTheForm()
    {
        TemplateParams record;
        record.setCapitalCount(4);
        FormModel form;
        form.createCapitals(record);
        const auto boxes = [&] {
            QString out;
            for (int k = 1; k <= 4; ++k)
                out += form.element({ElementKind::Capital, k}).text + u'|';
            return out;
        };
        QVERIFY(CapitalAmount::fillBoxes(form, QStringLiteral("305.5")).isEmpty());
        QCOMPARE(boxes(), QStringLiteral("零|叁|零|伍|"));
        QVERIFY(!CapitalAmount::fillBoxes(form, QStringLiteral("12345")).isEmpty());
        QCOMPARE(boxes(), QStringLiteral("||||"));
    }
};

QTEST_MAIN(TestCapitalAmount)
#include "test_capital_amount.moc"
