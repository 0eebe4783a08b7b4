/*
 * Exercises the batch print window end to end against a fixture database and template folder. Each
 * test builds a PrintFixture, wraps it in a DialogSession that hands the window its data, session,
 * editor, prompter and selected-rows callback, then sets PDF output and a range and starts a job.
 * Jobs run on a worker thread, so tests wait for jobFinished before reading the labels, counters,
 * log rows and tally files. Other tests cover the refusal messages gathered by the fake prompter,
 * the range boxes' first state, and how showing the window reflects the record's feed direction
 * and zdse.cfg. The last test checks that the log-settings dialog stores its choices only on 确定.
 */
#include "print_fixture.h"

#include "common/font_substitutions.h"
#include "common/gbk_text_file.h"
#include "print/ui/batch_print_dialog.h"
#include "print/ui/print_log_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace zorvex;

namespace {

// Saves a picture of `widget` when ZORVEX_SCREENSHOT_DIR names a folder.
void screenshot(QWidget* widget, const QString& name)
{
    // An unset variable reads as empty, so ordinary runs write no picture files.
    const QString dir = qEnvironmentVariable("ZORVEX_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QDir(dir).filePath(name));
}

// Clicks 开始打印 and waits until the job has ended: the window prints on a worker thread.
bool runJob(BatchPrintDialog& dialog)
{
    // The spy exists before the click, so a job that ends inside click() is still counted. That is
    // why count() is checked before waiting. The 120 s wait bounds a hung job: wait() then returns
    // false and the caller's QVERIFY fails.
    QSignalSpy done(&dialog, &BatchPrintDialog::jobFinished);
    dialog.startButton()->click();
    return done.count() == 1 || done.wait(120000);
}

// Reuses PrintSession's constructors so a DialogSession is built straight from a fixture.
struct DialogSession : test::PrintSession {
    using PrintSession::PrintSession;
    // The lambda copies `selected`, so the window's later calls see the rows given here. The
    // default empty list means no selected rows, which the "no selected rows" case relies on.
    BatchPrintDialog::Parts parts(QList<int> selected = {})
    {
        return {data, session, editor, prompter, [selected] { return selected; }};
    }
};

} // namespace

// Lets BatchRange be a QTest data column and a QFETCH type.
Q_DECLARE_METATYPE(BatchRange)

class TestBatchPrintDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before any test draws text, so the Chinese font names in the templates resolve.
    void initTestCase() { registerFontSubstitutions(); }

    // The assertions imply two records: 5000 copies of each gives the /10000 total, and the later
    // span 2 to 9 at 2 copies prints only 2 forms.
    void jobRunsLiveAndStopsWithItsFormsCounted()
    {
        test::PrintFixture f;
        f.folder.exec({"INSERT INTO 淘宝订单 (联系人, 地址) VALUES ('李娜', '上海市浦东新区世纪大道100号')"});
        DialogSession s(f);
        BatchPrintDialog dialog(s.parts());
        dialog.setWindowTitle(QStringLiteral("批量打印:  ") + s.session.name());
        dialog.show();
        QTemporaryDir out;
        dialog.pdfBox()->setChecked(true);
        dialog.pdfPathBox()->setText(out.filePath("batch.pdf"));
        dialog.rangeButton(BatchRange::All)->click();
        dialog.copiesBox()->setValue(5000);

        // The job runs on a worker thread while this thread's event loop runs.
        QSignalSpy done(&dialog, &BatchPrintDialog::jobFinished);
        dialog.startButton()->click();
        // Read at once after the click, before the event loop turns, and checked at the end with
        // the other results.
        const bool sawJob = dialog.isPrinting();
        // The blink has not toggled yet, so the label starts in its normal colour.
        QCOMPARE(dialog.workLabel()->text(), QStringLiteral("正在打印∷∷"));
        QVERIFY(!dialog.startButton()->isEnabled());
        QVERIFY(!dialog.isWorkLabelRed());
        // The 500 ms blink and the progress run while the job prints.
        QTest::qWait(700);
        QVERIFY(dialog.isPrinting());
        QVERIFY(dialog.isWorkLabelRed());
        QVERIFY2(dialog.workBox()->text().endsWith(QStringLiteral("/10000")), qPrintable(dialog.workBox()->text()));
        screenshot(&dialog, "batch-print-during-job.png");
        // A second start while one runs does nothing.
        dialog.startPrinting();
        // The stop button has no accessor, so it is found by its text.
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("停止打印"))
                button->click();
        QVERIFY(done.count() == 1 || done.wait(120000));
        QCOMPARE(done.count(), 1);

