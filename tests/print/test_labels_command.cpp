/*
 * Tests label printing end to end: labelFixture turns the print fixture into a 100 × 50 mm label
 * template over 23 orders. LabelsCommand is then run like a command line to print every sheet into
 * a PDF. The PDF is read back with test::pdfWords to check each contact's page and position and
 * each page's number. Other tests print one page with LabelPrinter::printPages and confirm the
 * order cursor is restored. They also check exit code 1 when the label does not fit the chosen
 * paper and exit code 2 for wrong arguments.
 */
#include "print_fixture.h"

#include "common/font_substitutions.h"
#include "common/gbk_text_file.h"
#include "print/form_print_job.h"
#include "print/label_printer.h"
#include "print/labels_command.h"
#include "support/test_support.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace zorvex;

namespace {

// Where a label's canvas point lands on a 1200-dpi page, in mm: whole printer dots of
// (px / 3.78 + cell + offset) × dots per mm, back to mm.
double expectedMm(double px, double cellMm, int offsetTenths)
{
    // Fixed at 1200 dpi and a 3.78 px/mm canvas: 47.33 dots per mm. For px 60 in the first cell,
    // 60 / 3.78 = 15.87 mm, giving 751.3 → 751 dots → 15.90 mm.
    const double dotsPerMm = 1200 / 180.0 * 7.1;
    return std::nearbyint((px / 3.78 + cellMm + offsetTenths / 10.0) * dotsPerMm) / (1200 / 25.4);
}

QString contactOf(int record)
{
    // Record k gets 顾客 plus the k-th character, so records 0 to 23 get distinct contacts that can
    // be matched exactly in the PDF.
    static const QString marks = QStringLiteral("一二三四五六七八九十百千万东南西北春夏秋冬天地人");
    return QStringLiteral("顾客") + marks.at(record);
}

// The fixture as a label template of 1000 × 500 with 23 orders, named by contactOf().
void labelFixture(test::PrintFixture& f, int feed, int offsetX, int offsetY)
{
    // Sizes are tenths of mm (100 × 50 mm); sender slots and the post group are removed so each
    // label carries only the recipient fields.
    f.params.setFormLength(1000);
    f.params.setFormHeight(500);
    f.params.setFeedDirection(feed);
    f.params.setOffsetX(offsetX);
    f.params.setOffsetY(offsetY);
    f.params.setFxrCount(0);
    f.params.setSxrPost(PostGroup{});
    f.saveTemplate();
    QSqlQuery q(f.folder.databases().orderDatabase());
    // The table is emptied first so exactly these 23 rows exist, in insert order.
    QVERIFY(q.exec(QStringLiteral("DELETE FROM 淘宝订单")));
    for (int k = 0; k < 23; ++k) {
        q.prepare(QStringLiteral("INSERT INTO 淘宝订单 (联系人, 地址, 邮政编码, 收) VALUES (?, '杭州', '310000', '')"));
        q.addBindValue(contactOf(k));
        QVERIFY(q.exec());
    }
}

} // namespace

