#pragma once

#include <QByteArray>

namespace zorvex {

// Whether a JPEG file's bytes run to their end: libjpeg only warns about a cut-off file and fills
// the rest grey. Entropy-coded data never holds FF D9, so a complete file has an end-of-image
// marker after its last scan header.
inline bool jpegIsComplete(const QByteArray& bytes)
{
    const qsizetype lastScan = bytes.lastIndexOf(QByteArrayView("\xff\xda", 2));
    return lastScan >= 0 && bytes.indexOf(QByteArrayView("\xff\xd9", 2), lastScan) >= 0;
}

} // namespace zorvex