        QVERIFY(sawJob);
        QVERIFY(!dialog.isPrinting());
        QVERIFY(dialog.startButton()->isEnabled());
        QCOMPARE(dialog.workLabel()->text(), QStringLiteral("打印已停止"));
        QVERIFY(!dialog.isWorkLabelRed());
        // After a stop, the box shows a bare number. toInt() on "n/10000" would give 0 and fail
        // the range check, so this also proves the total was dropped.
        const int drawn = dialog.workBox()->text().toInt();
        QVERIFY2(drawn >= 1 && drawn < 10000, qPrintable(dialog.workBox()->text()));
        // The boxes show the files, which already hold the stopped job's forms.
        QCOMPARE(dialog.todayBox()->text(), QString::number(drawn));
        QCOMPARE(dialog.totalBox()->text(), QString::number(drawn));
        // The log holds one row per form drawn.
        QCOMPARE(s.logRows(), drawn);
        QVERIFY(s.prompter.messages().isEmpty());

        // A second job adds to the counts.
        dialog.rangeButton(BatchRange::Span)->click();
        dialog.fromBox()->setText("2");
        dialog.toBox()->setText("9");
        dialog.copiesBox()->setValue(2);
        QVERIFY(runJob(dialog));
        QCOMPARE(dialog.workLabel()->text(), QStringLiteral("打印任务完成"));
        QCOMPARE(dialog.workBox()->text(), QStringLiteral("2"));
        QCOMPARE(dialog.totalBox()->text(), QString::number(drawn + 2));
        screenshot(&dialog, "batch-print-after-job.png");
    }

    // close() is refused while a job runs, and the window stays visible. When the job ends the
    // window is hidden, and the stopped job's forms are already in the log, the tally file and the
    // PDF.
    void closeBoxDuringJobEndsItAndKeepsTheCounts()
    {
        test::PrintFixture f;
        DialogSession s(f);
        BatchPrintDialog dialog(s.parts());
        dialog.show();
        QTemporaryDir out;
        dialog.pdfBox()->setChecked(true);
        dialog.pdfPathBox()->setText(out.filePath("closed.pdf"));
        dialog.rangeButton(BatchRange::All)->click();
        dialog.copiesBox()->setValue(10000);
        QSignalSpy done(&dialog, &BatchPrintDialog::jobFinished);
        dialog.startButton()->click();
        QVERIFY(dialog.isPrinting());
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());
        QVERIFY(done.wait(120000));
        QVERIFY(!dialog.isPrinting());
        QVERIFY(!dialog.isVisible());
        const int drawn = dialog.workBox()->text().toInt();
        QVERIFY(drawn >= 1 && drawn < 10000);
        QCOMPARE(s.logRows(), drawn);
        // Reads the tallies back from the app folder, so the counts are checked as stored on disk,
        // not only as shown.
        const PrintTallies tallies(f.folder.appDir());
        QCOMPARE(tallies.daily(QDate::currentDate()), drawn);
        QCOMPARE(tallies.total(), drawn);
        QVERIFY(QFile::exists(out.filePath("closed.pdf")));
    }

    // Three settings that print nothing, each with the single message the prompter must receive.
    void messagesOfJobsThatPrintNothing_data()
    {
        QTest::addColumn<BatchRange>("range");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("reversed range") << BatchRange::Span << "5" << "3" << QStringLiteral("打印范围设置错误！");
        QTest::newRow("range not numbers") << BatchRange::Span << "一" << "3" << QStringLiteral("打印范围应该填写整数!");
        QTest::newRow("no selected rows") << BatchRange::Selected << "" << "" << QStringLiteral("没有选定要打印的记录！");
    }
    // jobFinished is still emitted for a refused setting; otherwise runJob would wait the full 120
    // s and fail.
    void messagesOfJobsThatPrintNothing()
    {
        QFETCH(BatchRange, range);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        test::PrintFixture f;
        DialogSession s(f);
        BatchPrintDialog dialog(s.parts());
        QTemporaryDir out;
        dialog.pdfBox()->setChecked(true);
        dialog.pdfPathBox()->setText(out.filePath("none.pdf"));
        dialog.rangeButton(range)->click();
        dialog.fromBox()->setText(from);
        dialog.toBox()->setText(to);
        QVERIFY(runJob(dialog));
        QCOMPARE(s.prompter.messages(), QStringList{message});
        // The label must not claim success. The counters stay 0, and no PDF is created, not even
        // an empty one.
        QVERIFY(dialog.workLabel()->text() != QStringLiteral("打印任务完成"));
        QCOMPARE(dialog.workBox()->text(), QStringLiteral("0"));
        QCOMPARE(dialog.totalBox()->text(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(out.filePath("none.pdf")));
    }

    // In descending 联系人 order, record 1 is a row ahead of 买家D, so records 2 to 4 are D, C, B, as
    // `expected` lists.
    void workerPrintsTheWindowsRecordsInItsOrder()
    {
        // The window shows the orders sorted by 联系人 descending; the worker prints records 2 to
        // 4 of that order from its own connection.
        test::PrintFixture f;
        // Logging 联系人 makes logContacts() return the printed records in print order.
        // saveTemplate() stores this so the session loads it.
        f.params.setLogField(TemplateParams::LogField::Contact, QStringLiteral("联系人"));
        f.saveTemplate();
        for (const char* contact : {"买家B", "买家D", "买家A", "买家C"})
            f.folder.exec({QStringLiteral("INSERT INTO 淘宝订单 (联系人, 地址) VALUES ('%1', '地址')").arg(QString::fromUtf8(contact))});
        DialogSession s(f);
        Statement sorted = s.data.orders().statement();
        // The order is given both as a structured term and as its SQL text.
        sorted.setOrder({OrderTerm{QStringLiteral("联系人"), true}}, QStringLiteral("order by 联系人 desc"));
        s.data.orders().open(sorted);
        s.data.orders().moveToRow(4);
        BatchPrintDialog dialog(s.parts());
        QTemporaryDir out;
        const QString pdf = out.filePath("sorted.pdf");
        dialog.pdfBox()->setChecked(true);
        dialog.pdfPathBox()->setText(pdf);
        dialog.rangeButton(BatchRange::Span)->click();
        dialog.fromBox()->setText("2");
        dialog.toBox()->setText("4");
        QVERIFY(runJob(dialog));
        QCOMPARE(dialog.workLabel()->text(), QStringLiteral("打印任务完成"));
        const QStringList expected{QStringLiteral("买家D"), QStringLiteral("买家C"), QStringLiteral("买家B")};
        QCOMPARE(s.logContacts(), expected);
        QProcess text;
        // Needs pdftotext on PATH. Its output separates pages with form feeds, and empty pieces
        // are skipped, so each form is one page in order.
        text.start("pdftotext", {pdf, "-"});
        QVERIFY(text.waitForFinished());
        const QStringList pages = QString::fromUtf8(text.readAllStandardOutput()).split(u'\f', Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        for (int page = 0; page < 3; ++page)
            QVERIFY2(pages[page].contains(expected[page]), qPrintable(pages[page]));
        // The window's cursor never moved.
        QCOMPARE(s.data.orders().currentRow(), 4);
        QCOMPARE(s.prompter.messages(), QStringList());
    }

    void refusedRecordIsNamedOnce_data()
    {
        QTest::addColumn<BatchRange>("range");
        QTest::newRow("all") << BatchRange::All;
        QTest::newRow("current record") << BatchRange::Current;
    }
    // Both the capital boxes and the amount cells refuse -5, yet the message must appear only
    // once. With All, the cursor starts on row 0; with Current, it starts on row 1. In both runs
    // the cursor ends on record 2, the refused record.
    void refusedRecordIsNamedOnce()
    {
        // A remittance form: the capital boxes and the amount cells both refuse a negative amount.
        QFETCH(BatchRange, range);
        test::PrintFixture f;
        f.folder.exec({"INSERT INTO 淘宝订单 (联系人, 地址, 金额小写) VALUES ('李娜', '上海市浦东新区世纪大道100号', -5)"});
        // Four capital boxes and an amount-box font make both checks apply. The template is saved
        // under danju as 邮政汇款单.cs, opened by that name, and rebuild() loads it into the editor.
        f.params.setCapitalCount(4);
        for (int k = 1; k <= 4; ++k)
            f.params.setCapitalFont(k, FontSpec{QStringLiteral("宋体"), 12, 0, 0, 0});
        f.params.setAmountBoxFont(FontSpec{QStringLiteral("宋体"), 12, 0, 0, 0});
        f.params.saveToFile(f.folder.appDir().path(QStringLiteral("danju/邮政汇款单.cs")));
        DialogSession s(f);
        s.session.open(QStringLiteral("邮政汇款单"));
        s.editor.rebuild();
        s.data.orders().moveToRow(range == BatchRange::Current ? 1 : 0);
        BatchPrintDialog dialog(s.parts());
        QTemporaryDir out;
        dialog.pdfBox()->setChecked(true);
        dialog.pdfPathBox()->setText(out.filePath("refused.pdf"));
        dialog.rangeButton(range)->click();
        QVERIFY(runJob(dialog));
        QCOMPARE(s.prompter.messages(),
                 QStringList{QStringLiteral("第2条记录（联系人：李娜，地址：上海市浦东新区世纪大道100号）："
                                            "金额小写-5是负数，不能打印这条记录！")});
        // After the job the window's cursor rests on the refused record, numbered from 1.
        QCOMPARE(s.data.orders().recordNumber(), 2);
        QCOMPARE(dialog.workLabel()->text(), QStringLiteral("打印没有完成"));
    }

    // Return in the copies box must neither accept the dialog through a default button nor start a
    // job.
    void enterInTheCopiesBoxStartsNoJob()
    {
        test::PrintFixture f;
        DialogSession s(f);
        BatchPrintDialog dialog(s.parts());
        QSignalSpy finished(&dialog, &BatchPrintDialog::jobFinished);
        dialog.show();
        // Key events reach the spin box only once the window is exposed and focused.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.copiesBox()->setFocus();
        dialog.copiesBox()->selectAll();
        QTest::keyClicks(dialog.copiesBox(), QStringLiteral("3"));
        QTest::keyClick(dialog.copiesBox(), Qt::Key_Return);
        // Lets any queued reaction to Return run before the window's state is checked.
        QCoreApplication::processEvents();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.copiesBox()->value(), 3);
        QVERIFY(dialog.startButton()->isEnabled());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(s.prompter.messages(), QStringList());
    }

    // Both range boxes start at "1" and stay disabled until the Span button enables them.
    void rangeBoxesStartAtOne()
    {
        test::PrintFixture f;
        DialogSession s(f);
        BatchPrintDialog dialog(s.parts());
        screenshot(&dialog, "batch-print-opened.png");
        QCOMPARE(dialog.fromBox()->text(), QStringLiteral("1"));
        QCOMPARE(dialog.toBox()->text(), QStringLiteral("1"));
        QVERIFY(!dialog.fromBox()->isEnabled() && !dialog.toBox()->isEnabled());
        dialog.rangeButton(BatchRange::Span)->click();
        QVERIFY(dialog.fromBox()->isEnabled() && dialog.toBox()->isEnabled());
    }

    void activationShowsTheRecordAndZdse_data()
    {
        QTest::addColumn<bool>("zdse");
        QTest::newRow("without zdse.cfg the record's flag") << false;
        QTest::newRow("zdse.cfg 1 switches it on") << true;
    }
    // The template stores feed direction 1 and automatic printer set-up off. A zdse.cfg holding
    // "1\r\n" switches set-up on for the record when the window opens; without the file, the
    // record's own false shows.
    void activationShowsTheRecordAndZdse()
    {
        QFETCH(bool, zdse);
        test::PrintFixture f;
        f.params.setFeedDirection(1);
        f.params.setAutoSetPrinter(false);
        f.saveTemplate();
        if (zdse)
            writeFileAtomically(f.folder.appDir().path("zdse.cfg"), "1\r\n");
        DialogSession s(f);
        s.editor.setOffsetTexts("12", "-3");
        BatchPrintDialog dialog(s.parts());
        // The radio buttons are taken by order: index 1 is checked to read 垂直, and index 0 is
        // clicked as 水平.
        auto* vertical = dialog.findChildren<QRadioButton*>().at(1);
        QCOMPARE(vertical->text(), QStringLiteral("垂直"));
        QVERIFY(vertical->isChecked());
        QCheckBox* autoSet = nullptr;
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            if (box->text() == QStringLiteral("自动设置打印机"))
                autoSet = box;
        QVERIFY(autoSet);
        QCOMPARE(autoSet->isChecked(), zdse);
        QCOMPARE(s.session.record().autoSetPrinter(), zdse);
        // Showing the direction stored nothing; the user's 水平 stores it and turns set-up on.
        QCOMPARE(s.session.record().feedDirection(), 1);
        // Choosing a direction stores it on the record and also turns automatic set-up on.
        dialog.findChildren<QRadioButton*>().at(0)->click();
        QCOMPARE(s.session.record().feedDirection(), 0);
        QVERIFY(s.session.record().autoSetPrinter());
        QVERIFY(autoSet->isChecked());
        // 水平 and 垂直 of 位置校正 only show 左边距 and 上边距.
        const QList<QLineEdit*> edits = dialog.findChildren<QLineEdit*>();
        QStringList readOnly;
        for (QLineEdit* edit : edits)
            if (edit->isReadOnly())
                readOnly.append(edit->text());
        QVERIFY(readOnly.contains("12") && readOnly.contains("-3"));
    }

    void logSettingsStoreOnOkOnly_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("确定") << true;
        QTest::newRow("取消") << false;
    }
    // box(0), box(1) and box(4) hold the Contact, Address and Other fields. box(0) offers the
    // three given names.
    void logSettingsStoreOnOkOnly()
    {
        QFETCH(bool, ok);
        TemplateParams record;
        record.setLogField(TemplateParams::LogField::Address, "地址");
        PrintLogSettingsDialog dialog({"联系人", "地址", "邮政编码"}, record);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("选择打印记录保存内容"));
        QCOMPARE(dialog.box(0)->count(), 3);
        QCOMPARE(dialog.box(1)->currentText(), QStringLiteral("地址"));
        dialog.box(0)->setCurrentText("联系人");
        dialog.box(4)->setCurrentText(QString(60, QChar(0x5730)));
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == (ok ? QStringLiteral("确定") : QStringLiteral("取消")))
                button->click();
        QCOMPARE(dialog.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        QCOMPARE(record.logField(TemplateParams::LogField::Contact), ok ? QStringLiteral("联系人") : QString());
        QCOMPARE(record.logField(TemplateParams::LogField::Other), ok ? QString(50, QChar(0x5730)) : QString());
        // The Address field is the same either way: accepted unchanged or, on 取消, never touched.
        QCOMPARE(record.logField(TemplateParams::LogField::Address), QStringLiteral("地址"));
        screenshot(&dialog, "print-log-settings.png");
    }
};

QTEST_MAIN(TestBatchPrintDialog)
#include "test_batch_print_dialog.moc"
