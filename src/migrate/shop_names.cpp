/*
 * Decodes shop-folder file names and finds files under a shop folder by matching each path part,
 * without regard to case, against decoded names. It keeps the raw on-disk path for opening the
 * file and a readable path for messages.
 */
#include "migrate/shop_names.h"

#include "common/gbk_text_file.h"

#include <QFile>
#include <QStringDecoder>

namespace zorvex {

namespace ShopNames {

namespace fs = std::filesystem;

QString decode(const std::string& bytes)
{
    // Stateless decoding makes the error flag reflect only this name; a single invalid byte sends
    // the whole name to GBK.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError())
        return name;
    return GbkText::decodeReplacing(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

std::optional<Found> find(const QString& root, const QString& relative)
{
    Found found{fs::path(QFile::encodeName(root).toStdString()), root};
    // Empty parts from doubled or trailing slashes are skipped.
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        std::error_code error;
        bool matched = false;
        for (const fs::directory_entry& entry : fs::directory_iterator(found.path, error)) {
            const QString name = decode(entry.path().filename().string());
            // The first match in directory order wins, so of two names that differ only in case
            // either may be chosen.
            if (name.compare(part, Qt::CaseInsensitive) == 0) {
                found.path = entry.path();
                found.shown += u'/' + name;
                matched = true;
                break;
            }
        }
        // An unreadable folder ends the loop with no match, giving nullopt just as a missing part
        // does.
        if (!matched)
            return std::nullopt;
    }
    return found;
}

} // namespace ShopNames

} // namespace zorvex
