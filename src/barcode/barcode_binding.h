#pragma once

#include "barcode/barcode_element.h"
#include "barcode/barcode_symbol.h"

#include <QSizeF>
#include <QStringList>

#include <functional>
#include <optional>

namespace zorvex {

// One barcode element with the value of the record it was bound to: the encoded symbol when it
// can print, or why it cannot (then nothing of it is drawn).
struct BoundBarcode {
    BarcodeElement element;
    QString value;
    std::optional<BarcodeSymbol> symbol;
    QString problem;
};

// Encodes a template's barcodes for one record. `fieldValue` gives an order field's value, or
// nothing when the order table has no such field; `formMm` is the form every box must fit on.
class BarcodeBinding {
public:
    using FieldValue = std::function<std::optional<QString>(const QString& field)>;

    static QList<BoundBarcode> bind(const BarcodeSet& set, const FieldValue& fieldValue, QSizeF formMm);
    // What the designer's canvas shows: each element with its fixed text, or a sample of its
    // kind for a field (an 18-digit number for Code 128, the field's name for QR), drawn even
    // where it runs off the form so it can be seen and moved back.
    static QList<BoundBarcode> samples(const BarcodeSet& set);
    // One line per element that prints nothing: which element, its value and why.
    static QStringList problems(const QList<BoundBarcode>& codes);
};

} // namespace zorvex
