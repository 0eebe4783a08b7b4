#pragma once

#include "form/form_element.h"

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QFontMetricsF>
#include <QSize>
#include <QString>

#include <utility>

namespace zorvex {

// Size of an auto-sized text label in canvas px: the text's advance in whole pixels and the
// font's line height, measured at 96 logical dpi without any widget margins. An empty text
// measures as one space, as the platform's labels did.
QSize textLabelSize(const ElementFont& font, const QString& text);

// Measures labels as textLabelSize does, keeping the metrics of each font it has met, for a form
// that measures every slot of every record it binds in the same few fonts. One thread only.
class LabelMeter {
public:
    QSize size(const ElementFont& font, const QString& text);

private:
    QList<std::pair<ElementFont, QFontMetrics>> m_fonts; // a template has few fonts
};

// The element's face and style at a printed size in points, as a page draws it.
QFont printedFont(const ElementFont& font, double pointSize);

// Metrics of `font` on a page of `dpi` dots per inch: advances in dots, unrounded.
QFontMetricsF pageFontMetrics(const QFont& font, int dpi);

} // namespace zorvex
