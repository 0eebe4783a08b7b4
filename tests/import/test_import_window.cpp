/*
 * Tests ImportWindow on a fixture folder, with a ScriptedPrompter that records messages instead of
 * showing them. Each test writes CSV files and builds the window on the folder. It shows the
 * window and waits until the first table has loaded. It then checks the numbered boxes, the
 * mapping behind them, the notes text and what the prompter received. The import runs on a worker
 * thread, so its results are awaited with the QTRY macros. Further tests cover a remembered
 * pairing, a bad synonym file, a cut-off export, cancelling, and folders with no table or with too
 * many columns.
 */
#include "import_fixture.h"
#include "marketplace_export.h"

#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "import/order_import.h"
#include "import/ui/import_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

using namespace zorvex;

class TestImportWindow : public QObject {
    Q_OBJECT
private:
    // Waits for the table the window loads once it is shown.
    static void showAndLoad(ImportWindow& window)
    {
        window.show();
        // QTRY_VERIFY keeps processing events until the window has a table, and fails after its
        // timeout.
        QTRY_VERIFY(window.table() != nullptr);
    }
    static void type(QLineEdit* box, const QString& text)
    {
        // Selecting the text first makes the typed text replace the box's contents instead of
        // adding to them.
        box->selectAll();
        QTest::keyClicks(box, text);
    }

private Q_SLOTS:
    void showingLoadsTheFirstTableWithItsPairing()
    {
        test::ImportFixture fixture;
        fixture.writeCsv(QStringLiteral("a.csv"), QStringLiteral("联系人,收货地址,买家留言\n张三,北京,快\n李四,上海,慢\n").toUtf8());
        fixture.writeCsv(QStringLiteral("b.csv"), QByteArray("x\n1\n"));
        ScriptedPrompter prompter;
        ImportWindow window(fixture.data(), CsvFolder(fixture.csvFolder()), prompter);
        QCOMPARE(window.windowTitle(), QStringLiteral("导入淘宝订单数据文件"));
        // Both files are listed at construction, before the window is shown; a table is loaded
        // only after showAndLoad.
        QCOMPARE(window.tableList()->count(), 2);
        showAndLoad(window);

        QCOMPARE(window.table()->name, QStringLiteral("a"));
        QCOMPARE(window.countBox()->text(), QStringLiteral("2"));
        QVERIFY(window.preview()->isEnabled());
        QCOMPARE(window.preview()->model()->columnCount(), 3);
        QCOMPARE(window.box(0)->text(), QStringLiteral("5"));   // 联系人 by name
        QCOMPARE(window.box(1)->text(), QStringLiteral("2"));   // 收货地址 is the export's name for 地址
        QCOMPARE(window.box(2)->text(), QStringLiteral("25"));  // 买家留言 is the export's name for 备注
        QCOMPARE(window.mapping().pairing(1), ImportMapping::Pairing::Synonym);
        QVERIFY(!window.mapping().isGuessed(1) && !window.mapping().isGuessed(2));
        // Only the synonym pairing gets a tooltip and its own style, so box 1 differs from box 0,
        // which matched by name.
        QVERIFY(!window.box(1)->toolTip().isEmpty() && window.box(0)->toolTip().isEmpty());
        QVERIFY(window.box(1)->styleSheet() != window.box(0)->styleSheet());
        QVERIFY(!window.rememberedBox()->isVisible());
        // Boxes are stacked 18 pixels apart from y 26, so row 2 sits at 26 + 2 × 18 = 62.
        QCOMPARE(window.box(0)->geometry(), QRect(20, 26, 18, 16));
        QCOMPARE(window.box(2)->geometry(), QRect(20, 62, 18, 16));
        QVERIFY(prompter.shown().isEmpty());
    }

