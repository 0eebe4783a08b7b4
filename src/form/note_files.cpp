/*
 * Builds the two possible paths of a note's text file and reads or writes it. Reading tries the
 * danju file first, then the set file, and turns a read failure into a sentence in `problems`
 * instead of an exception. Writing only ever touches the danju path.
 */
#include "form/note_files.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <QFileInfo>

namespace zorvex {

namespace NoteFiles {

namespace {

QString relative(const QString& folder, const QString& templateName, int n)
{
    // For template "A" and n 2 this gives "danju/A-2.留言" or "set/A-2.留言" before appDir adds its
    // folder.
    return folder + u'/' + templateName + u'-' + QString::number(n) + QStringLiteral(".留言");
}

std::optional<QString> readOne(const QString& path, QStringList& problems)
{
    // A missing file is no problem: nothing is added to `problems`.
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    try {
        return GbkText::readLines(path).join(u'\n');
    } catch (const Error& e) {
        problems.append(e.message() + QStringLiteral(" 这条留言没有读入，文件保持原样。"));
        return std::nullopt;
    }
}

} // namespace

QString danjuPath(const AppDir& appDir, const QString& templateName, int n)
{
    return appDir.path(relative(QStringLiteral("danju"), templateName, n));
}

QString setPath(const AppDir& appDir, const QString& templateName, int n)
{
    return appDir.path(relative(QStringLiteral("set"), templateName, n));
}

std::optional<QString> read(const AppDir& appDir, const QString& templateName, int n, QStringList& problems)
{
    // A danju file that exists but cannot be read still falls through to the set file, so both
    // failures may land in `problems`.
    if (std::optional<QString> text = readOne(danjuPath(appDir, templateName, n), problems))
        return text;
    return readOne(setPath(appDir, templateName, n), problems);
}

void write(const AppDir& appDir, const QString& templateName, int n, const QString& text)
{
    // Splitting on "\n" undoes the join that read() applies.
    GbkText::writeLines(danjuPath(appDir, templateName, n), text.split(u'\n'));
}

} // namespace NoteFiles

} // namespace zorvex
