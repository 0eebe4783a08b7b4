/*
 * Checks that barcodes from a template's sidecar file reach the printed PDF as codes a reader can
 * decode. Each case builds a fixture folder and writes a template with a barcode set, or installs
 * the built-in thermal labels. It fills orders through SQL and runs the print or labels command
 * into a PDF or a CUPS queue. Pages are then rasterised with pdftoppm and read with zbarimg, and
 * the sorted lines are compared. Records whose codes were skipped are named on the command's error
 * stream, while the rest of each page still prints.
 */
#include "print_fixture.h"

#include "barcode/barcode_sidecar.h"
#include "common/font_substitutions.h"
#include "common/gbk_text_file.h"
#include "print/label_paper.h"
#include "print/labels_command.h"
#include "print/print_command.h"
#include "support/test_support.h"
#include "template/thermal_templates.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace zorvex;

namespace {

// A 100 × 150 mm thermal label: a Code 128 of 物流单号 and a QR code of 地址 below the slots.
void makeLabel(test::PrintFixture& f, int rotation)
{
    // 1000 and 1500 give the 100.0 × 150.0 mm page that the too-long case's message names, so
    // these values are in tenths of a millimetre.
    f.params.setFormLength(1000);
    f.params.setFormHeight(1500);
    f.params.setSxrPost(PostGroup{});
    f.saveTemplate();
    // The Code 128 reads this column, which the fixture's table lacks; ALTER TABLE would fail if
    // it were already there.
    f.folder.exec({QStringLiteral("ALTER TABLE 淘宝订单 ADD COLUMN 物流单号 char(60)")});

    // The Code 128 takes each record's 物流单号 and the QR code its 地址. Both get the same rotation, so
    // the data rows cover 0, 90, 180 and 270.
    BarcodeElement tracking = BarcodeElement::code128Of(QStringLiteral("物流单号"), 5, 65);
    tracking.rotation = rotation;
    BarcodeElement qr = BarcodeElement::qrOf(QStringLiteral("地址"), 62, 100, 30);
    qr.rotation = rotation;
    // The sidecar path is keyed by the fixture's template name; the second member of the
    // BarcodeSet is left empty.
    BarcodeSidecar::write(BarcodeSidecar::path(f.folder.appDir(), test::PrintFixture::TemplateName),
                          BarcodeSet{{tracking, qr}, {}});
}

// Overwrites one existing record's tracking number and address by rowid. A failed statement fails
// the running case through QVERIFY2, which returns only from this helper, so the caller carries
// on.
void setOrder(test::PrintFixture& f, int rowid, const QString& tracking, const QString& address)
{
    QSqlQuery q(f.folder.databases().orderDatabase());
    q.prepare(QStringLiteral("UPDATE 淘宝订单 SET 物流单号 = ?, 地址 = ? WHERE rowid = ?"));
    q.addBindValue(tracking);
    q.addBindValue(address);
    q.addBindValue(rowid);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// Appends an order for 李娜 with an empty 收. Rows added after the fixture's first become records 2,
// 3 and so on in a batch.
void addOrder(test::PrintFixture& f, const QString& tracking, const QString& address)
{
    QSqlQuery q(f.folder.databases().orderDatabase());
    q.prepare(QStringLiteral("INSERT INTO 淘宝订单 (联系人, 地址, 物流单号, 收) VALUES ('李娜', ?, ?, '')"));
    q.addBindValue(address);
    q.addBindValue(tracking);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// Prints every record of the fixture's template into `pdf` with logging off, and returns the exit
// code plus stdout and stderr for the caller to check.
test::CommandRun printAll(test::PrintFixture& f, const QString& pdf)
{
    PrintCommand command;
    return test::runCommand(command, f.folder.appDir(),
                            {"--template", test::PrintFixture::TemplateName, "--records", "all", "--pdf", pdf, "--no-log"});
}

// What zbarimg reads on page `page` of the PDF rasterised at `dpi`, as "CODE-128:…" and
// "QR-Code:…" lines, sorted.
QStringList decoded(const QString& pdf, int page, int dpi)
{
    // The PNG base name carries page and dpi, so the 203 and 300 dpi readings of one page do not
    // overwrite each other. -singlefile makes pdftoppm write exactly base + ".png".
    const QString png = pdf + QStringLiteral("-%1-%2").arg(page).arg(dpi);
    QProcess raster;
    raster.start("pdftoppm", {"-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                              "-png", "-singlefile", pdf, png});
    // A failed rasterisation yields a line that matches no expected list. An empty list would
    // wrongly satisfy the bad-sidecar case, which expects no codes.
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
        return {QStringLiteral("pdftoppm failed")};
    QProcess zbar;
    zbar.start("zbarimg", {"-q", png + ".png"});
    // zbarimg's exit status is not checked. A page with no code gives empty output and so an empty
    // list.
    zbar.waitForFinished(60000);
    QStringList lines = QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // 'CODE-128:' sorts before 'QR-Code:', which is the order the expected lists are written in,
    // whatever order zbarimg finds the codes.
    lines.sort();
    return lines;
}

// The built-in thermal labels and three orders with tracking and order numbers.
void addThermalOrders(test::PrintFixture& f)
{
    // The UPDATE runs before the INSERT, so only the fixture's existing row gets …901234 and
    // TB…901. The third record carries …901236 and TB3812345678903.
    ThermalTemplates::install(f.folder.appDir());
    f.folder.exec({QStringLiteral("ALTER TABLE 淘宝订单 ADD COLUMN 物流单号 char(30)"),
                   QStringLiteral("ALTER TABLE 淘宝订单 ADD COLUMN 订单编号 char(30)"),
                   QStringLiteral("UPDATE 淘宝订单 SET 物流单号 = '773012345678901234', 订单编号 = 'TB3812345678901'"),
                   QStringLiteral("INSERT INTO 淘宝订单 (联系人, 地址, 物流单号, 订单编号) VALUES "
                                  "('李娜', '上海市浦东新区世纪大道100号', '773012345678901235', 'TB3812345678902'), "
                                  "('王芳', '广州市天河区体育西路1号', '773012345678901236', 'TB3812345678903')")});
}

// Returns pdfinfo's text for the page-count and page-size checks. An unreadable file gives output
// without those fields, so the regex checks fail.
QString pdfInfo(const QString& pdf)
{
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(20000);
    return QString::fromUtf8(info.readAllStandardOutput());
}

// 300 characters of 东, too many for the QR size set in makeLabel, so the address QR refuses the
// value.
const QString LongAddress = QString(300, u'东');

} // namespace

class TestBarcodePrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        registerFontSubstitutions();
        // QSKIP in initTestCase skips the whole class when either tool is missing.
        if (QStandardPaths::findExecutable("zbarimg").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
            QSKIP("zbarimg (zbar-tools) and pdftoppm (poppler-utils) are needed");
    }

    void everyEncodableValueReadsBack_data()
    {
        QTest::addColumn<QString>("tracking");
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QStringList>("reads");   // what zbarimg gives back at 203 and 300 dpi
        QTest::addColumn<QStringList>("reported"); // words of the batch's message; empty: none
        QTest::addColumn<QString>("line");          // the text line under the Code 128 in the PDF's text; empty: not read
        // A Chinese address with ASCII spaces and digits, to see mixed text come back unchanged
        // from the QR.
        const QString cjk = QStringLiteral("浙江省杭州市西湖区文三路 90 号 3 幢 501 室");
        // Only the unrotated rows with a printed Code 128 name a text line to find; the rotated
        // rows leave it empty and skip that check.
        QTest::newRow("18-digit tracking number")
            << "773012345678901234" << cjk << 0
            << QStringList{"CODE-128:773012345678901234", "QR-Code:" + cjk} << QStringList{} << "773012345678901234";
        QTest::newRow("TB order number turned 90")
            << "TB2024051312345678" << cjk << 90
            << QStringList{"CODE-128:TB2024051312345678", "QR-Code:" + cjk} << QStringList{} << QString();
        QTest::newRow("turned 180") << "SF1402345678901" << "Return: 1 Rd" << 180
                                    << QStringList{"CODE-128:SF1402345678901", "QR-Code:Return: 1 Rd"} << QStringList{}
                                    << QString();
        QTest::newRow("turned 270") << "YT7512345678901" << cjk << 270
                                    << QStringList{"CODE-128:YT7512345678901", "QR-Code:" + cjk} << QStringList{}
                                    << QString();
        // An empty value drops only the Code 128: the QR still reads, and the message names record
        // 1, the field and 内容为空.
        QTest::newRow("empty tracking number")
            << "" << cjk << 0 << QStringList{"QR-Code:" + cjk} << QStringList{"第1条记录", "物流单号", "内容为空"}
            << QString();
        // Chinese characters that Code 128 cannot encode drop that code with 不能表示的字符, and the QR
        // of 'A' still reads.
        QTest::newRow("Chinese in Code 128") << "顺丰123" << "A" << 0 << QStringList{"QR-Code:A"}
                                             << QStringList{"第1条记录", "不能表示的字符"} << QString();
        // "TB" plus sixty 7s is 62 characters, too wide for the label at that position, so the
        // message names the 100.0 × 150.0 mm form.
        QTest::newRow("too long for the label")
            << QString(60, u'7').prepend("TB") << cjk << 0 << QStringList{"QR-Code:" + cjk}
            << QStringList{"第1条记录", "超出了 100.0 × 150.0 毫米的单据"} << QString();
        // The long address fails the QR only; the Code 128 and its text line still print.
        QTest::newRow("too long for the QR size")
            << "773012345678901234" << LongAddress << 0 << QStringList{"CODE-128:773012345678901234"}
            << QStringList{"第1条记录", "地址", "太长"} << "773012345678901234";
    }

    void everyEncodableValueReadsBack()
    {
        QFETCH(QString, tracking);
        QFETCH(QString, address);
        QFETCH(int, rotation);
        QFETCH(QStringList, reads);
        QFETCH(QStringList, reported);
        QFETCH(QString, line);
        test::PrintFixture f;
        makeLabel(f, rotation);
        setOrder(f, 1, tracking, address);
        QTemporaryDir out;
        const QString pdf = out.filePath("labels.pdf");

        const test::CommandRun run = printAll(f, pdf);
        QCOMPARE(run.code, 0);
        // A skipped code does not skip the record: the run exits 0 and reports 1 of 1 printed.
        QVERIFY2(run.out.startsWith("printed 1 of 1"), qPrintable(run.out));
        for (const QString& word : reported)
            QVERIFY2(run.err.contains(word), qPrintable(run.err));
        // With no expected words, stderr must be empty, so any message at all fails these rows.
        if (reported.isEmpty())
            QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        reads.sort();
        // Both resolutions must give the same readings, so the bars have to decode at 203 dpi as
        // well as at 300 dpi.
        QCOMPARE(decoded(pdf, 1, 203), reads);
        QCOMPARE(decoded(pdf, 1, 300), reads);
        // The line under the code is searchable in the PDF, exactly as encoded.
        if (!line.isEmpty()) {
            QStringList words;
            // The whole tracking number must appear as one extracted word, not split or altered.
            for (const test::PdfWord& word : test::pdfWords(pdf))
                words.append(word.text);
            QVERIFY2(words.contains(line), qPrintable(words.join(u' ')));
        }
    }

    void aBatchPrintsEveryLabelAndNamesTheRecordsWithoutCodes()
    {
        test::PrintFixture f;
        makeLabel(f, 0);
        setOrder(f, 1, "773012345678901234", "A1");
        addOrder(f, "", "A2");
        addOrder(f, "TB2024051312345678", "A3");
        QTemporaryDir out;
        const QString pdf = out.filePath("labels.pdf");

        const test::CommandRun run = printAll(f, pdf);
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.startsWith("printed 3 of 3"), qPrintable(run.out));
        // One line for the second record only.
        QCOMPARE(run.err.count(QStringLiteral("第")), 1);
        // The print command names the record by number, contact and address, then the field and
        // its empty value in quotes.
        QVERIFY2(run.err.contains(QStringLiteral("第2条记录（联系人：李娜，地址：A2）：条码（物流单号，值“”）没有打印：内容为空")),
                 qPrintable(run.err));
        // Page n holds record n, and the empty-tracking page still carries its QR.
        QCOMPARE(decoded(pdf, 1, 203), (QStringList{"CODE-128:773012345678901234", "QR-Code:A1"}));
        QCOMPARE(decoded(pdf, 2, 203), (QStringList{"QR-Code:A2"}));
        QCOMPARE(decoded(pdf, 3, 203), (QStringList{"CODE-128:TB2024051312345678", "QR-Code:A3"}));
    }

    void aBuiltInThermalLabelIsOnePagePerOrder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pageSize");
        // 100 mm is 283.46 pt, so 283. 150 mm gives 425 and 180 mm gives 510, as pdfinfo rounds
        // them.
        QTest::newRow("100 × 150") << ThermalTemplates::Names[0] << "283 x 425 pts";
        QTest::newRow("100 × 180") << ThermalTemplates::Names[1] << "283 x 510 pts";
    }

    void aBuiltInThermalLabelIsOnePagePerOrder()
    {
        QFETCH(QString, name);
        QFETCH(QString, pageSize);
        test::PrintFixture f;
        addThermalOrders(f);
        QTemporaryDir out;
        const QString pdf = out.filePath("labels.pdf");
        PrintCommand command;
        const test::CommandRun run = test::runCommand(command, f.folder.appDir(),
                                                      {"--template", name, "--records", "all", "--pdf", pdf, "--no-log"});
        QCOMPARE(run.code, 0);
        // Every order here has both values, so the built-in labels report nothing.
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        const QString text = pdfInfo(pdf);
        QVERIFY2(text.contains(QRegularExpression("Pages:\\s+3\\n")), qPrintable(text));
        QVERIFY2(text.contains(pageSize), qPrintable(text));
        // Page 3 is the second inserted order. Its QR carries the order number 订单编号, not the
        // address.
        QCOMPARE(decoded(pdf, 3, 203), (QStringList{"CODE-128:773012345678901236", "QR-Code:TB3812345678903"}));
    }

    void aThermalQueueGetsOneLabelPerOrder()
    {
        if (!test::haveCups())
            QSKIP("no CUPS daemon: run the tests through scripts/with-cups.sh (scripts/test.sh does)");
        // Taken one second early, so a PDF stamped within the same second as the run still counts
        // as newer.
        const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
        test::PrintFixture f;
        addThermalOrders(f);
        PrintCommand command;
        const test::CommandRun run = test::runCommand(
            command, f.folder.appDir(), {"--template", ThermalTemplates::Names[0], "--records", "all", "--printer", "PDF"});
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.startsWith("printed 3 of 3"), qPrintable(run.out));
        // One job of three 100 × 150 mm pages, one a label, arrives at the queue's output folder.
        const QString arrived = test::arrivedCupsPdf(started);
        QVERIFY2(!arrived.isEmpty(), "no PDF arrived from the CUPS queue");
        const QString info = pdfInfo(arrived);
        // The arrived file is removed before the checks, so a failing check does not leave it
        // behind.
        QFile::remove(arrived);
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+3\\n")), qPrintable(info));
        // The label's size, turned as the template's feed direction says; the queue turns it back.
        QVERIFY2(info.contains("283 x 425 pts") || info.contains("425 x 283 pts"), qPrintable(info));
    }

