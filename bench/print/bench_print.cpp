// Batch printing of a 15-slot CJK template to PDF through `zorvex print --records all`
// (binding from the order table and writing the print log) against bench_print_bare, which
// draws the same texts with QPdfWriter and nothing else. Each runs as a child process; the
// figures are wall time and peak resident memory.
//
//   bench_print [--keep] [FORMS...]        (default: 1000 10000)
//
// --keep leaves each working folder for a profiler, and names it.

#include "bench_texts.h"

#include "storage/databases.h"
#include "storage/transaction.h"
#include "storage/working_folder.h"
#include "template/template_params.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

using namespace zorvex;

namespace {

const QString TemplateName = QStringLiteral("基准单");

struct Run {
    double seconds = 0;
    double peakMb = 0;
    int exitCode = -1;
};

Run runChild(const QStringList& args)
{
    std::vector<QByteArray> bytes;
    for (const QString& arg : args)
        bytes.push_back(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    Run run;
    // The children's own reports would interleave with the table.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.peakMb = usage.ru_maxrss / 1024.0;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void prepare(const AppDir& appDir, int forms)
{
    WorkingFolder(appDir).seed();
    Databases databases(appDir);
    databases.openOrderDatabase();
    QSqlDatabase db = databases.orderDatabase();
    {
        Transaction transaction(db);
        QSqlQuery insert(db);
        QStringList marks;
        for (int n = 0; n < int(bench::Fields.size()); ++n)
            marks.append(QStringLiteral("?"));
        insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(WorkingFolder::DefaultOrderTable, bench::Fields.join(u','), marks.join(u',')));
        for (int i = 1; i <= forms; ++i) {
            for (const QString& text : bench::textsOf(i))
                insert.addBindValue(text);
            insert.exec();
        }
        transaction.commit();
    }
    TemplateParams params;
    params.setFormLength(2300);
    params.setFormHeight(1270);
    params.setAutoSetPrinter(true);
    params.setSxrCount(int(bench::Fields.size()));
    for (int n = 0; n < int(bench::Fields.size()); ++n) {
        params.setSxrField(n + 1, bench::Fields[n]);
        params.setSxrPos(n + 1, SlotPos{bench::slotX(n), bench::slotY(n)});
        params.setSxrFont(n + 1, FontSpec{QStringLiteral("宋体"), bench::FontPoints, 0, 0, 0});
    }
    using F = TemplateParams::LogField;
    params.setLogField(F::Contact, QStringLiteral("联系人"));
    params.setLogField(F::Address, QStringLiteral("地址"));
    params.setLogField(F::Company, QStringLiteral("公司名称"));
    params.setLogField(F::PostCode, QStringLiteral("邮政编码"));
    params.setLogField(F::Other, QStringLiteral("手机"));
    params.saveToFile(appDir.path(QStringLiteral("danju/") + TemplateName + QStringLiteral(".cs")));
}

int logRows(const AppDir& appDir)
{
    Databases databases(appDir);
    databases.openPrintLog();
    QSqlQuery q(databases.printLog());
    q.exec(QStringLiteral("SELECT count(*) FROM 打印记录"));
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QList<int> sizes;
    bool keep = false;
    for (const QString& arg : app.arguments().mid(1)) {
        if (arg == QStringLiteral("--keep"))
            keep = true;
        else
            sizes.append(arg.toInt());
    }
    if (sizes.isEmpty())
        sizes = {1000, 10000};

    std::printf("%8s %12s %12s %7s %12s %12s %9s\n", "forms", "zorvex s", "bare s", "ratio", "zorvex MB", "bare MB",
                "log rows");
    for (int forms : sizes) {
        QTemporaryDir dir;
        const AppDir appDir(dir.path());
        prepare(appDir, forms);
        if (keep) {
            dir.setAutoRemove(false);
            std::printf("working folder %s\n", qPrintable(dir.path()));
        }
        const Run zorvex = runChild({ZORVEX_EXE, "--appdir", dir.path(), "print", "--template", TemplateName,
                                     "--records", "all", "--pdf", dir.filePath("zorvex.pdf")});
        const Run bare = runChild({BARE_EXE, QString::number(forms), dir.filePath("bare.pdf")});
        if (zorvex.exitCode != 0 || bare.exitCode != 0) {
            std::fprintf(stderr, "a run failed: zorvex %d, bare %d\n", zorvex.exitCode, bare.exitCode);
            return 1;
        }
        std::printf("%8d %12.2f %12.2f %7.2f %12.1f %12.1f %9d\n", forms, zorvex.seconds, bare.seconds,
                    zorvex.seconds / bare.seconds, zorvex.peakMb, bare.peakMb, logRows(appDir));
        std::fflush(stdout);
    }
    return 0;
}
