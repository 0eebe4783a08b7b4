/*
 * Derives the two postal search keys from an address by GBK byte positions. ByteView splits the
 * text into characters, keeping surrogate pairs together, and records where each begins in GBK
 * bytes. pos() turns a match into a byte position, and bytes() cuts a byte range without splitting
 * a character. addressKeys then picks the county range by whether 省 occurs, whether 市 starts at
 * byte 5, or neither. It ends with a special case for 黑龙江.
 */
#include "postal/address_keys.h"

#include "common/gbk_text_file.h"

#include <QList>

namespace zorvex {

namespace {

// The address as characters with the GBK byte position (from 1) where each begins.
class ByteView {
public:
    explicit ByteView(const QString& text) : m_text(text)
    {
        int position = 1;
        for (qsizetype i = 0; i < text.size();) {
            // A high surrogate at the very end is taken alone, as a one-unit character.
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const QString character = text.mid(i, length);
            m_chars.append({i, length, position});
            position += GbkText::byteLength(character);
            i += length;
        }
        // `position` is one past the last byte, so an empty address has length 0.
        m_byteLength = position - 1;
    }

    int byteLength() const { return m_byteLength; }

    // Byte position of the first occurrence of `needle` (a whole-character match), 0 if none.
    int pos(const QString& needle) const
    {
        // A match that starts inside a surrogate pair meets no character start and gives 0.
        const qsizetype index = m_text.indexOf(needle);
        if (index < 0)
            return 0;
        for (const Char& c : m_chars) {
            if (c.index == index)
                return c.bytePosition;
        }
        return 0;
    }

    // The characters lying wholly within bytes `from`..`to` (from 1, inclusive).
    QString bytes(int from, int to) const
    {
        QString out;
        for (const Char& c : m_chars) {
            const int last = c.bytePosition + GbkText::byteLength(m_text.mid(c.index, c.length)) - 1;
            if (c.bytePosition >= from && last <= to)
                out += m_text.mid(c.index, c.length);
        }
        return out;
    }

private:
    struct Char {
        qsizetype index;
        qsizetype length;
        int bytePosition;
    };
    // Held by reference, so a ByteView must not outlive the string it was built from.
    const QString& m_text;
    QList<Char> m_chars;
    int m_byteLength = 0;
};

} // namespace

AddressKeys addressKeys(const QString& address)
{
    const ByteView a(address);
    const int length = a.byteLength();
    AddressKeys keys;
    keys.province = a.bytes(1, 4);

    // For example, if 省 is the third of two-byte characters, p is 5. County is bytes 7 to 10, the
    // fourth and fifth characters, when the address has at least 12 bytes.
    if (const int p = a.pos(QStringLiteral("省")); p > 0) {
        if (length > p + 6)
            keys.county = a.bytes(p + 2, p + 5);
    } else if (a.pos(QStringLiteral("市")) == 5) {
        if (length > 11)
            keys.county = a.bytes(7, 10);
    } else if (length > 7) {
        // With neither mark, county is bytes 5 to 8, the third and fourth two-byte characters.
        keys.county = a.bytes(5, 8);
    }

    // A three-character province is taken whole. With 黑龙江省, the county already came from the 省
    // branch, with p at 7.
    if (a.pos(QStringLiteral("黑龙江")) == 1) {
        keys.province = a.bytes(1, 6);
        if (a.pos(QStringLiteral("黑龙江省")) == 0 && length > 9)
            keys.county = a.bytes(7, 10);
    }
    return keys;
}

} // namespace zorvex
