#pragma once

#include <QString>

namespace zorvex {

// Fixed-size text inside a binary record: a length byte followed by `capacity` bytes of GBK text.
// Bytes past the stated length are left exactly as they are, so an edited record keeps the rest
// of what the file held.
namespace ShortString {

// The stored text. A length byte above the capacity is read as the capacity, and a last
// character cut in half by an earlier byte-wise cut is dropped. Bytes that are not GBK read as
// U+FFFD, so a damaged name still shows what can be read.
QString read(const char* field, int capacity);

// False when the stored bytes hold something that is not GBK (read() shows it as U+FFFD).
bool isDecodable(const char* field, int capacity);

// Stores `text` cut at the last whole character that fits. Writing the text the field already
// reads as changes no byte, so an unedited (even clamped or undecodable) field saves as it was read.
void write(char* field, int capacity, const QString& text);

} // namespace ShortString

} // namespace zorvex
