#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace zorvex {

// The program's settings files: GBK (read as GB18030, its superset) text, one item per line,
// CR LF line ends. Every read and write of such a file goes through here.
namespace GbkText {

// Decodes strictly; throws Error naming `sourceName` on bytes that are not GBK/GB18030.
QString decode(const QByteArray& bytes, const QString& sourceName);
// Decodes `bytes` strictly into `out`; false when they are not GBK/GB18030 text. Two-byte
// characters come from a table filled once by the full converter, so the many short cells of
// a large file decode fast with exactly the converter's result.
bool decodeInto(QByteArrayView bytes, QString& out);
// Decodes what it can: every byte sequence that is not GBK/GB18030 reads as U+FFFD.
QString decodeReplacing(QByteArrayView bytes);
// Encodes losslessly: GBK bytes for GBK characters, GB18030 four-byte forms for the rest.
QByteArray encode(const QString& text);
// Byte length of `text` once encoded (a Chinese character counts 2).
int byteLength(const QString& text);
// The longest prefix of `text` whose encoding fits `maxBytes`, never splitting a character.
QString truncateToBytes(const QString& text, int maxBytes);

// Splits at CR LF (a lone LF or CR also ends a line); a final line end adds no empty line.
QStringList splitLines(const QString& text);

// Whole-file reads. Throw Error on an unreadable file or undecodable bytes.
QStringList readLines(const QString& path);
// The same for a file that may also be UTF-8 (with or without BOM): valid UTF-8 is read as
// UTF-8, anything else must be GBK/GB18030.
QStringList readLinesGbkOrUtf8(const QString& path);
// The first line, or nullopt when the file does not exist. An empty file gives "".
std::optional<QString> readFirstLine(const QString& path);

// Writes every line followed by CR LF, whole and atomically. Throws Error on failure.
void writeLines(const QString& path, const QStringList& lines);
inline void writeValue(const QString& path, const QString& value) { writeLines(path, {value}); }

} // namespace GbkText

// Writes `bytes` to `path` whole and atomically (the old file stays until the new one is complete).
void writeFileAtomically(const QString& path, const QByteArray& bytes);

} // namespace zorvex
