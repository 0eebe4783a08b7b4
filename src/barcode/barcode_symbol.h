#pragma once

#include "barcode/barcode_element.h"

#include <QList>
#include <QRect>
#include <QString>

#include <variant>

namespace zorvex {

// An encoded barcode as a grid of modules: the dark runs in module units (x, y, width, height),
// without the quiet zone. A Code 128 symbol is one row high; its bars are stretched to the
// element's height when drawn.
struct BarcodeSymbol {
    BarcodeType type = BarcodeType::Code128;
    int columns = 0;
    int rows = 0;
    QList<QRect> dark;
    QString text; // the encoded value, for the line below the code

    // Light modules required on each side: 10 for Code 128 (left and right), 4 for QR (all round).
    int quietColumns() const { return type == BarcodeType::Qr ? 4 : 10; }
    int quietRows() const { return type == BarcodeType::Qr ? 4 : 0; }
};

// Why a value cannot be encoded, in words for the user.
struct BarcodeRefusal {
    QString reason;
};

// Encodes values with libzint, which chooses the code sets (Code 128 set C for runs of digits)
// and the QR version and modes. QR text that is not plain ASCII is encoded as UTF-8 with its ECI,
// so every reader gets the same characters back.
class BarcodeEncoder {
public:
    static std::variant<BarcodeSymbol, BarcodeRefusal> encode(BarcodeType type, const QString& value);
};

} // namespace zorvex
