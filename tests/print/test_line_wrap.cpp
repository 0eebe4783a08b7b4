#include "common/font_substitutions.h"
#include "form/form_model.h"
#include "form/text_metrics.h"
#include "print/line_wrap.h"
#include "template/template_params.h"

#include <QtTest>

using namespace zorvex;

namespace {

// The single font behind every split and measurement here. Measuring the expectations with the
// same font split uses keeps widthOf and the splitter in agreement.
ElementFont slotFont()
{
    ElementFont font;
    font.family = QStringLiteral("宋体");
    font.pointSize = 10;
    return font;
}

// Pixel width of text in slotFont, the measure every expected break below is derived from.
int widthOf(const QString& text)
{
    return textLabelSize(slotFont(), text).width();
}

} // namespace

class TestLineWrap : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any test, so every measurement below uses the same font setup.
    void initTestCase() { registerFontSubstitutions(); }

    // W is the measured width of `fitting` plus `extra` px.
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fitting");
        QTest::addColumn<int>("extra");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("rest");
        QTest::newRow("Chinese, exact fit") << "北京市海淀区" << "北京市海淀区" << 0 << "北京市海淀区" << "";
        // Extra −1 makes W one pixel narrower than the whole text, so the final character no
        // longer fits and moves to rest.
        QTest::newRow("Chinese, one px short: the last character goes")
            << "北京市海淀区" << "北京市海淀区" << -1 << "北京市海淀" << "区";
        // W fits only three characters, yet rest holds everything after them, though it is far
        // wider than W: there is no third line.
        QTest::newRow("Chinese, past two lines: line 2 keeps all the rest")
            << "北京市海淀区中关村大街27号院3号楼" << "北京市" << 0 << "北京市" << "海淀区中关村大街27号院3号楼";
        QTest::newRow("Latin breaks at the space")
            << "12 Main Street Apt 5" << "12 Main Street" << 0 << "12 Main Street" << "Apt 5";
        // One pixel short, "Street" no longer fits, and the break falls back to the earlier space
        // instead of cutting the word.
        QTest::newRow("Latin, one px short: the whole word goes")
            << "12 Main Street Apt 5" << "12 Main Street" << -1 << "12 Main" << "Street Apt 5";
        // With no space to break at, the word is cut after the last character that fits,
        // "Supercal".
        QTest::newRow("Latin word wider than the line is cut")
            << "Supercalifragilistic" << "Supercal" << 0 << "Supercal" << "ifragilistic";
        QTest::newRow("mixed: break between Chinese characters after Latin")
            << "上海市 Room 1203 浦东新区" << "上海市 Room 1203 浦" << 0 << "上海市 Room 1203 浦" << "东新区";
        // W reaches into "Build", but the Latin word is not cut; the break falls after the Chinese
        // characters.
        QTest::newRow("mixed: a Latin word after Chinese moves whole")
            << "中关村Building" << "中关村Build" << 0 << "中关村" << "Building";
        // Characters outside the BMP take two QChars each; W measured over the first one keeps
        // both halves of each pair together.
        QTest::newRow("a four-byte character is never cut")
            << "地址\U00020000\U00020001" << "地址\U00020000" << 0 << "地址\U00020000" << "\U00020001";
        QTest::newRow("a line break ends line 1") << "第一行\r\n第二行" << "第一行第二行" << 0 << "第一行" << "第二行";
        QTest::newRow("one character wider than the line stays") << "国" << "" << 1 << "国" << "";
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QString, fitting);
        QFETCH(int, extra);
        QFETCH(QString, first);
        QFETCH(QString, rest);
        // An empty fitting is not measured, so W is then just extra.
        const int width = (fitting.isEmpty() ? 0 : widthOf(fitting)) + extra;
        const LineWrap::Lines lines = LineWrap::split(text, slotFont(), width);
        QCOMPARE(lines.first, first);
        QCOMPARE(lines.rest, rest);
    }

    // A slot at x 300 on a 869 px canvas at 3.78 with a 20 mm margin: W = 869 − 76 − 300 = 493.
    // The bound that spares shaping is never below the shaped width, and close enough to spare it.
    void printedBoundCoversTheShapedWidth_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("text");
        const QStringList texts = {QStringLiteral("浙江省金华市义乌市稠城街道工人北路1234号"), QStringLiteral("AVAWAYTaTeToVaYoLTP.W,"),
                                   QStringLiteral("buyer1203@例子.com 0571-88881234"), QStringLiteral("ＴＢ２０２４　全角，标点。「」"),
                                   QStringLiteral("ひらがなカタカナ 한국어 주소"), QStringLiteral("Ærøskøbing Łódź ĳ"), QStringLiteral("1")};
        // Every family is paired with every text, giving 4 × 7 rows.
        for (const char* family : {"宋体", "楷体", "黑体", "Arial"}) {
            for (const QString& text : texts)
                QTest::addRow("%s %s", family, qPrintable(text.left(6))) << QString::fromUtf8(family) << text;
        }
    }
    void printedBoundCoversTheShapedWidth()
    {
        QFETCH(QString, family);
        QFETCH(QString, text);
        ElementFont font = slotFont();
        font.family = family;
        const CanvasScale scale{3.78};
        for (double points : {9.0, 12.0, 26.0}) {
            // printedWidth returns a callable for the given size and scale; its result is the
            // shaped width the bound is held against.
            const double shaped = LineWrap::printedWidth(font, points, scale)(text);
            const std::optional<double> bound = LineWrap::printedWidthBound(text, font, points, scale);
            QVERIFY(bound);
            // One em in canvas px: points to mm, then to px. For example 12 pt gives 12 × 25.4 /
            // 72 ≈ 4.23 mm, about 16 px at 3.78.
            const double emPx = Length::mm(points * 25.4 / 72.0).toCanvasPx(scale);
            // The bound may exceed the shaped width by at most 20% plus one and a half em, at each
            // of the three sizes.
            QVERIFY2(*bound >= shaped && *bound <= shaped * 1.2 + 1.5 * emPx,
                     qPrintable(QStringLiteral("%1 pt: bound %2, shaped %3").arg(points).arg(*bound).arg(shaped)));
        }
    }

    void printedBoundLeavesComplexTextToShaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("tab") << QStringLiteral("姓名\t张伟");
        QTest::newRow("combining accent") << QStringLiteral("Cafe\u0301");
        QTest::newRow("emoji") << QStringLiteral("好评\U0001F600");
        QTest::newRow("Arabic") << QStringLiteral("\u0633\u0644\u0627\u0645");
        QTest::newRow("Thai") << QStringLiteral("\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35");
        QTest::newRow("CJK extension B") << QStringLiteral("\U00020000");
    }
    void printedBoundLeavesComplexTextToShaping()
    {
        QFETCH(QString, text);
        // Only the absence of a bound is checked here, at 12 pt and scale 3.78.
        QVERIFY(!LineWrap::printedWidthBound(text, slotFont(), 12, CanvasScale{3.78}));
    }

    void wrap_data()
    {
        // Group 0 means Recipient, any other value Sender. A marginTenths of 200 is 20 mm, which
        // the earlier comment turns into 76 px at scale 3.78.
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("marginTenths");
        QTest::addColumn<QString>("label"); // what the slot label shows now
        QTest::addColumn<bool>("split");
        QTest::addColumn<bool>("secondShown");
        QTest::newRow("recipient that fits: one line") << 0 << 300 << 200 << "短地址" << true << false;
        // W = 869 − 76 − 793 = 0 px.
        QTest::newRow("W of 0 does not split") << 0 << 793 << 200 << "地址" << false << false;
        // W = 869 − 76 − 820 = −27 px.
        QTest::newRow("W below 0 does not split") << 0 << 820 << 200 << "地址" << false << false;
        QTest::newRow("sender left of the margin is never split")
            << 1 << 50 << 200 << "很长很长很长很长很长很长的发件人地址" << false << false;
        // At x 780, W = 869 − 76 − 780 = 13 px, narrower than the label, so a second line is
        // shown.
        QTest::newRow("sender reaching the margin is split") << 1 << 780 << 200 << "电话号码" << true << true;
    }
    void wrap()
    {
        QFETCH(int, group);
        QFETCH(int, left);
        QFETCH(int, marginTenths);
        QFETCH(QString, label);
        QFETCH(bool, split);
        QFETCH(bool, secondShown);
        LineWrap::Request request;
        request.text = label;
        request.font = slotFont();
        // The slot is exactly as wide as its unwrapped label.
        request.slot = QRect(QPoint(left, 100), textLabelSize(slotFont(), label));
        request.canvasWidth = 869;
        // The second WrapSpec value is the gap in px between the lines; secondLinePlace checks it
        // as height + 10.
        request.wrap = WrapSpec{marginTenths, 0};
        request.scale = CanvasScale{3.78};
        request.group = group == 0 ? SlotGroup::Recipient : SlotGroup::Sender;
        const LineWrap::Result result = LineWrap::wrap(request);
        QCOMPARE(result.split, split);
        QCOMPARE(result.showsSecond(), secondShown);
    }

    void secondLinePlace_data()
    {
        QTest::addColumn<bool>("alignRight");
        QTest::addColumn<double>("scale");
        QTest::newRow("左齐 at 3.78") << false << 3.78;
        QTest::newRow("右齐 at 3.78") << true << 3.78;
        QTest::newRow("左齐 at 2.0: the gap is not scaled") << false << 2.0;
    }
    void secondLinePlace()
    {
        QFETCH(bool, alignRight);
        QFETCH(double, scale);
        LineWrap::Request request;
        request.text = QStringLiteral("广东省深圳市南山区科技园");
        request.font = slotFont();
        request.slot = QRect(QPoint(100, 50), textLabelSize(slotFont(), request.text));
        request.scale = CanvasScale{scale};
        request.wrap = WrapSpec{100, 10};
        // W is exactly the width of the first six characters.
        const int marginPx = roundHalfEven(100 * scale / 10);
        // The canvas is built as slot x + margin + the width of six characters, so W = canvasWidth
        // − margin − x comes out at exactly that width.
        request.canvasWidth = 100 + marginPx + widthOf(QStringLiteral("广东省深圳市"));
        request.alignRight = alignRight;
        const LineWrap::Result result = LineWrap::wrap(request);
        QCOMPARE(result.first, QStringLiteral("广东省深圳市"));
        QCOMPARE(result.second, QStringLiteral("南山区科技园"));
        QVERIFY(result.showsSecond());
        const int height = textLabelSize(slotFont(), request.text).height();
        QCOMPARE(result.secondPos.y(), 50 + height + 10);
        // 右齐: line 2 ends where line 1 ends.
        const int end = result.secondPos.x() + widthOf(result.second);
        QCOMPARE(alignRight ? end : result.secondPos.x(), alignRight ? 100 + widthOf(result.first) : 100);
    }

    void secondLineOfOneSpaceStaysHidden()
    {
        LineWrap::Request request;
        request.text = QStringLiteral("收件人\n ");
        request.font = slotFont();
        request.slot = QRect(QPoint(10, 10), textLabelSize(slotFont(), request.text));
        request.canvasWidth = 869;
        request.scale = CanvasScale{3.78};
        request.wrap = WrapSpec{10, 0};
        const LineWrap::Result result = LineWrap::wrap(request);
        QVERIFY(result.split);
        QCOMPARE(result.second, QStringLiteral(" "));
        QVERIFY(!result.showsSecond());
    }

    void wrapAllOnTheForm()
    {
        TemplateParams record;
        // Two recipient and two sender slots are set up, all at x 600. Recipients get a 200-tenths
        // margin and senders 500 (50 mm, 189 px at 3.78, so sender W = 80 px), each with a 4 px
        // gap.
        record.setFormLength(2300);
        record.setSxrCount(2);
        record.setSxrField(1, QStringLiteral("地址"));
        record.setSxrField(2, QStringLiteral("旧字段"));
        record.setFxrCount(2);
        record.setFxrField(1, QStringLiteral("地址"));
        record.setFxrField(2, QStringLiteral("电话"));
        for (int n = 1; n <= 2; ++n) {
            record.setSxrPos(n, {600, 40 * n});
            record.setSxrFont(n, FontSpec{QStringLiteral("宋体"), 10, 0, 0, 0});
            record.setSxrWrap(n, {200, 4});
            record.setFxrPos(n, {600, 200 + 40 * n});
            record.setFxrFont(n, FontSpec{QStringLiteral("宋体"), 10, 0, 0, 0});
            record.setFxrWrap(n, {500, 4});
        }
        FormModel form;
        // A 869 px wide canvas at 3.78, the numbers behind every W here.
        form.reset(FormSetup{CanvasScale{3.78}, QSize(869, 480), false});
        form.createRecipient(record);
        form.createSender(record);
        const QString address = QStringLiteral("浙江省杭州市西湖区文三路西溪路交叉口");
        form.setText({ElementKind::RecipientSlot, 1}, address);
        form.setText({ElementKind::RecipientSlot, 2}, address);
        // Binding showed another text in the sender slot; the wrap takes the raw value again.
        form.setText({ElementKind::SenderSlot, 1}, QStringLiteral("南京市鼓楼区某某路"));

        // The callback gives a field's raw value by name, or std::nullopt when the record has
        // none.
        LineWrap::wrapAll(form, record, {QStringLiteral("地址")}, [&](const QString& field) -> std::optional<QString> {
            if (field == QStringLiteral("地址"))
                return QStringLiteral("江苏省南京市鼓楼区");
            return std::nullopt;
        });
        const auto element = [&](ElementKind kind, int n) { return form.element({kind, n}); };
        // W = 869 − 76 − 600 = 193 px.
        const QString first = element(ElementKind::RecipientSlot, 1).text;
        const QString second = element(ElementKind::RecipientSecondLine, 1).text;
        // The recipient is split from the text already on its slot, not from the callback's value
        // as the sender is.
        QCOMPARE(first + second, address);
        // The break is the last one that fits: one more character would pass 193.
        QVERIFY(widthOf(first) <= 193);
        QVERIFY(widthOf(first + second.left(1)) > 193);
        QVERIFY(element(ElementKind::RecipientSecondLine, 1).visible);
        QCOMPARE(element(ElementKind::RecipientSecondLine, 1).pos,
                 QPoint(600, 40 + element(ElementKind::RecipientSlot, 1).size.height() + 4));
        // A field the order table lacks: neither split nor given a second line.
        QCOMPARE(element(ElementKind::RecipientSlot, 2).text, address);
        QVERIFY(!element(ElementKind::RecipientSecondLine, 2).visible);
        // The sender slot reaching its 50 mm margin is split from the raw value; one without a value stays.
        QCOMPARE(element(ElementKind::SenderSlot, 1).text + element(ElementKind::SenderSecondLine, 1).text,
                 QStringLiteral("江苏省南京市鼓楼区"));
        QVERIFY(element(ElementKind::SenderSecondLine, 1).visible);
        // The callback has no value for 电话, so that slot keeps its label unsplit.
        QCOMPARE(element(ElementKind::SenderSlot, 2).text, QStringLiteral("电话"));
        QVERIFY(!element(ElementKind::SenderSecondLine, 2).visible);
    }
};

QTEST_MAIN(TestLineWrap)
#include "test_line_wrap.moc"