    void fileOfUnknownNamesIsGuessedInYellow()
    {
        test::ImportFixture fixture;
        fixture.writeCsv(QStringLiteral("a.csv"), QStringLiteral("甲,乙\n1,2\n").toUtf8());
        ScriptedPrompter prompter;
        ImportWindow window(fixture.data(), CsvFolder(fixture.csvFolder()), prompter);
        showAndLoad(window);
        QCOMPARE(window.box(1)->text(), QStringLiteral("2"));
        QVERIFY(window.mapping().isGuessed(0) && window.mapping().isGuessed(1));
        // Guessed boxes are painted with this yellow, and the notes explain the colour.
        QVERIFY(window.box(0)->styleSheet().contains(QStringLiteral("#ffe38a")));
        QVERIFY(window.notesText().contains(QStringLiteral("黄色的对应号是按位置猜测的")));
    }

    void rememberedPairingIsOfferedWithAWayBack()
    {
        test::ImportFixture fixture;
        fixture.writeCsv(QStringLiteral("淘宝订单 2026-12-12.csv"), test::MarketplaceExport(3).bytes());
        ScriptedPrompter prompter;
        {
            // The first window's import stores the pairing it used, so a second window on the same
            // folder can offer it.
            ImportWindow first(fixture.data(), CsvFolder(fixture.csvFolder()), prompter);
            showAndLoad(first);
            QVERIFY(!first.rememberedBox()->isVisible());
            QCOMPARE(first.box(1)->text(), QStringLiteral("0"));
            type(first.box(1), QStringLiteral("13")); // 客户编号, by hand
            QTest::mouseClick(first.importButton(), Qt::LeftButton);
            // The last message carries the final count; QTRY waits for the worker thread to report
            // it.
            QTRY_COMPARE(prompter.messages().value(prompter.messages().size() - 1), QStringLiteral("共完成3条数据导入完成"));
            first.close();
        }
        ImportWindow window(fixture.data(), CsvFolder(fixture.csvFolder()), prompter);
        showAndLoad(window);
        // The offer appears checked, and the boxes already show the remembered 13.
        QVERIFY(window.rememberedBox()->isVisible() && window.rememberedBox()->isChecked());
        QCOMPARE(window.rememberedBox()->text(), QStringLiteral("使用上次的对应关系"));
        QCOMPARE(window.box(1)->text(), QStringLiteral("13"));
        QCOMPARE(window.mapping().pairing(1), ImportMapping::Pairing::Remembered);
        QCOMPARE(window.mapping().pairing(9), ImportMapping::Pairing::Synonym); // unchanged rows keep their mark
        QCOMPARE(window.mapping().fieldOf(9), QStringLiteral("联系人"));

        window.rememberedBox()->click(); // back to the automatic pairing
        QCOMPARE(window.box(1)->text(), QStringLiteral("0"));
        QCOMPARE(window.mapping().pairing(1), ImportMapping::Pairing::None);
        // Clicking again brings back the remembered 13, so the checkbox switches between the two
        // whole pairings.
        window.rememberedBox()->click();
        QCOMPARE(window.box(1)->text(), QStringLiteral("13"));

        // A screenshot is saved only when ZORVEX_SHOTS names a folder. processEvents lets the
        // resize take effect before the grab.
        if (const QString shots = qEnvironmentVariable("ZORVEX_SHOTS"); !shots.isEmpty()) {
            window.resize(1366, 700);
            QApplication::processEvents();
            window.grab().save(shots + QStringLiteral("/import-window-remembered.png"));
        }
        window.close();
    }

    void badSynonymFileGivesOneMessage()
    {
        test::ImportFixture fixture;
        // The window cannot use this synonym file. The tests below expect a single message and
        // pairing by the built-in rules.
        GbkText::writeLines(fixture.appDir().path(ColumnSynonyms::FileName), {QStringLiteral("收货人姓名 联系人")});
        fixture.writeCsv(QStringLiteral("a.csv"), QStringLiteral("收货人姓名,x\n张三,1\n").toUtf8());
        fixture.writeCsv(QStringLiteral("b.csv"), QStringLiteral("收货人姓名,y\n李四,1\n").toUtf8());
        ScriptedPrompter prompter;
        ImportWindow window(fixture.data(), CsvFolder(fixture.csvFolder()), prompter);
        showAndLoad(window);
        // Loading a second table must not repeat the warning; the prompter still holds one
        // message.
        window.loadTable(QStringLiteral("b"));
        QCOMPARE(prompter.messages().size(), 1);
        QVERIFY(prompter.messages().first().contains(QStringLiteral("本次按内置的列名对应")));
        QCOMPARE(window.box(0)->text(), QStringLiteral("5")); // the built-in rule
        window.close();
    }

