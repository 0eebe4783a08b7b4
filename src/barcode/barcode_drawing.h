#pragma once

#include "barcode/barcode_element.h"
#include "barcode/barcode_symbol.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

class QPainter;

namespace zorvex {

// Places and paints an encoded barcode. On paper every module is a whole number of the device's
// dots (never more than the element asks for), so a printer never scales a bar to a width it
// cannot print; the quiet zones are part of the box, painted light, so nothing drawn earlier can
// reach into them. Screens draw the modules at their exact size instead.
class BarcodeDrawing {
public:
    static constexpr double TextBandMm = 3.5;  // the line below the code, when shown
    static constexpr double TextSizeMm = 2.5;  // its characters' height
    static constexpr double MinQrModuleMm = 0.3;

    // The box the element takes on the form in mm, quiet zones and text line included, after
    // rotation: what must fit on the label. What prints is never larger.
    static QSizeF boxMm(const BarcodeElement& element, const BarcodeSymbol& symbol);
    // Why the symbol cannot print as the element asks: a QR code whose modules would be smaller
    // than 0.3 mm, or a box that runs off a form of `formMm`. Nothing when it can.
    static std::optional<QString> misfit(const BarcodeElement& element, const BarcodeSymbol& symbol, QSizeF formMm);

    // Paints the symbol with its box's top-left corner at `topLeft` device dots, `dotsPerMm` dots
    // per mm; `wholeDots` on paper.
    static void paint(QPainter& painter, const BarcodeElement& element, const BarcodeSymbol& symbol, QPointF topLeft,
                      double dotsPerMm, bool wholeDots);
};

} // namespace zorvex
