/*
 * Checks batch printing of order forms: which records and copies a BatchPrinter draws, in what
 * order, and what it leaves in the print log and in the daily and total tallies. Batch wraps a
 * PrintSession with a PrintTallies and sends each request to a PDF or CUPS target through a
 * printer factory, copying in the editor's offsets. TenOrders gives ten records whose contacts
 * tell the pages apart, read back with pdfinfo and pdftotext. The last cases check PrintTallies'
 * file parsing, the zdse.cfg switch and the cutting of the log mapping without printing anything.
 */
#include "print_fixture.h"

#include "common/font_substitutions.h"
#include "common/gbk_text_file.h"
#include "print/batch_printer.h"
#include "print/cups_queue.h"
#include "print/form_print_job.h"
#include "print/print_tallies.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace zorvex;

namespace {

// The fixture's one order plus the nine that TenOrders inserts.
constexpr int Records = 10;

// Record k's 联系人: the fixture's first order is 张伟, the others 买家02 to 买家10.
QString contactOf(int record)
{
    // arg(record, 2, 10, '0') pads to two digits: record 2 gives 买家02 and record 10 gives 买家10.
    return record == 1 ? QStringLiteral("张伟") : QStringLiteral("买家%1").arg(record, 2, 10, QLatin1Char('0'));
}

QStringList contactsOf(const QList<int>& records)
{
    QStringList contacts;
    for (int record : records)
        contacts.append(contactOf(record));
    return contacts;
}

// Returns the tool's stdout within Qt's default 30-second wait; a tool that fails to start gives
// empty text.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pageCount(const QString& pdf)
{
    // An unreadable PDF gives -1, which matches no expected count and leaves pageContacts with no
    // page to read.
    const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The contact printed on each page, read back page by page.
QStringList pageContacts(const QString& pdf)
{
    // Takes the first contact on each page. A page without one adds an empty string, so the list
    // length still equals the page count.
    static const QRegularExpression contact(QStringLiteral("张伟|买家\\d\\d"));
    QStringList contacts;
    for (int page = 1, pages = pageCount(pdf); page <= pages; ++page) {
        const QString text = run("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
        contacts.append(contact.match(text).captured());
    }
    return contacts;
}

// Each print uses a fresh BatchPrinter over the session's data and the editor's model unless one
// is passed in, and a fresh log writer on the print log.
struct Batch : test::PrintSession {
    // The tallies live in the fixture's app folder, which is where the tally files are checked.
    explicit Batch(test::PrintFixture& f) : PrintSession(f), tallies(f.folder.appDir()) {}

    BatchOutcome print(BatchRequest request, const QString& pdf, BatchPrinter* printer = nullptr)
    {
        return printTo(request, PrintTarget::pdf(pdf), printer);
    }
    BatchOutcome printTo(BatchRequest request, const PrintTarget& target, BatchPrinter* printer = nullptr)
    {
        // A passed-in printer, which may carry progress or cancel hooks, replaces the one made
        // here.
        BatchPrinter own(data, session, editor.model());
        BatchPrinter& batch = printer ? *printer : own;
        // The request's offsets are overwritten with the editor's, so callers leave that member
        // empty.
        request.offsets = editor.offsets().value();
        PrintLogWriter log(data.databases().printLog(), 4);
        return batch.print(request,
                           [&](const QPageLayout*) {
                               // The given layout is ignored. The form printer's paper is read
                               // when the job is made, so the page follows the saved template.
                               const QPageLayout paper = batch.formPrinter().formPaper();
                               return FormPrintJob::makePrinter(target, &paper);
                           },
                           &log, &tallies);
    }
    // Today's count, since every batch here prints on the current date.
    qint64 today() const { return tallies.daily(QDate::currentDate()); }
    PrintTallies tallies;
};

// Ten orders, the log mapping 收件人 = 联系人.
struct TenOrders : test::PrintFixture {
    // Records 2 to 10 get addresses 地址2 to 地址10 and one postcode. The log's Contact field is
    // mapped to 联系人, so logContacts can be compared with the page contacts.
    TenOrders()
    {
        QStringList inserts;
        for (int k = 2; k <= Records; ++k)
            inserts.append(QStringLiteral("INSERT INTO 淘宝订单 (联系人, 地址, 邮政编码) VALUES ('%1', '地址%2', '100020')")
                               .arg(contactOf(k)).arg(k));
        folder.exec(inserts);
        params.setLogField(TemplateParams::LogField::Contact, QStringLiteral("联系人"));
        saveTemplate();
    }
};

QString addressOf(int record)
{
    // Record 1's address is the fixture's own order; the others are the ones TenOrders inserts.
    return record == 1 ? QStringLiteral("北京市朝阳区建国路88号") : QStringLiteral("地址%1").arg(record);
}

// How a record is kept off paper: an amount the capital boxes cannot hold (on one record), a
// join list naming a missing column, a sender slot naming a missing column (on every record).
enum class Refusal { Amount, JoinList, SenderColumn };

// Makes record `record` (or every record) unprintable as `refusal` says.
void refuse(TenOrders& f, Refusal refusal, int record)
{
    switch (refusal) {
    case Refusal::Amount:
        // Two capital boxes with fonts. The five digits of 12345 then cannot fit, on the one
        // record whose contact is matched.
        f.params.setCapitalCount(2);
        for (int k = 1; k <= 2; ++k)
            f.params.setCapitalFont(k, FontSpec{QStringLiteral("宋体"), 12, 0, 0, 0});
        f.folder.exec({QStringLiteral("UPDATE 淘宝订单 SET 金额小写 = 12345 WHERE 联系人 = '%1'").arg(contactOf(record))});
        break;
    case Refusal::JoinList:
        // Sxr slot 3 is pointed at 连续1, whose join list names 联系人 and a column that does not
        // exist, so every record fails.
        f.folder.exec({"ALTER TABLE 淘宝订单 ADD COLUMN 连续1 char(10)"});
        GbkText::writeLines(f.folder.appDir().path("set/连续1.dat"), {"联系人", "no such column"});
        f.params.setSxrField(3, QStringLiteral("连续1"));
        break;
    case Refusal::SenderColumn:
        // Fxr slot 1 names a missing column, so every record fails.
        f.params.setFxrField(1, QStringLiteral("no such column"));
        break;
    }
    // Saved so the change reaches the template that the batch prints.
    f.saveTemplate();
}

} // namespace

// Registers the enum types so QFETCH can carry them through the data-driven cases.
Q_DECLARE_METATYPE(BatchRange)
Q_DECLARE_METATYPE(Refusal)

class TestBatchPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { registerFontSubstitutions(); }

    void batchLeavesTheCanvasAsItWas()
    {
        // The canvas shows record 1, moved but not saved; the batch prints records 1 to 10 from
        // its own copy, with that move, and the canvas neither changes nor emits.
        TenOrders f;
        Batch batch(f);
        FormModel& canvas = batch.editor.model();
        const ElementId contact{ElementKind::RecipientSlot, 1};
        // Row 0 is bound for showing, then the contact slot is moved 30 to the right without
        // saving.
        batch.data.orders().moveToRow(0);
        FormPrinter(batch.data, batch.session, canvas).bindCurrent(FormPrinter::Purpose::Show);
        canvas.setPos(contact, canvas.element(contact).pos + QPoint(30, 0));
        const FormElement before = canvas.element(contact);
        // The spies prove that the batch's own copy never touches the canvas model.
        QSignalSpy changed(&canvas, &FormModel::elementsChanged);
        QSignalSpy replaced(&canvas, &FormModel::elementsReplaced);
        QTemporaryDir out;
        const QString pdf = out.filePath("all.pdf");
        const BatchOutcome outcome = batch.print({BatchRange::All, {}, {}, {}, 1, {}}, pdf);
        QCOMPARE(outcome.drawn, Records);
        QCOMPARE(canvas.element(contact).text, before.text);
        QCOMPARE(canvas.element(contact).pos, before.pos);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(replaced.count(), 0);
        QCOMPARE(pageContacts(pdf).size(), Records);
    }

    void printsRecordsInOrder_data()
    {
        QTest::addColumn<BatchRange>("range");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QList<int>>("selectedRows");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QList<int>>("records");
        // Copies print together: each record is printed twice before the next, giving 3,3,4,4,5,5.
        QTest::newRow("range 3-5, 2 copies together") << BatchRange::Span << "3" << "5" << QList<int>() << 2
                                                       << QList<int>{3, 3, 4, 4, 5, 5};
        // An end past record 10 is cut at 10 without any error.
        QTest::newRow("range end past the last stops there") << BatchRange::Span << "8" << "20" << QList<int>() << 1
                                                              << QList<int>{8, 9, 10};
        QTest::newRow("all, 2 copies") << BatchRange::All << "" << "" << QList<int>() << 2
                                       << QList<int>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10};
        // Selected rows are zero-based, sorted and deduplicated, and ignore copies. {6,1,3,1}
        // becomes rows 1, 3 and 6, which are records 2, 4 and 7, printed once each.
        QTest::newRow("selected rows once each, in table order") << BatchRange::Selected << "" << "" << QList<int>{6, 1, 3, 1}
                                                                 << 3 << QList<int>{2, 4, 7};
        // Current prints the current row, set to 1 below, so record 2 prints once despite 5
        // copies.
        QTest::newRow("current record is one form") << BatchRange::Current << "" << "" << QList<int>() << 5
                                                    << QList<int>{2};
    }
    void printsRecordsInOrder()
    {
        QFETCH(BatchRange, range);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QList<int>, selectedRows);
        QFETCH(int, copies);
        QFETCH(QList<int>, records);
        TenOrders f;
        Batch batch(f);
        batch.data.orders().moveToRow(1);
        QTemporaryDir out;
        const QString pdf = out.filePath("batch.pdf");
        const BatchOutcome outcome = batch.print({range, from, to, selectedRows, copies, {}}, pdf);