class TestLabelsCommand : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFontSubstitutions(); }

    void printsEverySheetIntoAPdf_data()
    {
        QTest::addColumn<int>("offsetX");
        QTest::addColumn<int>("offsetY");
        QTest::newRow("no offsets") << 0 << 0;
        QTest::newRow("right 5 mm, up 2 mm") << 50 << -20;
    }
    void printsEverySheetIntoAPdf()
    {
        QFETCH(int, offsetX);
        QFETCH(int, offsetY);
        test::PrintFixture f;
        labelFixture(f, 1, offsetX, offsetY);
        QTemporaryDir out;
        const QString pdf = out.filePath("labels.pdf");
        LabelsCommand command;
        const test::CommandRun run =
            test::runCommand(command, f.folder.appDir(), {"--template", test::PrintFixture::TemplateName, "--pdf", pdf});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // The command reports its page count and grid on stdout: 23 orders on 2 × 5 sheets make 3
        // pages.
        QVERIFY2(run.out.contains("3 pages of 2 x 5"), qPrintable(run.out));

        const QList<test::PdfWord> words = test::pdfWords(pdf);
        QVERIFY(!words.isEmpty());
        for (int k = 0; k < 23; ++k) {
            // This follows the columns-first fill: k = 17 is on page 2, in column 2, row 3, at a
            // cell 100 mm right and 100 mm down.
            const int page = k / 10 + 1, column = k % 10 / 5 + 1, row = k % 5 + 1;
            const double ex = expectedMm(60, 100.0 * (column - 1), offsetX);
            const double ey = expectedMm(70, 50.0 * (row - 1), offsetY);
            const auto found = std::find_if(words.begin(), words.end(),
                                            [&](const test::PdfWord& w) { return w.text == contactOf(k); });
            QVERIFY2(found != words.end(), qPrintable(contactOf(k)));
            QCOMPARE(found->page, page);
            QVERIFY2(qAbs(found->xMm - ex) <= 0.2 && qAbs(found->yMm - ey) <= 0.2,
                     qPrintable(QString("%1 at %2,%3, expected %4,%5").arg(contactOf(k)).arg(found->xMm).arg(found->yMm).arg(ex).arg(ey)));
        }
        for (int page = 1; page <= 3; ++page) {
            const auto number = std::find_if(words.begin(), words.end(), [&](const test::PdfWord& w) {
                return w.page == page && w.text == QString::number(page);
            });
            QVERIFY(number != words.end());
            const double dotsPerMm = 1200 / 180.0 * 7.1, mmPerDot = 25.4 / 1200;
            // Every page number sits at 105 mm across and 282 mm down, run through the same dot
            // rounding.
            QVERIFY(qAbs(number->xMm - std::nearbyint(105 * dotsPerMm) * mmPerDot) <= 0.2);
            QVERIFY(qAbs(number->yMm - std::nearbyint(282 * dotsPerMm) * mmPerDot) <= 0.2);
        }
        // Nothing may print past page 3.
        QVERIFY(std::none_of(words.begin(), words.end(), [](const test::PdfWord& w) { return w.page > 3; }));
    }

    // The preview's 打印 prints the page shown: page 2 alone starts with the 11th order, and the
    // order cursor is back where it was.
    void printsOnePage()
    {
        test::PrintFixture f;
        labelFixture(f, 1, 0, 0);
        test::PrintSession s(f);
        // The cursor is moved off the first row so the restore check below can see whether
        // printing put it back.
        s.data.orders().moveToRow(4);
        LabelPrinter printer(s.data, s.session, s.editor.model());
        const LabelSheet sheet = printer.arrange(PaperSize{});
        QTemporaryDir out;
        const QString pdf = out.filePath("page2.pdf");
        const QPageLayout layout = sheet.pageLayout();
        // Only page 2 is printed into its own PDF, so it appears as page 1 of that file.
        printer.printPages(FormPrintJob::makePrinter(PrintTarget::pdf(pdf), &layout), sheet, 2, 2, {}, 10);
        const QList<test::PdfWord> words = test::pdfWords(pdf);
        QVERIFY(std::all_of(words.begin(), words.end(), [](const test::PdfWord& w) { return w.page == 1; }));
        QStringList contacts;
        for (const test::PdfWord& w : words)
            if (w.text.startsWith(QStringLiteral("顾客")))
                contacts.append(w.text);
        QCOMPARE(contacts.size(), 10);
        // Page 2 holds records 10 to 19, so contact 9 from page 1 must be absent.
        QVERIFY(contacts.contains(contactOf(10)) && contacts.contains(contactOf(19)) && !contacts.contains(contactOf(9)));
        const auto number = std::find_if(words.begin(), words.end(), [](const test::PdfWord& w) { return w.text == "2"; });
        QVERIFY(number != words.end());
        QVERIFY(qAbs(number->yMm - std::nearbyint(287 * 1200 / 180.0 * 7.1) * 25.4 / 1200) <= 0.2); // 10 mm above the foot
        QCOMPARE(s.data.orders().currentRow(), 4);
    }

    void refusesALabelThatDoesNotFit()
    {
        test::PrintFixture f;
        labelFixture(f, 1, 0, 0);
        GbkText::writeValue(f.folder.appDir().path("set/MorenPaper"), QStringLiteral("窄纸"));
        // A 900-wide paper cannot hold a 1000-wide label, so the command must exit 1 with the
        // message and create no PDF.
        GbkText::writeLines(f.folder.appDir().path("set/窄纸.p"), {"900", "2970"});
        QTemporaryDir out;
        LabelsCommand command;
        const test::CommandRun run = test::runCommand(
            command, f.folder.appDir(), {"--template", test::PrintFixture::TemplateName, "--pdf", out.filePath("x.pdf")});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QStringLiteral("排不下标签")), qPrintable(run.err));
        QVERIFY(!QFile::exists(out.filePath("x.pdf")));
    }

    void wrongUsage()
    {
        test::PrintFixture f;
        LabelsCommand command;
        // A missing --pdf, or --pdf with no value, is a usage error with exit code 2.
        QCOMPARE(test::runCommand(command, f.folder.appDir(), {"--template", "x"}).code, 2);
        QCOMPARE(test::runCommand(command, f.folder.appDir(), {"--pdf"}).code, 2);
    }
};

QTEST_MAIN(TestLabelsCommand)
#include "test_labels_command.moc"
