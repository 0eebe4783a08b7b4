#pragma once

#include "barcode/barcode_element.h"

#include <QPointF>
#include <QSizeF>
#include <QStringList>

#include <optional>

namespace zorvex {

// What the designer accepts for a barcode element the seller adds or edits, and where a new one
// starts. Sizes outside these ranges do not scan or do not fit any form this program prints.
class BarcodeElementRules {
public:
    struct Range {
        double minimum;
        double maximum;
    };
    static constexpr Range ModuleMm{0.1, 2.0};
    static constexpr Range HeightMm{5.0, 200.0};
    static constexpr Range SizeMm{10.0, 200.0};
    // The order field a new code prints when the order table has it.
    static const QString PreferredField;

    // A Code 128 of the preferred field (else the first of `fields`, else an empty fixed text)
    // with its top-left corner at `atMm`, kept on a form of `formMm`.
    static BarcodeElement newElement(QPointF atMm, const QStringList& fields, QSizeF formMm);
    // Why the element cannot go on a form of `formMm`, in words for the seller: no field or
    // text, a size out of range, a fixed text the code cannot carry, or a box (after rotation,
    // with a sample value for a field) that runs off the form. Nothing when it can.
    static std::optional<QString> problem(const BarcodeElement& element, QSizeF formMm);
};

} // namespace zorvex