        QCOMPARE(outcome.status, BatchOutcome::Status::Printed);
        QCOMPARE(outcome.message, QString());
        QCOMPARE(outcome.drawn, int(records.size()));
        // One page per form and none after the last.
        QCOMPARE(pageCount(pdf), int(records.size()));
        QCOMPARE(pageContacts(pdf), contactsOf(records));
        QCOMPARE(batch.logContacts(), contactsOf(records));
        // Each drawn form adds one to today's tally and one to the total.
        QCOMPARE(batch.today(), records.size());
        QCOMPARE(batch.tallies.total(), records.size());
        // The user's record stays current.
        QCOMPARE(batch.data.orders().currentRow(), 1);
    }

    void badRangesPrintNothing_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<BatchOutcome::Status>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("reversed") << "5" << "3" << BatchOutcome::Status::Failed << QStringLiteral("打印范围设置错误！");
        QTest::newRow("not a number") << "3" << "五" << BatchOutcome::Status::Failed << QStringLiteral("打印范围应该填写整数!");
        // A start past record 10 is not an error: there is no message, only nothing to print.
        QTest::newRow("start past the end") << "11" << "12" << BatchOutcome::Status::NothingToPrint << QString();
    }
    void badRangesPrintNothing()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(BatchOutcome::Status, status);
        QFETCH(QString, message);
        TenOrders f;
        Batch batch(f);
        QTemporaryDir out;
        const BatchOutcome outcome = batch.print({BatchRange::Span, from, to, {}, 1, {}}, out.filePath("none.pdf"));
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.drawn, 0);
        // No file is created for any bad range. The log gains no rows, and a total file, if one
        // exists, must read 0.
        QVERIFY(!QFile::exists(out.filePath("none.pdf")));
        QCOMPARE(batch.logRows(), 0);
        QVERIFY(!QFile::exists(batch.tallies.totalPath()) || batch.tallies.total() == 0);
    }

    void refusedRecordIsNeverFed_data()
    {
        QTest::addColumn<Refusal>("refusal");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("refused");
        QTest::addColumn<QList<int>>("printed");
        // The refused record is the first in range, so nothing is drawn and no PDF is made.
        QTest::newRow("refused amount first") << Refusal::Amount << "3" << "5" << 3 << QList<int>();
        QTest::newRow("join-list error first") << Refusal::JoinList << "1" << "4" << 1 << QList<int>();
        QTest::newRow("missing sender column first") << Refusal::SenderColumn << "2" << "4" << 2 << QList<int>();
        // Record 2 prints both copies before record 3 refuses, so the PDF holds 2,2 and the batch
        // stops there.
        QTest::newRow("refused amount after one record") << Refusal::Amount << "2" << "5" << 3 << QList<int>{2, 2};
    }
    void refusedRecordIsNeverFed()
    {
        QFETCH(Refusal, refusal);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, refused);
        QFETCH(QList<int>, printed);
        TenOrders f;
        refuse(f, refusal, refused);
        Batch batch(f);
        // The cursor starts elsewhere, so the last check can see it moved to the refused record.
        batch.data.orders().moveToRow(7);
        QTemporaryDir out;
        const QString pdf = out.filePath("refused.pdf");
        const BatchOutcome outcome = batch.print({BatchRange::Span, from, to, {}, 2, {}}, pdf);

        QCOMPARE(outcome.status, BatchOutcome::Status::Failed);
        QCOMPARE(outcome.drawn, int(printed.size()));
        // A job that would hold no form is never started: no file at all.
        if (printed.isEmpty())
            QVERIFY(!QFile::exists(pdf));
        else
            QCOMPARE(pageContacts(pdf), contactsOf(printed));
        QCOMPARE(batch.logContacts(), contactsOf(printed));
        QCOMPARE(batch.today(), printed.size());
        // One message naming the record and its order; the cursor stays on that record.
        const QString named = QStringLiteral("第%1条记录（联系人：%2，地址：%3）：").arg(refused).arg(contactOf(refused), addressOf(refused));
        QVERIFY2(outcome.message.startsWith(named), qPrintable(outcome.message));
        QCOMPARE(outcome.message.count(QStringLiteral("第")), 1);
        // recordNumber is one-based, unlike the zero-based row passed to moveToRow.
        QCOMPARE(batch.data.orders().recordNumber(), refused);
    }

    void refusedFirstRecordSendsNoCupsJob()
    {
        if (!test::haveCups())
            QSKIP("no CUPS daemon: run the tests through scripts/with-cups.sh (scripts/test.sh does)");
        TenOrders f;
        refuse(f, Refusal::Amount, 1);
        Batch batch(f);
        // The newest job id before and after must match, so a refused first record sends no job to
        // the queue.
        const int newestBefore = CupsQueue::newestJobId("PDF");
        const BatchOutcome outcome = batch.printTo({BatchRange::All, {}, {}, {}, 1, {}}, PrintTarget::printer("PDF"));
        QCOMPARE(outcome.status, BatchOutcome::Status::Failed);
        QCOMPARE(outcome.drawn, 0);
        QCOMPARE(CupsQueue::newestJobId("PDF"), newestBefore);
        QCOMPARE(batch.logRows(), 0);
    }

    // A batch leaves label widths unmeasured until a place depends on one: a right-aligned
    // address and a sender wrapped into its second line land where a single print puts them.
    void batchPlacesTextsAsASinglePrint()
    {
        TenOrders f;
        // A right-aligned address slot, plus a sender wrapped within 1000, exercise the width
        // measurements a batch makes only when placing depends on them.
        f.params.setSxrAlign(2, QStringLiteral("右齐"));
        f.params.setSxrPos(2, SlotPos{400, 110});
        f.params.setFxrWrap(1, WrapSpec{1000, 4});
        f.saveTemplate();
        Batch batch(f);
        QTemporaryDir out;
        const QString single = out.filePath("single.pdf");
        const QString batched = out.filePath("batch.pdf");
        // Row 2 runs first and row 0 second, so the second batch follows a canvas already bound by
        // the first single print.
        for (int row : {2, 0}) {
            batch.data.orders().moveToRow(row);
            QCOMPARE(batch.print({BatchRange::Current, {}, {}, {}, 1, {}}, batched).status, BatchOutcome::Status::Printed);
            // The single print binds the canvas itself, so it comes second.
            FormPrinter printer(batch.data, batch.session, batch.editor.model());
            QVERIFY(printer.printCurrent(batch.editor.offsets().value(), [&](const QPageLayout*) {
                const QPageLayout paper = printer.formPaper();
                return FormPrintJob::makePrinter(PrintTarget::pdf(single), &paper);
            }, nullptr));
            const QList<test::PdfWord> expected = test::pdfWords(single);
            const QList<test::PdfWord> words = test::pdfWords(batched);
            // More than four words, so the comparison cannot pass on near-empty pages.
            QVERIFY(expected.size() > 4);
            QCOMPARE(words.size(), expected.size());
            for (qsizetype i = 0; i < words.size(); ++i) {
                QCOMPARE(words[i].text, expected[i].text);
                // Each word must land within 0.01 mm of the single print's position.
                QVERIFY2(qAbs(words[i].xMm - expected[i].xMm) < 0.01 && qAbs(words[i].yMm - expected[i].yMm) < 0.01,
                         qPrintable(words[i].text));
            }
            // The sender's name is split in two, and the address is on the page.
            QVERIFY(std::none_of(words.begin(), words.end(), [](const test::PdfWord& w) { return w.text == QStringLiteral("好物小店"); }));
            QVERIFY(std::any_of(words.begin(), words.end(), [&](const test::PdfWord& w) { return w.text == addressOf(row + 1); }));
        }
    }

    void cancelEndsTheJobWithWhatWasDrawn()
    {
        TenOrders f;
        Batch batch(f);
        BatchPrinter printer(batch.data, batch.session, batch.editor.model());
        QList<int> progress;
        printer.setProgress([&](int drawn, int planned) {
            progress.append(drawn);
            // Two copies of ten records plan 20 forms.
            QCOMPARE(planned, 20);
            // Cancelling from inside the callback after the fifth form ends the job there, so
            // progress never reaches 6.
            if (drawn == 5)
                printer.requestCancel();
        });
        QTemporaryDir out;
        const QString pdf = out.filePath("cancelled.pdf");
        const BatchOutcome outcome = batch.print({BatchRange::All, {}, {}, {}, 2, {}}, pdf, &printer);
        QCOMPARE(outcome.status, BatchOutcome::Status::Cancelled);
        QCOMPARE(outcome.drawn, 5);
        QCOMPARE(progress, (QList<int>{1, 2, 3, 4, 5}));
        // The job was ended, not dropped: the drawn forms are on paper, logged and counted.
        QCOMPARE(pageContacts(pdf), contactsOf({1, 1, 2, 2, 3}));
        QCOMPARE(batch.logContacts(), contactsOf({1, 1, 2, 2, 3}));
        QCOMPARE(batch.today(), 5);
        QCOMPARE(batch.tallies.total(), 5);
    }

    void jobRefusedAtItsEndLeavesNoRowOrTally()
    {
        if (!test::haveCups())
            QSKIP("no CUPS daemon: run the tests through scripts/with-cups.sh (scripts/test.sh does)");
        TenOrders f;
        Batch batch(f);
        BatchPrinter printer(batch.data, batch.session, batch.editor.model());
        // The guard re-enables the queue even when a check fails, so later cases can still print
        // to it.
        const auto accept = qScopeGuard([] { test::runCupsTool("cupsaccept", {"PDF"}); });
        // The queue stops taking jobs while the batch draws; the log has written two batches of
        // four rows by the end.
        printer.setProgress([&](int drawn, int) {
            // The queue is rejected after the first form is drawn, so the job is refused only when
            // it is submitted at its end.
            if (drawn == 1)
                QVERIFY(test::runCupsTool("cupsreject", {"PDF"}));
        });
        const BatchOutcome outcome = batch.printTo({BatchRange::All, {}, {}, {}, 1, {}}, PrintTarget::printer("PDF"), &printer);
        QCOMPARE(outcome.status, BatchOutcome::Status::Failed);
        // A job refused at its end counts nothing: drawn is 0, none of the log rows written during
        // the batch remain, and neither tally grows.
        QCOMPARE(outcome.drawn, 0);
        QVERIFY2(outcome.message.startsWith(QStringLiteral("打印机 PDF 拒绝了打印任务")), qPrintable(outcome.message));
        QCOMPARE(batch.logRows(), 0);
        QCOMPARE(batch.today(), 0);
        QCOMPARE(batch.tallies.total(), 0);
    }

    void cancelledPrinterCountsNothing()
    {
        TenOrders f;
        Batch batch(f);
        BatchPrinter printer(batch.data, batch.session, batch.editor.model());
        PrintLogWriter log(batch.data.databases().printLog());
        for (BatchRange range : {BatchRange::All, BatchRange::Current}) {
            // A factory that returns no printer ends both ranges as PrinterCancelled, before
            // anything is drawn.
            const BatchOutcome outcome = printer.print({range, {}, {}, {}, 1, {}},
                                                       [](const QPageLayout*) { return std::unique_ptr<QPrinter>(); },
                                                       &log, &batch.tallies);
            QCOMPARE(outcome.status, BatchOutcome::Status::PrinterCancelled);
            QCOMPARE(outcome.drawn, 0);
        }
        QCOMPARE(batch.logRows(), 0);
        // Nothing was counted, so the total file is never created.
        QVERIFY(!QFile::exists(batch.tallies.totalPath()));
    }

    void talliesCountFromWhatTheFilesHold_data()
    {
        QTest::addColumn<QByteArray>("before"); // both files; "-" for missing
        QTest::addColumn<qint64>("after");
        // Anything other than a count reads as zero, so adding 3 writes 3; a count of 7 becomes
        // 10.
        QTest::newRow("missing") << QByteArray("-") << qint64(3);
        QTest::newRow("empty") << QByteArray("") << qint64(3);
        QTest::newRow("not a number") << QByteArray("abc\r\n") << qint64(3);
        QTest::newRow("not GBK") << QByteArray("\xff\xff\r\n") << qint64(3);
        QTest::newRow("a count") << QByteArray("7\r\n") << qint64(10);
    }
    void talliesCountFromWhatTheFilesHold()
    {
        QFETCH(QByteArray, before);
        QFETCH(qint64, after);
        QTemporaryDir dir;
        const AppDir appDir(dir.path());
        const PrintTallies tallies(appDir);
        const QDate day(2026, 3, 5);
        // Daily files are named by ISO date under tj, and the total file is heji.txt beside them.
        QCOMPARE(tallies.dailyPath(day), dir.filePath("tj/2026-03-05.txt"));
        QCOMPARE(tallies.totalPath(), dir.filePath("tj/heji.txt"));
        if (before != "-") {
            QDir(dir.path()).mkpath("tj");
            // Both files get the same starting bytes, so one row checks both parsers.
            for (const QString& path : {tallies.dailyPath(day), tallies.totalPath()})
                writeFileAtomically(path, before);
        }
        tallies.add(3, day);
        for (const QString& path : {tallies.dailyPath(day), tallies.totalPath()}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Both files are written back as the number followed by CRLF.
            QCOMPARE(file.readAll(), QByteArray::number(after) + "\r\n");
        }
    }

    void zdseTurnsAutomaticSetUpOn_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("on");
        QTest::newRow("missing") << QByteArray("-") << false;
        // Only a first line that is exactly 1 turns the switch on. Later lines are ignored, and 11
        // or a leading space do not count.
        QTest::newRow("1") << QByteArray("1\r\n") << true;
        QTest::newRow("1 then more lines") << QByteArray("1\r\n0\r\n") << true;
        QTest::newRow("0") << QByteArray("0\r\n") << false;
        QTest::newRow("11") << QByteArray("11\r\n") << false;
        QTest::newRow("1 with a space") << QByteArray(" 1\r\n") << false;
    }
    void zdseTurnsAutomaticSetUpOn()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, on);
        QTemporaryDir dir;
        if (content != "-")
            writeFileAtomically(dir.filePath("zdse.cfg"), content);
        QCOMPARE(PrintTallies::autoSetPrinterForced(AppDir(dir.path())), on);
    }

    void logMappingIsCutToWholeCharacters()
    {
        TemplateParams params;
        const QString long60 = QString(60, QChar(0x5730)); // 地 × 60 = 120 GBK bytes
        // The second and third entries go past the limit; the others are kept as given.
        setPrintLogMapping(params, {"联系人", long60, "a" + long60, "邮政编码", "no such column"});
        const QStringList mapping = printLogMapping(params);
        QCOMPARE(mapping.size(), 5);
        QCOMPARE(mapping[0], QStringLiteral("联系人"));
        // 60 characters of 地 are 120 GBK bytes; the cut keeps 50 characters, which is 100 bytes.
        QCOMPARE(mapping[1], long60.left(50));
        // 'a' plus 49 characters is 1 + 98 = 99 bytes. A 50th character would make 101, so it is
        // dropped rather than split.
        QCOMPARE(mapping[2], "a" + long60.left(49));
        QCOMPARE(mapping[3], QStringLiteral("邮政编码"));
        QCOMPARE(mapping[4], QStringLiteral("no such column"));
        // The fifth entry is stored as the Other log field, even though it names no column.
        QCOMPARE(params.logField(TemplateParams::LogField::Other), QStringLiteral("no such column"));
    }
};

QTEST_MAIN(TestBatchPrint)
#include "test_batch_print.moc"
