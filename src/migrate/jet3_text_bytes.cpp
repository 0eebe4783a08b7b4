#include "migrate/jet3_text_bytes.h"

#include <cerrno>

namespace zorvex {

Jet3TextBytes::Jet3TextBytes() = default;
Jet3TextBytes::~Jet3TextBytes() = default;

void Jet3TextBytes::feed(QByteArrayView utf8)
{
    m_bytes.resize(0);
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (m_utf8Lead) {
            // U+0080..U+00FF are 0xC2 0x80..0xBF and 0xC3 0x80..0xBF.
            m_bytes.append(char((b & 0x3F) | (m_utf8Lead == 0xC3 ? 0xC0 : 0x80)));
            m_utf8Lead = 0;
        } else if (b == 0xC2 || b == 0xC3) {
            m_utf8Lead = b;
        } else {
            m_bytes.append(c);
        }
    }
    m_gbk.feed(m_bytes);
    m_western.feed(m_bytes);
}

Jet3TextBytes::Tally::Tally(const char* charset) : m_iconv(iconv_open("UTF-8", charset)) {}

Jet3TextBytes::Tally::~Tally()
{
    if (m_iconv != iconv_t(-1))
        iconv_close(m_iconv);
}

void Jet3TextBytes::Tally::feed(QByteArrayView bytes)
{
    m_pending.append(bytes.data(), bytes.size());
    convert(false);
}

qint64 Jet3TextBytes::Tally::finish()
{
    convert(true);
    return m_undecodable;
}

void Jet3TextBytes::Tally::convert(bool atEnd)
{
    // Without the converter every byte beyond ASCII counts, which never prefers a choice.
    if (m_iconv == iconv_t(-1)) {
        for (const char c : std::as_const(m_pending))
            m_undecodable += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
        m_pending.clear();
        return;
    }
    char out[4096];
    char* in = m_pending.data();
    size_t left = size_t(m_pending.size());
    while (left > 0) {
        char* to = out;
        size_t room = sizeof out;
        if (iconv(m_iconv, &in, &left, &to, &room) != size_t(-1))
            continue;
        if (errno == E2BIG)
            continue;
        if (errno == EINVAL && !atEnd)
            break; // a character split at the end of the piece: its rest comes with the next one
        // A byte the character set cannot decode (or, at the end, one left incomplete) is skipped.
        ++m_undecodable;
        ++in;
        --left;
    }
    m_pending.remove(0, m_pending.size() - qsizetype(left));
}

} // namespace zorvex
