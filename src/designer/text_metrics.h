#pragma once

#include "designer/form_element.h"

#include <QSize>
#include <QString>

namespace zorvex {

// Size of an auto-sized text label in canvas px: the text's advance in whole pixels and the
// font's line height, measured at 96 logical dpi without any widget margins. An empty text
// measures as one space, as the platform's labels did.
QSize textLabelSize(const ElementFont& font, const QString& text);

} // namespace zorvex
