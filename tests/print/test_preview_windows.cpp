/*
 * Drives the print preview windows and the paper dialog through their own methods, with a test
 * prompter that records messages and answers input prompts. It covers paging a sheet of labels and
 * restoring the order cursor, a label too big for its sheet, and choosing and adding paper sizes
 * kept as GBK text files under set/. It also covers typing offsets into the form preview and a
 * yes/no prompt. Several tests save screenshots of the windows.
 */
#include "print_fixture.h"

#include "common/font_substitutions.h"
#include "common/gbk_text_file.h"
#include "print/label_paper.h"
#include "print/ui/form_preview_window.h"
#include "print/ui/label_preview_window.h"
#include "print/ui/paper_dialog.h"
#include "search/ui/yes_no_prompt.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

using namespace zorvex;

namespace {

// The fixture as a label template of 1000 × 500 with 23 orders.
void labelFixture(test::PrintFixture& f)
{
    f.params.setFormLength(1000);
    f.params.setFormHeight(500);
    f.params.setFeedDirection(1);
    f.saveTemplate();
    QSqlQuery q(f.folder.databases().orderDatabase());
    // Rows 2 to 23 join the fixture's own order, for 23 in all.
    for (int k = 2; k <= 23; ++k) {
        q.prepare(QStringLiteral("INSERT INTO 淘宝订单 (联系人, 地址, 邮政编码, 收) VALUES (?, '杭州', '310000', '')"));
        q.addBindValue(QStringLiteral("顾客%1").arg(k));
        QVERIFY(q.exec());
    }
}

} // namespace

class TestPreviewWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFontSubstitutions(); }

    void labelPreviewPagesAndKeepsTheCursor()
    {
        test::PrintFixture f;
        labelFixture(f);
        test::PrintSession s(f);
        // The cursor is set before the preview opens, so the test can check that paging brings it
        // back.
        s.data.orders().moveToRow(6);
        LabelPreviewWindow window(s.data, s.session, s.editor.model(), s.prompter, {}, nullptr);
        QCOMPARE(window.windowTitle(), QStringLiteral("打印预览窗口"));
        // The 23 orders fill three pages.
        QCOMPARE(window.pageCount(), 3);
        QCOMPARE(window.page(), 1);
        QCOMPARE(window.pageImage().size(), QSize(420, 594)); // A4 at 50%
        window.nextPage();
        window.nextPage();
        window.nextPage();
        // Three nextPage calls from page 1 stop at the last page, 3.
        QCOMPARE(window.page(), 3);
        window.previousPage();
        QCOMPARE(window.page(), 2);
        // Drawing moved from label to label; the order shown before is current again.
        QCOMPARE(s.data.orders().currentRow(), 6);
        QVERIFY(s.prompter.messages().isEmpty());
        window.resize(1366, 768);
        test::saveScreenshot(window, "label_preview.png");
    }

    void labelLargerThanTheSheetShowsOneMessage()
    {
        test::PrintFixture f;
        labelFixture(f);
        // A length of 2200 no longer fits the sheet: no pages, a null image and a single message.
        f.params.setFormLength(2200);
        f.saveTemplate();
        test::PrintSession s(f);
        LabelPreviewWindow window(s.data, s.session, s.editor.model(), s.prompter, {}, nullptr);
        QCOMPARE(window.pageCount(), 0);
        QVERIFY(window.pageImage().isNull());
        QCOMPARE(s.prompter.messages().size(), 1);
        QVERIFY(s.prompter.messages().first().contains(QStringLiteral("排不下标签")));
    }

    void paperDialogWithoutAList()
    {
        test::PrintFixture f;
        test::PrintSession s(f);
        PaperDialog dialog(s.session, s.prompter, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("选择纸张大小"));
        // Without a paper list, the dialog tells of it once while it is built.
        QCOMPARE(s.prompter.messages(), QStringList{QStringLiteral("Not")});
        auto* papers = dialog.findChildren<QComboBox*>().last();
        QCOMPARE(papers->count(), LabelPaperFiles::BuiltInNames.size());
        // The first built-in paper shows a size a 保存 could keep, and nothing is written yet.
        QCOMPARE(dialog.widthTenths(), 2100);
        QCOMPARE(dialog.heightTenths(), 2970);
        // Showing a built-in paper writes no file.
        QVERIFY(!QFile::exists(f.folder.appDir().path("set/A4.p")));

        // A paper without its file shows 2101 × 2970 and is saved at once.
        dialog.choosePaper(QStringLiteral("A4"));
        QCOMPARE(dialog.widthTenths(), 2101);
        QCOMPARE(dialog.heightTenths(), 2970);
        // The new size file holds width and height on two lines, and MorenPaper records A4 as the
        // chosen paper.
        QCOMPARE(GbkText::readLines(f.folder.appDir().path("set/A4.p")), (QStringList{"2101", "2970"}));
        QCOMPARE(GbkText::readFirstLine(f.folder.appDir().path("set/MorenPaper")).value_or(QString()), QStringLiteral("A4"));

        // A damaged paper file is told about and left as it is.
        GbkText::writeLines(f.folder.appDir().path("set/A5.p"), {"abc"});
        dialog.choosePaper(QStringLiteral("A5"));
        // The shown width falls back to 2100, the file stays as it is, and the message names A5.
        QCOMPARE(dialog.widthTenths(), 2100);
        QCOMPARE(s.prompter.messages().last(), LabelPaperFiles::BadFileFormat.arg("A5"));
        QCOMPARE(GbkText::readLines(f.folder.appDir().path("set/A5.p")), QStringList{"abc"});
    }

    void paperDialogAddsPapers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("added");
        QTest::newRow("new") << QStringLiteral("标签纸") << QStringLiteral("新纸张添加成功！") << true;
        QTest::newRow("listed") << QStringLiteral("小票") << QStringLiteral("纸张名称 小票 已经存在！请重新输入添加纸张！") << false;
        QTest::newRow("leaves set/") << QStringLiteral("../x") << LabelPaperFiles::BadNameMessage << false;
        // Empty input adds nothing and shows no message.
        QTest::newRow("empty") << QString() << QString() << false;
    }
    void paperDialogAddsPapers()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(bool, added);
        test::PrintFixture f;
        const AppDir& appDir = f.folder.appDir();
        // A paper list with one entry and its size file, 800 × 1200.
        GbkText::writeLines(appDir.path("set/paperList"), {QStringLiteral("小票")});
        GbkText::writeLines(appDir.path("set/小票.p"), {"800", "1200"});
        test::PrintSession s(f);
        PaperDialog dialog(s.session, s.prompter, nullptr);
        // Without MorenPaper the first listed paper is shown; the thermal labels are offered beside the list.
        QCOMPARE(dialog.paperName(), QStringLiteral("小票"));
        auto* papers = dialog.findChildren<QComboBox*>().last();
        QCOMPARE(papers->count(), 1 + LabelPaperFiles::ThermalNames.size());
        QCOMPARE(dialog.widthTenths(), 800);
        QCOMPARE(dialog.heightTenths(), 1200);
        QVERIFY(s.prompter.messages().isEmpty());

        // The queued text answers the name prompt that addPaper raises.
        s.prompter.queueInput(name);
        dialog.addPaper();
        QCOMPARE(s.prompter.messages(), message.isEmpty() ? QStringList() : QStringList{message});
        const QStringList list = GbkText::readLines(appDir.path("set/paperList"));
        QCOMPARE(list.size(), added ? 2 : 1);
        if (added)
            QCOMPARE(GbkText::readLines(appDir.path("set/" + name + ".p")), (QStringList{"2100", "2970"}));
        // The "../x" name must not create a file outside set/.
        QVERIFY(!QFile::exists(appDir.path("x.p")));
        dialog.resize(dialog.sizeHint());
        test::saveScreenshot(dialog, "paper_dialog.png");
    }

    void formPreviewTypedOffsets()
    {
        test::PrintFixture f;
        test::PrintSession s(f);
        int printed = 0;
        // The prompt callback always answers false; the print callback only counts calls, so the
        // test can check it never ran.
        FormPreviewWindow window(s.data, s.session, s.editor, s.prompter, [](const QString&) { return false; },
                                 [&] { ++printed; }, nullptr);
        QCOMPARE(window.windowTitle(), QStringLiteral("预览快递单打印效果"));
        QCOMPARE(window.pageImage().size(), QSize(420, 594));
        QCOMPARE(window.pageText(), QStringLiteral("第 1 共 1 页"));
        window.offsetXBox()->clear();
        QTest::keyClicks(window.offsetXBox(), "12");
        // Valid digits go straight into the editor's offset text.
        QCOMPARE(s.editor.offsetXText(), QStringLiteral("12"));
        QTest::keyClicks(window.offsetXBox(), "x");
        // A non-digit brings the message once, and the offsets keep 12.
        QCOMPARE(s.prompter.messages(), QStringList{QStringLiteral("请输入正确数字！")});
        QCOMPARE(window.preview().offsets().xTenths, 12); // the last valid value stays
        window.resize(1366, 768);
        test::saveScreenshot(window, "form_preview.png");
        QCOMPARE(printed, 0);
    }

    // The EMS form's question, as the window asks it.
    void emsQuestionPrompt()
    {
        // Built with only the question text; the title is the prompt's own.
        YesNoPrompt prompt(QStringLiteral("对于当前单据，左边距数值过大，需要软件自动调整吗？"));
        QCOMPARE(prompt.windowTitle(), QStringLiteral("提示窗口"));
        prompt.resize(prompt.sizeHint());
        test::saveScreenshot(prompt, "ems_question.png");
    }
};

QTEST_MAIN(TestPreviewWindows)
#include "test_preview_windows.moc"
