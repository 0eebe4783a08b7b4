#pragma once

#include "common/app_dir.h"

#include <QImage>
#include <QString>

#include <optional>

namespace zorvex {

// The icon's picture file: one setting for every template, set/tubiaoName, whose first line is
// the full path of a JPEG, bitmap or icon file.
namespace IconPicture {

// The filter of the file dialog that picks a picture.
extern const QString FileFilter;

// The path set/tubiaoName names, when the file exists, has a first line and that line names an
// existing file; nullopt otherwise. Throws Error when the setting cannot be read.
std::optional<QString> storedPath(const AppDir& appDir);
// Writes `path` as the only line of set/tubiaoName. Throws Error on failure.
void storePath(const AppDir& appDir, const QString& path);

// Decodes a JPEG, BMP or ICO file whole; throws Error naming the file when it cannot be read,
// is not such a picture or is cut short.
QImage load(const QString& path);

} // namespace IconPicture

} // namespace zorvex
