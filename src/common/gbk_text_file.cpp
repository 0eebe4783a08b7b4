/*
 * Reads and writes GBK/GB18030 text. Decoding copies pure ASCII directly and takes two-byte pairs
 * from a table built once by the GB18030 converter. Any byte the table cannot settle hands the
 * whole input to the converter. Reading splits the decoded text at CR, LF or CR LF; writing
 * encodes each line, appends CR LF and replaces the file through QSaveFile.
 */
#include "common/gbk_text_file.h"

#include "common/error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace zorvex {

namespace GbkText {

namespace {

// GB18030 flags invalid and truncated sequences, where the plain GBK decoder passes some through.
bool converterDecode(QByteArrayView bytes, QString& out)
{
    // Stateless: each call decodes its bytes alone, so a sequence cut off at the end counts as an
    // error.
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    out = decoder.decode(bytes);
    return !decoder.hasError();
}

// Every two-byte character: lead 0x81..0xFE, trail 0x40..0xFE but 0x7F. Zero marks a pair the
// converter does not take as one character; such text goes to the converter whole.
class TwoByteTable {
public:
    // 126 lead bytes by 191 trail bytes; the 0x7F column is kept so at() can index by trail - 0x40
    // directly.
    static constexpr int Leads = 0xFE - 0x81 + 1;
    static constexpr int Trails = 0xFE - 0x40 + 1;

    TwoByteTable()
    {
        QByteArray pairs;
        pairs.reserve(Leads * (Trails - 1) * 2);
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail != 0x7F)
                    pairs.append(char(lead)).append(char(trail));
            }
        }
        QString all;
        // All pairs go through the converter in one call, and its units are taken in order only
        // when it gives exactly one unit per pair. Otherwise each pair is decoded alone; a pair
        // that fails or gives more than one unit stays 0.
        const bool whole = converterDecode(pairs, all) && all.size() == pairs.size() / 2;
        qsizetype at = 0;
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                char16_t& slot = m_chars[lead - 0x81][trail - 0x40];
                slot = 0;
                if (trail == 0x7F)
                    continue;
                if (whole) {
                    slot = all.at(at++).unicode();
                } else if (QString one; converterDecode(pairs.sliced(at++ * 2, 2), one) && one.size() == 1) {
                    slot = one.at(0).unicode();
                }
            }
        }
    }
    char16_t at(uchar lead, uchar trail) const { return m_chars[lead - 0x81][trail - 0x40]; }

private:
    char16_t m_chars[Leads][Trails];
};

const TwoByteTable& twoByteTable()
{
    static const TwoByteTable table;
    return table;
}

} // namespace

bool decodeInto(QByteArrayView bytes, QString& out)
{
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    // An all-ASCII input is returned as Latin-1 without building the table.
    while (i < size && in[i] < 0x80)
        ++i;
    if (i == size) {
        out = QString::fromLatin1(bytes.data(), size);
        return true;
    }
    const TwoByteTable& table = twoByteTable();
    // No character takes more UTF-16 units than bytes.
    out = QString(size, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype k = 0; k < i; ++k)
        *dst++ = in[k];
    while (i < size) {
        const uchar byte = in[i];
        if (byte < 0x80) {
            *dst++ = byte;
            ++i;
            continue;
        }
        // A lead byte at the very end has no trail; the 0 makes the lookup fail and sends the
        // input to the converter, which reports the truncated sequence.
        const uchar trail = i + 1 < size ? in[i + 1] : 0;
        const char16_t c = (byte >= 0x81 && byte <= 0xFE && trail >= 0x40 && trail <= 0xFE) ? table.at(byte, trail) : 0;
        if (c == 0) // four-byte forms and anything doubtful: the converter decides
            return converterDecode(bytes, out);
        *dst++ = c;
        i += 2;
    }
    // Drops the unused tail of the buffer; e.g. 4 bytes holding two Chinese characters give 2
    // units.
    out.truncate(dst - reinterpret_cast<const char16_t*>(out.constData()));
    return true;
}

QString decodeReplacing(QByteArrayView bytes)
{
    QString text;
    if (decodeInto(bytes, text))
        return text;
    QStringDecoder decoder("GB18030", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

QString decode(const QByteArray& bytes, const QString& sourceName)
{
    QString text;
    if (!decodeInto(bytes, text))
        throw Error(QStringLiteral("文件 %1 含有无法识别的字符（不是 GBK 编码的文本）。").arg(sourceName));
    return text;
}

QByteArray encode(const QString& text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

int byteLength(const QString& text)
{
    return int(encode(text).size());
}

QString truncateToBytes(const QString& text, int maxBytes)
{
    if (maxBytes <= 0)
        return {};
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        // A surrogate pair is measured as one character, so it is never split.
        const qsizetype step = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const int bytes = byteLength(text.mid(i, step));
        // E.g. "a中b" with maxBytes 2: 'a' uses 1 byte and '中' needs 2 more, so the result is "a".
        if (used + bytes > maxBytes)
            break;
        used += bytes;
        i += step;
    }
    return text.left(i);
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(current);
            current.clear();
            // A CR directly followed by LF ends one line, not two; e.g. "a\r\n\nb" gives "a", "",
            // "b".
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current.append(c);
        }
    }
    // A final line end leaves `current` empty, so it adds no empty line; empty text gives an empty
    // list.
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取文件 %1：%2").arg(path, file.errorString()));
    return splitLines(decode(file.readAll(), path));
}

QStringList readLinesGbkOrUtf8(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取文件 %1：%2").arg(path, file.errorString()));
    QByteArray bytes = file.readAll();
    const bool hasBom = bytes.startsWith("\xEF\xBB\xBF");
    if (hasBom)
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // UTF-8 is tried first; pure ASCII is also valid UTF-8, so such files never reach the GBK
    // decoder.
    if (!utf8.hasError())
        return splitLines(text);
    // A BOM marks the file as UTF-8, so it is not retried as GBK.
    if (hasBom)
        throw Error(QStringLiteral("文件 %1 以 UTF-8 标记开头，但内容不是 UTF-8 文本。").arg(path));
    return splitLines(decode(bytes, path));
}

std::optional<QString> readFirstLine(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const QStringList lines = readLines(path);
    // An existing empty file has no lines and gives an empty string, not nullopt.
    return lines.isEmpty() ? QString() : lines.first();
}

void writeLines(const QString& path, const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode(line);
        bytes += "\r\n";
    }
    writeFileAtomically(path, bytes);
}

} // namespace GbkText

void writeFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // commit() replaces the target only after every byte was written; a save that is never
    // committed leaves the old file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
}

} // namespace zorvex
