/*
 * Finds, remembers and decodes the icon's picture. The path lives as the first line of a text
 * setting under the application folder: storedPath() reads it back, storePath() replaces it, and
 * load() turns a path into an image. load() reads the whole file into memory first, so the same
 * bytes are both decoded and checked for a cut-short JPEG.
 */
#include "form/icon_picture.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "common/jpeg_check.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace zorvex {

namespace IconPicture {

const QString FileFilter = QStringLiteral("图形文件(*.jpg,*.bmp,*.ico) (*.jpg *.jpeg *.bmp *.ico)");

namespace {

const QString SettingFile = QStringLiteral("set/tubiaoName");

} // namespace

std::optional<QString> storedPath(const AppDir& appDir)
{
    const std::optional<QString> line = GbkText::readFirstLine(appDir.path(SettingFile));
    // A blank or whitespace-only line, or one naming no regular file (a folder, a deleted
    // picture), gives nullopt, so callers never get a dead path.
    if (!line || line->trimmed().isEmpty() || !QFileInfo(*line).isFile())
        return std::nullopt;
    return *line;
}

void storePath(const AppDir& appDir, const QString& path)
{
    GbkText::writeValue(appDir.path(SettingFile), path);
}

QImage load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取图标图片 %1：%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format comes from the file's content, not its extension, so a bitmap renamed .jpg still
    // loads. Anything but the three formats is refused before decoding.
    const QByteArray format = reader.format();
    QImage image;
    if (!QList<QByteArray>{"jpeg", "bmp", "ico"}.contains(format) || !reader.read(&image) || image.isNull())
        throw Error(QStringLiteral("图标图片 %1 不是可以读取的 JPG、BMP 或 ICO 图片。").arg(path));
    // The completeness check runs only after decoding has succeeded, so a file that is no picture
    // at all gets the earlier message.
    if (format == "jpeg" && !jpegIsComplete(bytes))
        throw Error(QStringLiteral("图标图片 %1 不完整（文件被截断）。").arg(path));
    return image;
}

} // namespace IconPicture

} // namespace zorvex
