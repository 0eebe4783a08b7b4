#include "print_fixture.h"

#include "common/font_substitutions.h"
#include "form/form_model.h"
#include "print/form_print_job.h"
#include "print/form_printer.h"
#include "print/print_command.h"
#include "print/ui/batch_print_dialog.h"
#include "print/ui/print_controller.h"
#include "storage/address_lookup_settings.h"
#include "storage/shop_access.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <tuple>

using namespace zorvex;

namespace {

// The fixture's order without a postal code, the address lookup on over its 地址, and a postal
// table whose one row that address finds.
void lookupFindsTheCode(test::PrintFixture& f)
{
    f.folder.exec({QStringLiteral("UPDATE 淘宝订单 SET 邮政编码 = ''")});
    QSqlQuery(f.folder.databases().ownData())
        .exec(QStringLiteral("INSERT INTO 邮政编码 (邮政编码, 省市, 县市) VALUES ('314159', '北京市', '朝阳区')"));
    AddressLookupSettings{QStringLiteral("地址"), true}.save(f.folder.appDir());
}

// The window's data as its start-up opens it, address lookup settings included.
struct WindowSession : test::PrintSession {
    explicit WindowSession(test::PrintFixture& f) : PrintSession(f) { ShopAccess(data).loadAddressLookup(); }
};

// The words of a one-page PDF, in reading order.
QList<test::PdfWord> pageWords(const QString& pdf)
{
    QList<test::PdfWord> words = test::pdfWords(pdf);
    std::sort(words.begin(), words.end(), [](const test::PdfWord& a, const test::PdfWord& b) {
        return std::tie(a.yMm, a.xMm, a.text) < std::tie(b.yMm, b.xMm, b.text);
    });
    return words;
}

QString describe(const QList<test::PdfWord>& words)
{
    QStringList lines;
    for (const test::PdfWord& w : words)
        lines.append(QStringLiteral("%1 @ %2,%3").arg(w.text).arg(w.xMm, 0, 'f', 2).arg(w.yMm, 0, 'f', 2));
    return lines.join(u'\n');
}

} // namespace

// One record printed by print current, by the window's batch and by `zorvex print` is bound the
// same way, the postal digits the address lookup finds included.
class TestOneRecordThreeWays : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFontSubstitutions(); }

    void samePageAllThreeWays()
    {
        test::PrintFixture f;
        lookupFindsTheCode(f);
        QTemporaryDir out;

        // Print current, from the window's canvas after the window's binding.
        WindowSession window(f);
        PrintController controller(window.data, window.session, window.editor, window.prompter, nullptr, {});
        controller.bind();
        QString canvasDigits;
        for (int k = 1; k <= 6; ++k)
            canvasDigits += window.editor.model().element({ElementKind::RecipientPostDigit, k}).text;
        QCOMPARE(canvasDigits, QStringLiteral("314159"));
        const QString current = out.filePath("current.pdf");
        FormPrinter printer(window.data, window.session, window.editor.model());
        QVERIFY(printer.printCurrent(window.editor.offsets().value(),
                                     [&](const QPageLayout*) {
                                         const QPageLayout paper = printer.formPaper();
                                         return FormPrintJob::makePrinter(PrintTarget::pdf(current), &paper);
                                     },
                                     nullptr));

        // The window's batch, printed on its worker thread.
        const QString batch = out.filePath("batch.pdf");
        BatchPrintDialog dialog({window.data, window.session, window.editor, window.prompter, [] { return QList<int>(); }});
        dialog.show();
        dialog.pdfBox()->setChecked(true);
        dialog.pdfPathBox()->setText(batch);
        dialog.rangeButton(BatchRange::All)->click();
        QSignalSpy done(&dialog, &BatchPrintDialog::jobFinished);
        dialog.startButton()->click();
        QVERIFY(done.count() == 1 || done.wait(120000));
        QVERIFY2(window.prompter.messages().isEmpty(), qPrintable(window.prompter.messages().join(u'\n')));

        // The command line.
        const QString command = out.filePath("command.pdf");
        PrintCommand print;
        const test::CommandRun run = test::runCommand(
            print, f.folder.appDir(),
            {"--template", test::PrintFixture::TemplateName, "--records", "1", "--pdf", command, "--no-log"});
        QVERIFY2(run.code == 0, qPrintable(run.err));

        const QList<test::PdfWord> expected = pageWords(current);
        const QStringList digits = {"3", "1", "4", "1", "5", "9"};
        QStringList printedDigits;
        for (const test::PdfWord& w : expected) {
            if (w.text.size() == 1 && w.text.at(0).isDigit())
                printedDigits.append(w.text);
        }
        QVERIFY2(!printedDigits.isEmpty(), qPrintable(describe(expected)));
        // Digits of one row come back left to right once sorted by place.
        QCOMPARE(printedDigits, digits);
        for (const QString& pdf : {batch, command}) {
            const QList<test::PdfWord> words = pageWords(pdf);
            QVERIFY2(words.size() == expected.size(), qPrintable(pdf + ":\n" + describe(words) + "\nexpected:\n" + describe(expected)));
            for (qsizetype i = 0; i < words.size(); ++i) {
                QCOMPARE(words[i].text, expected[i].text);
                QVERIFY2(qAbs(words[i].xMm - expected[i].xMm) < 0.01 && qAbs(words[i].yMm - expected[i].yMm) < 0.01,
                         qPrintable(pdf + ":\n" + describe(words) + "\nexpected:\n" + describe(expected)));
                QCOMPARE(words[i].page, 1);
            }
        }
    }
};

QTEST_MAIN(TestOneRecordThreeWays)
#include "test_one_record_three_ways.moc"
