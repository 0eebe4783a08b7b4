#include "template/short_string.h"

#include "common/gbk_text_file.h"

#include <algorithm>
#include <cstring>

namespace zorvex::ShortString {

namespace {

QByteArrayView storedBytes(const char* field, int capacity)
{
    const int length = std::min(int(static_cast<unsigned char>(field[0])), capacity);
    return QByteArrayView(field + 1, length);
}

// The text when the bytes are GBK, allowing the half character an older byte-wise cut left.
bool decodeWhole(QByteArrayView bytes, QString& text)
{
    return GbkText::decodeInto(bytes, text) || (!bytes.isEmpty() && GbkText::decodeInto(bytes.chopped(1), text));
}

} // namespace

QString read(const char* field, int capacity)
{
    const QByteArrayView bytes = storedBytes(field, capacity);
    QString text;
    if (decodeWhole(bytes, text))
        return text;
    return GbkText::decodeReplacing(bytes);
}

bool isDecodable(const char* field, int capacity)
{
    QString text;
    return decodeWhole(storedBytes(field, capacity), text);
}

void write(char* field, int capacity, const QString& text)
{
    // The text the field reads as, compared before fitting: undecodable bytes read as U+FFFD,
    // which would not fit again.
    const QString current = read(field, capacity);
    const QString fitted = GbkText::truncateToBytes(text, capacity);
    if (current == text || current == fitted)
        return;
    const QByteArray bytes = GbkText::encode(fitted);
    field[0] = char(bytes.size());
    std::memcpy(field + 1, bytes.constData(), size_t(bytes.size()));
}

} // namespace zorvex::ShortString
