/*
 * Checks the files the package installs against the program itself. Each command's usage text is
 * compared with the manual page in both directions: every command needs a ".SS" entry naming its
 * options and sub-words, and every ".SS" heading must name a command the command line can find.
 * External checkers run through runTool with a UTF-8 locale and merged output, and pass only when
 * they print nothing and exit with 0; a test skips when its tool is absent. The desktop entry must
 * name the program and its icon, and each rendered icon must have its size, an alpha channel and a
 * transparent corner.
 */
#include "app/cli/command_line.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace zorvex;

namespace {

// The name is joined under the folder fixed at build time by ZORVEX_PACKAGING_DIR.
QString packagingFile(const QString& name)
{
    return QStringLiteral(ZORVEX_PACKAGING_DIR "/") + name;
}

// Returns an empty string when the file cannot be opened, so a missing manual page shows up as a
// missing entry.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The text of the manual page's ".SS name" entry with font changes and escaped hyphens
// undone, so it reads as the usage text does; empty when there is no such entry.
QString manualEntry(const QString& manual, const QString& name)
{
    // The name is escaped and anchored to a whole line, so ".SS template" does not match a heading
    // ".SS templates".
    const QRegularExpression heading(QStringLiteral("^\\.SS %1$").arg(QRegularExpression::escape(name)),
                                     QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = heading.match(manual);
    if (!match.hasMatch())
        return {};
    const qsizetype start = match.capturedEnd();
    // The entry runs up to the next .SS or .SH heading; with none, mid with -1 takes the rest of
    // the page.
    const QRegularExpression nextHeading(QStringLiteral("^\\.S[SH] "), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch next = nextHeading.match(manual, start);
    QString entry = manual.mid(start, next.hasMatch() ? next.capturedStart() - start : -1);
    // \fB, \fI, \fR and \fP are removed, so "\fB\-\-from\fR" becomes "--from" once the hyphens
    // below are unescaped too.
    entry.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    entry.replace(QLatin1String("\\-"), QLatin1String("-"));
    return entry;
}

// A code of -1 means the tool did not finish in time or did not exit normally.
struct ToolRun {
    int code = -1;
    QString output;
};

ToolRun runTool(const QString& program, const QStringList& args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    // Warnings on stderr land in output, so the tests that require empty output fail on them as
    // well.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    // On a timeout the default ToolRun is returned: code -1 and empty output.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

} // namespace

class TestInstallFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void manualPageHasEveryCommand_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("usage");
        // One data row for each command the command line knows, named after the command.
        const auto commandLine = makeCommandLine();
        for (const Command* command : commandLine->commands())
            QTest::newRow(qPrintable(command->name())) << command->name() << command->usage();
    }
    void manualPageHasEveryCommand()
    {
        QFETCH(QString, name);
        QFETCH(QString, usage);
        const QString entry = manualEntry(readText(packagingFile(QStringLiteral("zorvex.1"))), name);
        QVERIFY2(!entry.isEmpty(), qPrintable(QStringLiteral("zorvex.1 has no \".SS %1\" entry").arg(name)));

        // Every option and every sub-word ("template list") of the usage appears in the entry;
        // --appdir and --help are the same for all and documented once under OPTIONS.
        QStringList words;
        // For a usage such as "zorvex migrate --from DIR --dry-run", this collects "--from" and
        // "--dry-run".
        const QRegularExpression option(QStringLiteral("--[a-z][a-z-]*"));
        for (auto it = option.globalMatch(usage); it.hasNext();)
            words.append(it.next().captured());
        // For name "template", usage "zorvex template list" adds the word "zorvex template list".
        const QRegularExpression subWord(QStringLiteral("zorvex %1 ([a-z][a-z-]*)").arg(name));
        for (auto it = subWord.globalMatch(usage); it.hasNext();)
            words.append(QStringLiteral("zorvex %1 %2").arg(name, it.next().captured(1)));
        words.removeAll(QStringLiteral("--appdir"));
        words.removeAll(QStringLiteral("--help"));
        for (const QString& word : std::as_const(words))
            QVERIFY2(entry.contains(word), qPrintable(QStringLiteral("the entry of %1 lacks %2").arg(name, word)));
    }

    void manualPageHasNoOtherCommand()
    {
        const QString manual = readText(packagingFile(QStringLiteral("zorvex.1")));
        const auto commandLine = makeCommandLine();
        // The reverse of the test above: every .SS heading in the page must be a command that find
        // accepts.
        const QRegularExpression heading(QStringLiteral("^\\.SS (.+)$"), QRegularExpression::MultilineOption);
        for (auto it = heading.globalMatch(manual); it.hasNext();) {
            const QString name = it.next().captured(1);
            QVERIFY2(commandLine->find(name), qPrintable(QStringLiteral("zorvex.1 describes %1, which zorvex does not have").arg(name)));
        }
    }

    void manualPageFormatsWithoutWarnings()
    {
        const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
        if (groff.isEmpty())
            QSKIP("groff is not installed");
        // -ww turns on all warnings and -z discards the formatted page, so only warnings can reach
        // the output.
        const ToolRun run = runTool(groff, {"-man", "-ww", "-z", "-Tutf8", packagingFile(QStringLiteral("zorvex.1"))});
        QCOMPARE(run.output, QString());
        QCOMPARE(run.code, 0);
    }

    void desktopEntryValidates()
    {
        const QString validate = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        if (validate.isEmpty())
            QSKIP("desktop-file-validate (Debian desktop-file-utils) is not installed");
        const ToolRun run = runTool(validate, {packagingFile(QStringLiteral("zorvex.desktop"))});
        QCOMPARE(run.output, QString());
        QCOMPARE(run.code, 0);
    }

    void desktopEntryNamesTheProgramAndItsIcon()
    {
        const QStringList lines = readText(packagingFile(QStringLiteral("zorvex.desktop"))).split(u'\n');
        QVERIFY(lines.contains(QStringLiteral("Exec=zorvex %f")));
        QVERIFY(lines.contains(QStringLiteral("Icon=zorvex")));
        QVERIFY(QFile::exists(packagingFile(QStringLiteral("zorvex.svg"))));
    }

    void iconIsRenderedAtEverySize_data()
    {
        QTest::addColumn<int>("size");
        // ZORVEX_ICON_SIZES is comma-separated; "16,48" gives the rows "16x16" and "48x48".
        for (const QString& size : QStringLiteral(ZORVEX_ICON_SIZES).split(u','))
            QTest::newRow(qPrintable(size + u'x' + size)) << size.toInt();
    }
    void iconIsRenderedAtEverySize()
    {
        QFETCH(int, size);
        // An empty ZORVEX_ICON_DIR means no PNGs were rendered when the build was configured.
        if (QStringLiteral(ZORVEX_ICON_DIR).isEmpty())
            QSKIP("rsvg-convert was missing when the build was configured");
        const QImage icon(QStringLiteral(ZORVEX_ICON_DIR "/%1x%1/zorvex.png").arg(size));
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(icon.hasAlphaChannel());
        // The parcel covers the middle and leaves the corners transparent.
        QVERIFY(qAlpha(icon.pixel(size / 2, size / 2)) == 255);
        QVERIFY(qAlpha(icon.pixel(0, 0)) == 0);
    }
};

QTEST_GUILESS_MAIN(TestInstallFiles)
#include "test_install_files.moc"
