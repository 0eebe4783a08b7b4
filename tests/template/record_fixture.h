#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// A 19448-byte record built byte by byte at the documented offsets, independent of the code under
// test. Every byte starts non-zero (reserved areas, string tails, unused entries), and every
// text field gets length 0 so the record decodes; tests then put known values where they need them.
struct RecordFixture {
    QByteArray bytes;

    RecordFixture()
        : bytes(19448, '\0')
    {
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 7 + 3) % 251 + 1);
        for (int n = 0; n < 60; ++n) {
            bytes[480 + 31 * n] = 0;    // sxrField
            bytes[2824 + 31 * n] = 0;   // fxrField
            bytes[4688 + 44 * n] = 0;   // sxrFont name
            bytes[7328 + 44 * n] = 0;   // fxrFont name
            bytes[16928 + 21 * n] = 0;  // sxrAlign
        }
        for (int n = 0; n < 30; ++n)
            bytes[13688 + 44 * n] = 0;  // noteFont name
        for (int n = 0; n < 5; ++n)
            bytes[10656 + 101 * n] = 0; // log fields
        for (int offset : {10356, 10380, 10432, 10456, 15008})
            bytes[offset] = 0;          // post group names and fonts, amount box font
    }

    void putInt(int offset, qint32 value) { qToLittleEndian<qint32>(value, bytes.data() + offset); }
    void putString(int offset, const QByteArray& text, int lengthByte = -1)
    {
        bytes[offset] = char(lengthByte < 0 ? text.size() : lengthByte);
        bytes.replace(offset + 1, text.size(), text);
    }
    bool writeTo(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
};
