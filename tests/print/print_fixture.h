#pragma once

#include "storage_fixture.h"

#include "common/prompter.h"
#include "designer/form_editor.h"
#include "storage/data_module.h"
#include "template/template_params.h"
#include "template/template_session.h"

#include <QDateTime>

namespace zorvex::test {

// A seeded working folder with one order, one sender and a template "测试单" whose slots print
// 联系人, 地址 and 收 and whose postal digits print 邮政编码 6 mm apart.
struct PrintFixture {
    PrintFixture();
    TemplateParams params;
    SeededFolder folder;
    static inline const QString TemplateName = QStringLiteral("测试单");
    // Writes `params` as danju/测试单.cs.
    void saveTemplate();
};

// The fixture's folder opened as the window opens it: order table, senders, print log and the
// template with its form built.
struct PrintSession {
    explicit PrintSession(PrintFixture& f);
    // Rows of 打印记录, with the 收件人 column in the order written.
    QStringList logContacts();
    int logRows() { return int(logContacts().size()); }
    DataModule data;
    TemplateSession session;
    ScriptedPrompter prompter;
    FormEditor editor;
};

// The private CUPS daemon of scripts/with-cups.sh, with its queue "PDF": whether it runs, and
// its command-line tools (cupsreject, cupsaccept, lpadmin) run against it; true when the tool
// succeeded.
bool haveCups();

// A word of a PDF page with its box in mm, as pdftotext -bbox gives it back.
struct PdfWord {
    QString text;
    double xMm, yMm;
    double xMax; // right edge, mm
    int page;    // from 1
};
QList<PdfWord> pdfWords(const QString& pdf);
bool runCupsTool(const QString& program, const QStringList& args);
// The PDF that the private queue "PDF" wrote into $ZORVEX_CUPS_PDF_OUT since `since`, waiting up
// to 30 s for it; empty when none arrived.
QString arrivedCupsPdf(const QDateTime& since);

} // namespace zorvex::test