    void labelSheetsOfThermalPaperCarryTheCodes()
    {
        test::PrintFixture f;
        makeLabel(f, 0);
        f.params.setFeedDirection(1); // the roll runs lengthwise: one 100 × 150 label a sheet
        f.saveTemplate();
        setOrder(f, 1, "773012345678901234", "A1");
        addOrder(f, "", "A2");
        // The first thermal paper's name is written GBK-encoded as the default paper. The labels
        // command is given no paper on its command line and lays out on it.
        GbkText::writeValue(f.folder.appDir().path("set/MorenPaper"), LabelPaperFiles::ThermalNames[0]);
        QTemporaryDir out;
        const QString pdf = out.filePath("sheets.pdf");
        LabelsCommand command;
        const test::CommandRun run = test::runCommand(command, f.folder.appDir(),
                                                      {"--template", test::PrintFixture::TemplateName, "--pdf", pdf});
        QCOMPARE(run.code, 0);
        // Two records on a 1 × 1 sheet give two pages.
        QVERIFY2(run.out.contains("on 2 pages of 1 x 1"), qPrintable(run.out));
        // Unlike the print command's message, this one names the record by number only, without
        // its contact and address.
        QVERIFY2(run.err.contains(QStringLiteral("第2条记录：条码（物流单号，值“”）没有打印：内容为空")), qPrintable(run.err));
        QCOMPARE(decoded(pdf, 1, 203), (QStringList{"CODE-128:773012345678901234", "QR-Code:A1"}));
        QCOMPARE(decoded(pdf, 2, 203), (QStringList{"QR-Code:A2"}));
    }

    void aBadCodesFileIsNamedAndTheFormStillPrints()
    {
        test::PrintFixture f;
        makeLabel(f, 0);
        QFile codes(BarcodeSidecar::path(f.folder.appDir(), test::PrintFixture::TemplateName));
        QVERIFY(codes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A JSON array that is never closed, so the sidecar cannot be parsed.
        codes.write("{\"version\": 1, \"elements\": [");
        codes.close();
        QTemporaryDir out;
        const test::CommandRun run = printAll(f, out.filePath("labels.pdf"));
        QCOMPARE(run.code, 0);
        // The error names the sidecar's own path and the word JSON, and the run still exits 0.
        QVERIFY2(run.err.contains(codes.fileName()) && run.err.contains("JSON"), qPrintable(run.err));
        // The page must exist to rasterise; only its codes are missing. A missing page would give
        // "pdftoppm failed" and fail the compare.
        QCOMPARE(decoded(out.filePath("labels.pdf"), 1, 203), QStringList());
    }
};

QTEST_MAIN(TestBarcodePrint)
#include "test_barcode_print.moc"
