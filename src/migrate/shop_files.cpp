/*
 * Copies or lists a shop folder's set/, danju/, tj/ and ts/ trees and a few root files, walking
 * source entries through their raw on-disk bytes so non-UTF-8 names survive. run() drives the
 * walk; copyFolder recurses and hands each regular file to copyOne, which copies it and then
 * rereads both sides through sameBytes. Everything is recorded in the shared MigrationReport, and
 * an empty target root turns every copy into a listing only. After copying, followIconPath
 * rewrites set/tubiaoName to name the copy's final location.
 */
#include "migrate/shop_files.h"

#include "common/app_dir.h"
#include "common/error.h"
#include "common/gbk_text_file.h"
#include "migrate/shop_names.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace zorvex {

namespace {

namespace fs = std::filesystem;

// Folders copied whole when present; a missing one is only noted.
const QStringList Folders = {QStringLiteral("set"), QStringLiteral("danju"), QStringLiteral("tj"), QStringLiteral("ts")};
const QStringList RootFiles = {QStringLiteral("tbkong.jpg"), QStringLiteral("zdse.cfg"), QStringLiteral("searchPost.dat")};
// Server-mode settings are reported as skipped and never copied.
const QStringList ServerFiles = {QStringLiteral("sqlon.dat"), QStringLiteral("sql.dat")};

bool sameBytes(const fs::path& a, const QString& b)
{
    QFile right(b);
    // The source name may not be UTF-8, so it is opened through its raw bytes.
    FILE* raw = std::fopen(a.c_str(), "rb");
    if (!raw || !right.open(QIODevice::ReadOnly)) {
        if (raw)
            std::fclose(raw);
        return false;
    }
    bool same = true;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (;;) {
        // The source is read in 64 KiB pieces and the copy is asked for exactly as many bytes;
        // e.g. a 70000-byte source against a 69999-byte copy reads 4464 against 4463 in the second
        // round and fails.
        const size_t n = std::fread(buffer.data(), 1, size_t(buffer.size()), raw);
        const QByteArray other = right.read(qint64(n));
        if (other.size() != qsizetype(n) || std::memcmp(other.constData(), buffer.constData(), n) != 0) {
            same = false;
            break;
        }
        // A zero-byte read means the source is exhausted; atEnd below then requires the copy to be
        // exhausted too, which catches a longer copy.
        if (n == 0)
            break;
    }
    std::fclose(raw);
    return same && right.atEnd();
}

void copyOne(const fs::path& from, const QString& relative, const QString& targetRoot, MigrationReport& report)
{
    // An empty target root is the dry run: nothing is written, but the file is still listed.
    if (!targetRoot.isEmpty()) {
        const QString to = targetRoot + u'/' + relative;
        // Parent folders are made first because copy_file does not create them.
        QDir().mkpath(QFileInfo(to).absolutePath());
        std::error_code error;
        fs::copy_file(from, fs::path(to.toStdString()), fs::copy_options::overwrite_existing, error);
        // Even a copy reported as successful is compared byte for byte, and any mismatch aborts
        // the whole migration.
        if (error || !sameBytes(from, to))
            throw Error(QStringLiteral("不能复制文件 %1 到 %2。").arg(ShopNames::decode(from.string()), to));
    }
    report.filesCopied.append(relative);
}

void copyFolder(const fs::path& from, const QString& relative, const QString& targetRoot, MigrationReport& report)
{
    std::error_code error;
    // Names grouped by their case-folded form find entries that differ only in case, e.g. Logo.jpg
    // and logo.jpg, which are copied separately and then reported in a note.
    std::map<QString, QStringList> byFoldedName;
    // An error opening the folder leaves the loop empty and is thrown after it.
    for (const fs::directory_entry& entry : fs::directory_iterator(from, error)) {
        const QString name = ShopNames::decode(entry.path().filename().string());
        byFoldedName[name.toCaseFolded()].append(name);
        const QString childRelative = relative + u'/' + name;
        // The relative path is built from decoded names, so a GBK-named source entry gets a UTF-8
        // name in the target; anything neither a folder nor a regular file is skipped with a
        // reason.
        if (entry.is_directory())
            copyFolder(entry.path(), childRelative, targetRoot, report);
        else if (entry.is_regular_file())
            copyOne(entry.path(), childRelative, targetRoot, report);
        else
            report.filesSkipped.append(childRelative + QStringLiteral("：不是普通文件"));
    }
    if (error)
        throw Error(QStringLiteral("不能读取文件夹 %1：%2").arg(ShopNames::decode(from.string()), QString::fromStdString(error.message())));
    for (const auto& [folded, names] : byFoldedName) {
        if (names.size() > 1)
            report.notes.append(QStringLiteral("%1 中有只差大小写的文件名：%2，各自复制，没有合并")
                                    .arg(relative, names.join(QStringLiteral("、"))));
    }
}

// set/tubiaoName names the icon picture by its full path; one inside the source folder is
// made to name the copy.
void followIconPath(const QString& sourceRoot, const QString& targetRoot, const QString& finalRoot, MigrationReport& report)
{
    const AppDir target(targetRoot);
    // This works on the copied tree, so the file rewritten is the copy and the source stays
    // untouched.
    if (!target.fileExists(QStringLiteral("set/tubiaoName")))
        return;
    const QString file = target.path(QStringLiteral("set/tubiaoName"));
    const QStringList lines = GbkText::readLines(file);
    if (lines.isEmpty())
        return;
    QString value = lines.first();
    // Backslashes become slashes so the value can be compared with the source root's path.
    value.replace(u'\\', u'/');
    const QString prefix = QDir::cleanPath(QFileInfo(sourceRoot).absoluteFilePath()) + u'/';
    // Only a value under the source folder, matched without regard to case, is rewritten; e.g.
    // with source /home/u/shop, the value /home/u/SHOP/set/logo.jpg leaves set/logo.jpg as the
    // remainder.
    if (!value.startsWith(prefix, Qt::CaseInsensitive))
        return;
    // The copy's own spelling of the path, in the folder's final place.
    const QString copied = QDir(target.root()).relativeFilePath(target.path(value.mid(prefix.size())));
    const QString moved = QDir::cleanPath(QFileInfo(finalRoot).absoluteFilePath()) + u'/' + copied;
    GbkText::writeValue(file, moved);
    report.notes.append(QStringLiteral("set/tubiaoName 改为指向复制后的 %1").arg(moved));
}

} // namespace

void ShopFiles::run(const QString& targetRoot, MigrationReport& report) const
{
    const AppDir source(m_sourceRoot);
    for (const QString& folder : Folders) {
        const QString path = source.path(folder);
        // A source without one of these folders is noted, not refused.
        if (QFileInfo(path).isDir())
            copyFolder(fs::path(QFile::encodeName(path).toStdString()), folder, targetRoot, report);
        else
            report.notes.append(QStringLiteral("原文件夹没有 %1/").arg(folder));
    }
    for (const QString& name : RootFiles) {
        // Root files are optional; only those present are copied.
        if (source.fileExists(name))
            copyOne(fs::path(QFile::encodeName(source.path(name)).toStdString()), name, targetRoot, report);
    }
    for (const QString& name : ServerFiles) {
        if (source.fileExists(name))
            report.filesSkipped.append(name + QStringLiteral("：服务器模式设置，没有应用"));
    }
    // Only a real copy has a set/tubiaoName of its own to rewrite.
    if (!targetRoot.isEmpty())
        followIconPath(m_sourceRoot, targetRoot, m_finalRoot, report);
}

} // namespace zorvex