    void ownMessagesDoNotReloadTypedNumbers()
    {
        test::ImportFixture fixture;
        fixture.writeCsv(QStringLiteral("a.csv"), QStringLiteral("联系人,收货地址\n张三,北京\n").toUtf8());
        ScriptedPrompter prompter;
        ImportWindow window(fixture.data(), CsvFolder(fixture.csvFolder()), prompter);
        showAndLoad(window);
        type(window.box(0), QStringLiteral("0"));
        type(window.box(1), QStringLiteral("0"));
        // A box typed by hand is not a guess. With both boxes 0 there is nothing to import, so the
        // import button gives the refusal.
        QVERIFY(!window.mapping().isGuessed(1));
        QTest::mouseClick(window.importButton(), Qt::LeftButton);
        QCOMPARE(prompter.messages(), QStringList{ImportMapping::NothingMappedMessage});

        // The window is activated again when a message box closes.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activation);
        // Processing events lets the window handle the activation before the boxes are checked;
        // the typed zeros must survive it.
        QApplication::processEvents();
        QCOMPARE(window.box(0)->text(), QStringLiteral("0"));
        // The mapping still holds the typed 0, not only the line edit.
        QCOMPARE(window.mapping().box(1), QStringLiteral("0"));

        type(window.box(1), QStringLiteral("99"));
        QTest::mouseClick(window.importButton(), Qt::LeftButton);
        // Item 99 does not exist, so the refusal names the column and the typed number, and
        // nothing is stored.
        QVERIFY(prompter.messages().last().contains(QStringLiteral("“收货地址”的对应号“99”")));
        QCOMPARE(fixture.storedRows(), 0);
    }

    void importsShowsCounterAndFinalMessage()
    {
        test::ImportFixture fixture;
        fixture.writeCsv(QStringLiteral("a.csv"), QStringLiteral("联系人,电话\n张三,010\n李四,020\n").toUtf8());
        ScriptedPrompter prompter;
        ImportWindow window(fixture.data(), CsvFolder(fixture.csvFolder()), prompter);
        showAndLoad(window);
        QTest::mouseClick(window.importButton(), Qt::LeftButton);
        // The import runs on its own thread; the window ends it when the worker reports.
        QTRY_COMPARE(prompter.messages(), QStringList{"共完成2条数据导入完成"});
        QCOMPARE(window.counterText(), QStringLiteral("已经完成导入数据：2条"));
        QCOMPARE(fixture.storedValues({"联系人", "电话"}), (QList<QStringList>{{"张三", "010"}, {"李四", "020"}}));
        // Both the table's stored rows and the order data's record count show the two imported
        // rows.
        QCOMPARE(fixture.data().orders().recordCount(), 2);
        QVERIFY(!window.isImporting() && window.backButton()->isEnabled());
    }

