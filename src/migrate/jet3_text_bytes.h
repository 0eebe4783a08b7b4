#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <iconv.h>

namespace zorvex {

// Tallies the text bytes of a Jet 3 database as mdbtools prints them under the Latin-1
// character set (each byte as the character with its code, written as UTF-8), counting the
// bytes that could not be decoded as GBK and as the Western code page (Windows-1252) with the
// same converter mdbtools uses (iconv), so the counts are those of reading the database once
// under each. Pieces of output may split characters anywhere.
class Jet3TextBytes {
public:
    Jet3TextBytes();
    ~Jet3TextBytes();
    Jet3TextBytes(const Jet3TextBytes&) = delete;
    Jet3TextBytes& operator=(const Jet3TextBytes&) = delete;

    void feed(QByteArrayView utf8);

    qint64 gbkUndecodable() { return m_gbk.finish(); }
    qint64 westernUndecodable() { return m_western.finish(); }

private:
    // The bytes one character set cannot decode, one at a time as mdbtools skips them.
    class Tally {
    public:
        explicit Tally(const char* charset);
        ~Tally();
        Tally(const Tally&) = delete;
        Tally& operator=(const Tally&) = delete;
        void feed(QByteArrayView bytes);
        // Counts a character left incomplete at the end.
        qint64 finish();

    private:
        void convert(bool atEnd);

        iconv_t m_iconv;
        QByteArray m_pending;
        qint64 m_undecodable = 0;
    };

    unsigned char m_utf8Lead = 0; // 0xC2 or 0xC3 waiting for its continuation byte
    QByteArray m_bytes;
    Tally m_gbk{"GBK"};
    Tally m_western{"CP1252"};
};

} // namespace zorvex
