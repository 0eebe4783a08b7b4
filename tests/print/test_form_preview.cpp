/*
 * Checks where FormPreview and FormRenderer put ink. Tests paint onto white A4-sized images at the
 * full preview scale, find the ink by scanning for dark pixels, and compare its place with the
 * canvas-to-preview conversion. They cover a hidden element drawn in the preview but left off
 * paper, offsets parsed from text that shift the ink by whole pixels, amount cells drawn only when
 * the options ask, and the ems offset questions asked before values are replaced.
 */
#include "print_fixture.h"

#include "common/font_substitutions.h"
#include "form/form_model.h"
#include "form/form_renderer.h"
#include "print/form_preview.h"
#include "print/preview_scale.h"

#include <QPainter>
#include <QtTest>

using namespace zorvex;

namespace {

// The smallest rectangle holding every pixel darker than mid-grey.
QRect inkOf(const QImage& image)
{
    // Starts empty and unites 1-pixel rectangles; uniting with an empty QRect yields the other
    // rectangle. An image with no dark pixel returns an empty rectangle.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

QImage blankPage(const FormPreview& preview, double pxPerMm)
{
    // The page size is in tenths of a mm, so A4 is 2100 × 2970, which pixels() turns into 793 ×
    // 1122 at 3.7776.
    const QSize page = preview.pageTenths();
    QImage image(PreviewScale::pixels(pxPerMm, page.width(), page.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

} // namespace

class TestFormPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFontSubstitutions(); }

    // One hidden recipient slot at (60, 70) canvas px: drawn in the preview, not on paper.
    void drawsAHiddenSlotWhereTheConversionPutsIt()
    {
        test::PrintFixture f;
        // One Sxr slot, no Fxr slots and an empty post group leave the hidden slot as the only
        // thing that can leave ink.
        f.params.setSxrCount(1);
        f.params.setFxrCount(0);
        f.params.setSxrPost(PostGroup{});
        f.saveTemplate();
        test::PrintSession s(f);
        s.editor.model().setVisible({ElementKind::RecipientSlot, 1}, false);
        FormPreview preview(s.data, s.session, s.editor.model());
        const double full = PreviewScale::choices().last().pxPerMm;
        QCOMPARE(full, 3.7776);

        QImage image = blankPage(preview, full);
        QCOMPARE(image.size(), QSize(793, 1122)); // A4 at 3.7776 px per mm
        {
            QPainter painter(&image);
            preview.draw(painter, full);
        }
        const QRect ink = inkOf(image);
        QVERIFY2(!ink.isEmpty(), "the hidden slot was not drawn");
        // round(60 / 3.78 × 3.7776) = 60, round(70 / 3.78 × 3.7776) = 70: the text's top-left corner.
        QVERIFY2(ink.left() >= 60 && ink.left() <= 63 && ink.top() >= 70 && ink.top() <= 76,
                 qPrintable(QString("ink at %1,%2").arg(ink.left()).arg(ink.top())));

        // 10 mm to the right and 5 mm down moves it by whole preview pixels of the formula.
        QVERIFY(preview.setOffsetXText(" 100 "));
        QVERIFY(preview.setOffsetYText("50"));
        QVERIFY(!preview.setOffsetXText("1o0")); // the last valid value stays
        QVERIFY(preview.offsets() == (PrintOffsets{100, 50}));
        QImage moved = blankPage(preview, full);
        {
            QPainter painter(&moved);
            preview.draw(painter, full);
        }
        QCOMPARE(inkOf(moved).topLeft() - ink.topLeft(), QPoint(98 - 60, 89 - 70));

        // The same form as printed leaves the hidden slot out.
        QImage paper = blankPage(preview, full);
        {
            QPainter painter(&paper);
            RenderOptions options;
            // Same conversion as the preview, but the renderer is used as for paper, so the hidden
            // slot must leave no ink.
            options.conversion = RenderConversion::onPreview(CanvasScale{3.78}, full, {});
            options.orderFields = s.data.orders().fieldNames();
            FormRenderer(s.editor.model(), s.session.record()).render(painter, options);
        }
        QVERIFY(inkOf(paper).isEmpty());
    }

    // An amount digit box prints on paper; the previews leave the boxes out.
    void amountBoxesAreLeftOut()
    {
        test::PrintFixture f;
        test::PrintSession s(f);
        FormModel& form = s.editor.model();
        const ElementId cell{ElementKind::AmountCell, 1};
        QVERIFY(form.contains(cell));
        form.setPos(cell, QPoint(300, 400));
        form.setText(cell, QStringLiteral("8"));
        form.setVisible(cell, true);
        const double full = RenderConversion::PreviewFullScale;
        // A 40 px window around the cell's converted position: 300 and 400 canvas px, divided by
        // 3.78 and multiplied by the full scale, rounded half to even.
        const QRect around(roundHalfEven(300 / 3.78 * full) - 2, roundHalfEven(400 / 3.78 * full) - 2, 40, 40);
        for (const bool amountCells : {true, false}) {
            QImage image(PreviewScale::pixels(full, 2100, 2970), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                RenderOptions options;
                options.conversion = RenderConversion::onPreview(CanvasScale{3.78}, full, {});
                options.amountCells = amountCells;
                FormRenderer(form, s.session.record()).render(painter, options);
            }
            // Ink appears in the window only when amountCells is set.
            QCOMPARE(!inkOf(image.copy(around)).isEmpty(), amountCells);
        }
    }

    void emsQuestions_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("newX");
        QTest::addColumn<int>("newY");
        // Limits are ±150 on both axes. A left offset outside them, either way, asks the same
        // question and becomes -10. A top offset asks 过大 or 过小 and becomes -20. When declined,
        // both questions are still asked and nothing changes.
        const QString left = QStringLiteral("对于当前单据，左边距数值过大，需要软件自动调整吗？");
        const QString big = QStringLiteral("对于当前单据，上边距数值过大，需要软件自动调整吗？");
        const QString small = QStringLiteral("对于当前单据，上边距数值过小，需要软件自动调整吗？");
        const QString leftDone = QStringLiteral("软件调整左边距为-10！");
        const QString topDone = QStringLiteral("软件调整上边距为-20！");
        QTest::newRow("within limits") << 150 << -150 << true << QStringList{} << 150 << -150;
        QTest::newRow("left too big") << 151 << 0 << true << QStringList{left, leftDone} << -10 << 0;
        QTest::newRow("left too small asks the same") << -151 << 0 << true << QStringList{left, leftDone} << -10 << 0;
        QTest::newRow("top too big") << 0 << 200 << true << QStringList{big, topDone} << 0 << -20;
        QTest::newRow("top too small") << 0 << -200 << true << QStringList{small, topDone} << 0 << -20;
        QTest::newRow("declined") << 300 << 300 << false << QStringList{left, big} << 300 << 300;
    }
    void emsQuestions()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        QFETCH(int, newX);
        QFETCH(int, newY);
        test::PrintFixture f;
        test::PrintSession s(f);
        FormPreview preview(s.data, s.session, s.editor.model());
        preview.setOffsets({x, y});
        QStringList asked;
        const auto ask = [&](const QString& question) {
            asked.append(question);
            return answer;
        };
        // Returns true only when something was out of range and the answer was yes.
        QCOMPARE(preview.checkEmsOffsets(ask, s.prompter), answer && !shown.isEmpty());
        // Questions come first, then the prompter's notices, in the order shown.
        QCOMPARE(asked + s.prompter.messages(), shown);
        QVERIFY(preview.offsets() == (PrintOffsets{newX, newY}));
    }
};

QTEST_MAIN(TestFormPreview)
#include "test_form_preview.moc"
