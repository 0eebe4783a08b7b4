/*
 * Tests LabelSheet::arrange, which places numbered records in a grid of equal labels on each page,
 * and LabelPaperFiles, which picks the label paper from files under set/. The grid rows give
 * paper, feed, label size and record count with the expected grid, page count, page 2's first
 * record and last-page cells. Other tests cover fill order, the page-number position, rejecting
 * labels that cannot fit, paper-name validation, and falling back to the default sheet on missing
 * or bad paper files. All sizes are tenths of mm, so 2100 × 2970 is a 210 × 297 mm sheet.
 */
#include "common/app_dir.h"
#include "common/error.h"
#include "common/gbk_text_file.h"
#include "print/label_paper.h"
#include "print/label_sheet.h"

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

namespace {

// An unreadable file yields an empty array, so a missing file and an empty file compare equal.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QVERIFY returns only from this helper on failure; the calling test goes on to its own
    // checks.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestLabelSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void grid_data()
    {
        QTest::addColumn<int>("paperW");
        QTest::addColumn<int>("paperH");
        QTest::addColumn<int>("feed");
        QTest::addColumn<int>("labelW");
        QTest::addColumn<int>("labelH");
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("page2First");      // record (from 1) of page 2's first label, 0: none
        QTest::addColumn<QList<QPoint>>("lastPage"); // cells (column, row) of the last page
        // Vertical feed: 2100 / 1000 = 2 columns and 2970 / 500 = 5 rows, 10 labels a page. 23
        // records take 3 pages, page 2 starts at record 11, and the last page holds 3 labels down
        // column 1.
        QTest::newRow("A4 vertical feed") << 2100 << 2970 << 1 << 1000 << 500 << 23 << 2 << 5 << 3 << 11
                                          << QList<QPoint>{{1, 1}, {1, 2}, {1, 3}};
        // Horizontal feed turns the sheet to 2970 × 2100: 2 columns by 4 rows, 8 a page. 23
        // records take 3 pages, page 2 starts at record 9, and 7 are left for the last page.
        QTest::newRow("A4 horizontal feed turns the sheet") << 2100 << 2970 << 0 << 1000 << 500 << 23 << 2 << 4 << 3 << 9
                                                            << QList<QPoint>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 1}, {2, 2}, {2, 3}};
        QTest::newRow("a full last page") << 2100 << 2970 << 1 << 1000 << 500 << 20 << 2 << 5 << 2 << 11
                                          << QList<QPoint>{{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}};
        QTest::newRow("label as big as the sheet") << 2100 << 2970 << 1 << 2100 << 2970 << 2 << 1 << 1 << 2 << 2
                                                   << QList<QPoint>{{1, 1}};
        // With no records the grid is still computed, but there are no pages.
        QTest::newRow("no records") << 2100 << 2970 << 1 << 1000 << 500 << 0 << 2 << 5 << 0 << 0 << QList<QPoint>{};
    }
    void grid()
    {
        QFETCH(int, paperW);
        QFETCH(int, paperH);
        QFETCH(int, feed);
        QFETCH(int, labelW);
        QFETCH(int, labelH);
        QFETCH(int, records);
        QFETCH(int, columns);
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(int, page2First);
        QFETCH(QList<QPoint>, lastPage);
        const std::optional<LabelSheet> sheet = LabelSheet::arrange({paperW, paperH}, feed, labelW, labelH, records);
        // arrange returns an empty optional when no label fits; these rows all fit.
        QVERIFY(sheet);
        QCOMPARE(sheet->columns(), columns);
        QCOMPARE(sheet->rows(), rows);
        QCOMPARE(sheet->pages(), pages);
        if (page2First > 0)
            QCOMPARE(sheet->page(2).first().record + 1, page2First);
        QList<QPoint> cells;
        for (const LabelCell& cell : sheet->page(pages))
            cells.append({cell.column, cell.row});
        QCOMPARE(cells, lastPage);
        // Asking for a page past the last gives an empty list, not an error; with no records,
        // page(0) must be empty too.
        QVERIFY(sheet->page(pages + 1).isEmpty());

        // Every record is on exactly one page, in table order, each cell at its corner.
        int next = 0;
        for (int p = 1; p <= pages; ++p) {
            for (const LabelCell& cell : sheet->page(p)) {
                QCOMPARE(cell.record, next++);
                // Cells are packed with no margin or gap: column 2 of a 1000-wide label starts at
                // 100 mm, row 3 of a 500-high one at 100 mm.
                QCOMPARE(cell.left.toMm(), labelW * (cell.column - 1) / 10.0);
                QCOMPARE(cell.top.toMm(), labelH * (cell.row - 1) / 10.0);
            }
        }
        // Together with the in-order check, this proves every record appears exactly once.
        QCOMPARE(next, records);
    }

    void columnsFillTopToBottomFirst()
    {
        const auto sheet = LabelSheet::arrange({2100, 2970}, 1, 1000, 500, 23);
        QVERIFY(sheet);
        const QList<LabelCell> first = sheet->page(1);
        QCOMPARE(first.size(), 10);
        // Columns fill top to bottom first: index 4 is the last cell of column 1, and index 5
        // starts column 2.
        QCOMPARE(QPoint(first[4].column, first[4].row), QPoint(1, 5));
        QCOMPARE(QPoint(first[5].column, first[5].row), QPoint(2, 1));
    }

    void pageNumberUsesTheUnturnedPaper_data()
    {
        QTest::addColumn<int>("feed");
        QTest::newRow("vertical") << 1;
        QTest::newRow("horizontal") << 0;
    }
    void pageNumberUsesTheUnturnedPaper()
    {
        QFETCH(int, feed);
        const auto sheet = LabelSheet::arrange({2100, 2970}, feed, 1000, 500, 23);
        QVERIFY(sheet);
        // The page number is centred on the unturned 210 mm width whichever feed is used.
        // pageNumberTop(n) is n mm above the 297 mm foot: 15 → 282, 5 → 292.
        QCOMPARE(sheet->pageNumberLeft().toMm(), 105.0);
        QCOMPARE(sheet->pageNumberTop(15).toMm(), 282.0);
        QCOMPARE(sheet->pageNumberTop(5).toMm(), 292.0);
        const QSizeF page = sheet->pageLayout().fullRect(QPageLayout::Millimeter).size();
        // Only the page layout turns with horizontal feed, becoming 297 mm wide.
        QCOMPARE(page.width(), feed == 1 ? 210.0 : 297.0);
    }

    void noLabelFits_data()
    {
        QTest::addColumn<int>("labelW");
        QTest::addColumn<int>("labelH");
        QTest::newRow("width 0") << 0 << 500;
        QTest::newRow("height 0") << 1000 << 0;
        QTest::newRow("negative") << -1000 << 500;
        QTest::newRow("wider than the sheet") << 2101 << 500;
        QTest::newRow("higher than the sheet") << 1000 << 2971;
    }
    void noLabelFits()
    {
        QFETCH(int, labelW);
        QFETCH(int, labelH);
        // A zero, negative or one-tenth-too-large label gives no sheet, and so does a zero-size
        // paper.
        QVERIFY(!LabelSheet::arrange({2100, 2970}, 1, labelW, labelH, 23));
        QVERIFY(!LabelSheet::arrange({0, 0}, 1, 1000, 500, 23));
    }

    void paperNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QStringLiteral("标签纸 A4") << true;
        QTest::newRow("dots inside") << QStringLiteral("v1.2") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blank") << QStringLiteral("  ") << false;
        QTest::newRow("slash") << QStringLiteral("a/b") << false;
        QTest::newRow("backslash") << QStringLiteral("a\\b") << false;
        QTest::newRow("parent") << QStringLiteral("..") << false;
        QTest::newRow("parent inside") << QStringLiteral("x..y") << false;
        QTest::newRow("tab") << QStringLiteral("a\tb") << false;
        QTest::newRow("line feed") << QStringLiteral("a\nb") << false;
    }
    void paperNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        // Names are refused when empty, blank, containing a path separator or "..", or holding tab
        // or line-feed characters.
        QCOMPARE(LabelPaperFiles::isValidName(name), valid);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("set"));
        const LabelPaperFiles files{AppDir(dir.path())};
        bool refused = false;
        try {
            // An invalid name must make saveSize throw Error.
            files.saveSize(name, {1000, 800});
        } catch (const Error&) {
            refused = true;
        }
        QCOMPARE(refused, !valid);
        // Only files are listed, so the set/ directory itself does not count.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0); // nothing written beside set/
    }

    void paperInUse()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("set"));
        const AppDir appDir(dir.path());
        const LabelPaperFiles files(appDir);
        // With an empty set/ there is no paper list or choice, and the sheet is the default
        // PaperSize{}.
        QVERIFY(files.sheetInUse() == PaperSize{});
        QVERIFY(!files.startingName());
        QVERIFY(!files.listedNames());

        // A list without MorenPaper starts on its first paper; the sheet stays the default.
        GbkText::writeLines(appDir.path("set/paperList"), {QStringLiteral("标签纸"), QStringLiteral("小票")});
        QCOMPARE(files.startingName().value_or(QString()), QStringLiteral("标签纸"));
        QVERIFY(files.sheetInUse() == PaperSize{});

        GbkText::writeValue(appDir.path("set/morenpaper"), QStringLiteral("小票"));
        // The .p file holds the width and height in tenths of mm on two lines, giving a 1000 × 800
        // sheet.
        GbkText::writeLines(appDir.path("set/小票.p"), {"1000", "800"});
        QCOMPARE(files.chosenName().value_or(QString()), QStringLiteral("小票"));
        QVERIFY(files.sheetInUse() == (PaperSize{1000, 800}));

        // Bad paper files give the default sheet and stay as they are.
        for (const QByteArray& bytes : {QByteArray("abc\r\n2970\r\n"), QByteArray("1000\r\n"), QByteArray("")}) {
            writeBytes(appDir.path("set/小票.p"), bytes);
            QVERIFY(files.sheetInUse() == PaperSize{});
            QCOMPARE(fileBytes(appDir.path("set/小票.p")), bytes);
        }
        // A thermal label needs no paper file, and takes one order a sheet.
        for (const auto& [name, height] : {std::pair{QStringLiteral("热敏标签100×150"), 1500},
                                           std::pair{QStringLiteral("热敏标签100×180"), 1800}}) {
            QVERIFY(LabelPaperFiles::BuiltInNames.contains(name));
            GbkText::writeValue(appDir.path("set/MorenPaper"), name);
            QVERIFY(files.sheetInUse() == (PaperSize{1000, height}));
            // The built-in thermal sheet is exactly one label in size, so 3 records take 3 pages.
            const std::optional<LabelSheet> sheet = LabelSheet::arrange(files.sheetInUse(), 1, 1000, height, 3);
            QVERIFY(sheet);
            QCOMPARE(sheet->labelsPerPage(), 1);
            QCOMPARE(sheet->pages(), 3);
        }
        // A chosen name that would leave set/ is not followed.
        GbkText::writeValue(appDir.path("set/MorenPaper"), QStringLiteral("../小票"));
        QVERIFY(!files.chosenName());
        QVERIFY(files.sheetInUse() == PaperSize{});
    }
};

// GUI-less: these tests draw nothing and need no fonts or printers.
QTEST_GUILESS_MAIN(TestLabelSheet)
#include "test_label_sheet.moc"
