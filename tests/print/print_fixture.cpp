/*
 * Builds the print fixtures. PrintFixture seeds one order, one sender and the template's
 * parameters, then saves the template. PrintSession opens the databases and the order table, then
 * the template, then rebuilds the form editor from it. The free helpers read word boxes out of a
 * PDF with pdftotext, run CUPS tools with a timeout, and wait for the private PDF queue's output
 * file to be complete.
 */
#include "print_fixture.h"

#include "storage/working_folder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QThread>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>

namespace zorvex::test {

PrintFixture::PrintFixture()
{
    // The order's address and its code 100020 match the shared postal table, and its 收 column is
    // empty.
    folder.exec({QStringLiteral("INSERT INTO 淘宝订单 (联系人, 地址, 邮政编码, 金额小写, 收) "
                                "VALUES ('张伟', '北京市朝阳区建国路88号', '100020', 19.5, '')")});
    QSqlQuery(folder.databases().ownData())
        .exec(QStringLiteral("INSERT INTO 用户基本资料 (寄件人, 电话, 邮政编码) VALUES ('好物小店', '0579-8500000', '322000')"));

    const FontSpec font{QStringLiteral("宋体"), 12, 0, 0, 0};
    params.setFormLength(2300);
    params.setFormHeight(1270);
    params.setSxrCount(3);
    const QStringList fields = {QStringLiteral("联系人"), QStringLiteral("地址"), QStringLiteral("收")};
    // Slot n prints fields[n - 1] at (40 + 20n, 30 + 40n). For example, slot 1 is at (60, 70) and
    // slot 3 is at (100, 150).
    for (int n = 1; n <= 3; ++n) {
        params.setSxrField(n, fields[n - 1]);
        params.setSxrPos(n, SlotPos{40 + 20 * n, 30 + 40 * n});
        params.setSxrFont(n, font);
    }
    params.setFxrCount(1);
    params.setFxrField(1, QStringLiteral("寄件人"));
    params.setFxrPos(1, SlotPos{250, 60});
    params.setFxrFont(1, font);
    PostGroup post;
    post.x = 60;
    post.y = 200;
    post.fieldName = QStringLiteral("邮政编码");
    post.font = font;
    params.setSxrPost(post);
    params.setSxrPostSpacing(60);
    // Saved so that PrintSession can open it. Tests that change params must call saveTemplate
    // again before building a session.
    saveTemplate();
}

void PrintFixture::saveTemplate()
{
    params.saveToFile(folder.appDir().path(QStringLiteral("danju/") + TemplateName + QStringLiteral(".cs")));
}

// The editor is built from the session and the prompter, both of which are declared before it and
// so already exist.
PrintSession::PrintSession(PrintFixture& f)
    : data(f.folder.appDir()), session(f.folder.appDir()), editor(session, prompter)
{
    // Connects the databases, then opens senders, the print log and the order table, all before
    // the template opens and the editor is rebuilt.
    data.connectOrderDatabase();
    data.connectOwnData();
    data.openSenders();
    data.connectPrintLog();
    data.openOrderTable(WorkingFolder::DefaultOrderTable);
    session.open(PrintFixture::TemplateName);
    editor.rebuild();
}

QStringList PrintSession::logContacts()
{
    QSqlQuery q(data.databases().printLog());
    // Ordering by rowid returns the log rows in the order they were written.
    q.exec(QStringLiteral("SELECT 收件人 FROM 打印记录 ORDER BY rowid"));
    QStringList contacts;
    while (q.next())
        contacts.append(q.value(0).toString());
    return contacts;
}

QList<PdfWord> pdfWords(const QString& pdf)
{
    QProcess p;
    // With "-" as the output file, the bounding-box HTML arrives on stdout.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Captures xMin, yMin, xMax and the word's text. yMax is matched but not kept.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    QList<PdfWord> words;
    // The piece before the first "<page " is the header, so the loop starts at 1 and n doubles as
    // the page number, starting from 1.
    const QStringList pages = html.split(QStringLiteral("<page "));
    for (qsizetype n = 1; n < pages.size(); ++n) {
        for (auto it = word.globalMatch(pages[n]); it.hasNext();) {
            const auto m = it.next();
            // Converts points to millimetres: 72 pt gives 25.4 mm.
            words.append({m.captured(4), m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72,
                          m.captured(3).toDouble() * 25.4 / 72, int(n)});
        }
    }
    return words;
}

bool haveCups()
{
    // CUPS counts as available only when CUPS_SERVER is set to a non-empty value.
    return !qEnvironmentVariableIsEmpty("CUPS_SERVER");
}

bool runCupsTool(const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.start(program, args);
    // True only if the tool finishes within 10 s, exits normally and returns 0.
    return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

namespace {

// cups-pdf writes its file while the job is converted: a PDF is whole once its end marker is there.
bool isWholePdf(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened or is under 16 bytes is treated as not yet complete.
    if (!file.open(QIODevice::ReadOnly) || file.size() < 16)
        return false;
    file.seek(file.size() - 16);
    // The end marker is searched for anywhere in the last 16 bytes, since line endings may follow
    // it.
    return file.read(16).contains("%%EOF");
}

} // namespace

QString arrivedCupsPdf(const QDateTime& since)
{
    const QString outDir = qEnvironmentVariable("ZORVEX_CUPS_PDF_OUT");
    // 150 polls 200 ms apart give the 30 s limit.
    for (int i = 0; i < 150; ++i) {
        QThread::msleep(200);
        for (QDirIterator it(outDir, {QStringLiteral("*.pdf")}, QDir::Files); it.hasNext();) {
            const QFileInfo file(it.next());
            // Returns the first complete PDF modified at or after `since`. Older files in the
            // folder are skipped.
            if (file.lastModified() >= since && isWholePdf(file.filePath()))
                return file.filePath();
        }
    }
    return {};
}

} // namespace zorvex::test
