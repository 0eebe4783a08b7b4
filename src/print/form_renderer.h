#pragma once

#include "print/print_scale.h"

#include <QStringList>

class QPainter;

namespace zorvex {

class FormModel;
class TemplateParams;

// What a rendering needs besides the bound form: the record (printed font sizes, slot fields,
// postal spacings), the whole-print offsets in 0.1 mm and the order table's field names (a
// recipient slot whose field is not a column prints no first line).
struct RenderInput {
    const FormModel& form;
    const TemplateParams& params;
    int offsetXTenths = 0;
    int offsetYTenths = 0;
    QStringList orderFields;
};

// Draws the bound form onto any painter (a printer, a PDF, an image) at the painter device's
// resolution: positions convert from canvas px with the 7.1/180 print factor and round half to
// even; fonts keep their printed point sizes. Draws in a fixed order, the icon on top, and has
// no side effects: two renders of one form give the same page.
class FormRenderer {
public:
    static void render(QPainter& painter, const RenderInput& input);
    static void render(QPainter& painter, const RenderInput& input, DeviceScale scale);
    // The device scale of the painter's device: its logical dots per inch × 7.1/180.
    static DeviceScale scaleOf(const QPainter& painter);
};

} // namespace zorvex
