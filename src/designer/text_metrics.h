#pragma once

#include "designer/form_element.h"

#include <QFont>
#include <QFontMetricsF>
#include <QSize>
#include <QString>

namespace zorvex {

// Size of an auto-sized text label in canvas px: the text's advance in whole pixels and the
// font's line height, measured at 96 logical dpi without any widget margins. An empty text
// measures as one space, as the platform's labels did.
QSize textLabelSize(const ElementFont& font, const QString& text);

// The element's face and style at a printed size in points, as a page draws it.
QFont printedFont(const ElementFont& font, double pointSize);

// Metrics of `font` on a page of `dpi` dots per inch: advances in dots, unrounded.
QFontMetricsF pageFontMetrics(const QFont& font, int dpi);

} // namespace zorvex
