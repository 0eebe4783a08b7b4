#pragma once

#include "common/app_dir.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zorvex {

// The text files of a template's notes: danju/NAME-n.留言 (written by the save command) and the
// older set/NAME-n.留言 (read when present, never written). GBK text, lines ending in CR LF; inside
// the program a note's text is its lines joined with "\n".
namespace NoteFiles {

QString danjuPath(const AppDir& appDir, const QString& templateName, int n);
QString setPath(const AppDir& appDir, const QString& templateName, int n);

// The text of note n as the files give it: the danju file, else the set file, else nullopt (the
// note keeps "留言" + n). A file that cannot be read or decoded is passed over with a sentence
// in `problems`; nothing is ever written here.
std::optional<QString> read(const AppDir& appDir, const QString& templateName, int n, QStringList& problems);

// Writes `text` as the danju file of note n, whole and atomically. Throws Error on failure.
void write(const AppDir& appDir, const QString& templateName, int n, const QString& text);

} // namespace NoteFiles

} // namespace zorvex