    // An export whose download stopped midway: the window says so before the import, and the
    // import names the file and the line and stores nothing.
    void cutOffExportIsRefused()
    {
        test::ImportFixture fixture;
        const QByteArray whole = test::MarketplaceExport(4).bytes();
        // The last order ends right after its buyer's name.
        const QByteArray lastName = GbkText::encode(QStringLiteral("收件人3"));
        // lastIndexOf finds the final buyer name, and left() keeps everything through its last
        // byte. The final line therefore has fewer cells than the header.
        const QByteArray cut = whole.left(whole.lastIndexOf(lastName) + lastName.size());
        const QString path = fixture.writeCsv(QStringLiteral("ExportOrderList.csv"), cut);
        ScriptedPrompter prompter;
        ImportWindow window(fixture.data(), CsvFolder(fixture.csvFolder()), prompter);
        showAndLoad(window);
        // The last entry of rowLines is the file line of the cut-off row, which both expected
        // texts must name.
        const int line = window.table()->rowLines.last();
        QVERIFY2(window.notesText().contains(QStringLiteral("这些行的单元格比列名少（文件可能没有下载完整），导入会被拒绝：第%1行").arg(line)),
                 qPrintable(window.notesText()));
        QTest::mouseClick(window.importButton(), Qt::LeftButton);
        QTRY_COMPARE(prompter.messages().size(), 1);
        QCOMPARE(prompter.messages().first(),
                 QStringLiteral("文件 %1 第 %2 行只有 10 个单元格，少于列名行的 23 列（文件可能没有下载完整）。\n"
                                "本次导入已全部撤销，订单表没有改变。").arg(path).arg(line));
        // The whole import is undone, so neither the table nor the order data gains a row.
        QCOMPARE(fixture.storedRows(), 0);
        QCOMPARE(fixture.data().orders().recordCount(), 0);
    }

    void cancelButtonStopsTheImport()
    {
        test::ImportFixture fixture;
        QByteArray csv = QStringLiteral("联系人\n").toUtf8();
        // ProgressEvery × 20 rows keep the import running long enough for the checks made right
        // after the click.
        for (int i = 0; i < OrderImport::ProgressEvery * 20; ++i)
            csv += "x\n";
        fixture.writeCsv(QStringLiteral("a.csv"), csv);
        ScriptedPrompter prompter;
        ImportWindow window(fixture.data(), CsvFolder(fixture.csvFolder()), prompter);
        showAndLoad(window);
        QTest::mouseClick(window.importButton(), Qt::LeftButton);
        // The window stays responsive while the rows go in; it cannot be left meanwhile.
        QVERIFY(window.isImporting() && !window.backButton()->isEnabled() && window.cancelButton()->isEnabled());
        // close() returns false while an import is running, so the window stays open.
        QVERIFY(!window.close());
        QTest::mouseClick(window.cancelButton(), Qt::LeftButton);
        // After cancelling, the only message is the cancellation notice and no row remains stored.
        QTRY_COMPARE(prompter.messages(), QStringList{OrderImport::CancelledMessage});
        QVERIFY(!window.isImporting() && window.backButton()->isEnabled());
        QCOMPARE(fixture.storedRows(), 0);
        QCOMPARE(fixture.data().orders().recordCount(), 0);
    }

    void messagesForNoTableAndLeftOutColumns()
    {
        test::ImportFixture fixture;
        ScriptedPrompter prompter;
        {
            // No CSV file exists yet, so this window loads no table and the import button only
            // asks for one.
            ImportWindow empty(fixture.data(), CsvFolder(fixture.csvFolder()), prompter);
            empty.show();
            QApplication::processEvents();
            QTest::mouseClick(empty.importButton(), Qt::LeftButton);
            QCOMPARE(prompter.messages(), QStringList{"请先选择表文件！"});
        }
        QStringList columns;
        for (int i = 1; i <= 62; ++i)
            columns << QStringLiteral("列%1").arg(i);
        fixture.writeCsv(QStringLiteral("wide.csv"), (columns.join(u',') + u'\n').toUtf8());
        ImportWindow window(fixture.data(), CsvFolder(fixture.csvFolder()), prompter);
        showAndLoad(window);
        // A header-only file of 62 columns gets boxes for indexes 0 to 59 only, and the notes name
        // the two columns left out.
        QVERIFY(window.box(59) && !window.box(60));
        QVERIFY(window.notesText().contains(QStringLiteral("第61列以后的列不能导入：列61、列62")));
    }
};

QTEST_MAIN(TestImportWindow)
#include "test_import_window.moc"
