#include "template/short_string.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <algorithm>
#include <cstring>

namespace zorvex::ShortString {

namespace {

const QString SourceName = QStringLiteral("单据参数记录");

} // namespace

QString read(const char* field, int capacity)
{
    const int length = std::min(int(static_cast<unsigned char>(field[0])), capacity);
    const QByteArray bytes(field + 1, length);
    try {
        return GbkText::decode(bytes, SourceName);
    } catch (const Error&) {
        // Older writers cut names byte-wise and could leave half a character at the end.
        if (length == 0)
            throw;
        return GbkText::decode(bytes.chopped(1), SourceName);
    }
}

void write(char* field, int capacity, const QString& text)
{
    const QString fitted = GbkText::truncateToBytes(text, capacity);
    try {
        if (read(field, capacity) == fitted)
            return;
    } catch (const Error&) {
        // Undecodable old bytes are simply replaced.
    }
    const QByteArray bytes = GbkText::encode(fitted);
    field[0] = char(bytes.size());
    std::memcpy(field + 1, bytes.constData(), size_t(bytes.size()));
}

} // namespace zorvex::ShortString
