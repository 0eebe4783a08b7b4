#pragma once

#include "common/length.h"
#include "form/form_element.h"
#include "template/print_offsets.h"

#include <QStringList>

#include <optional>

class QPainter;

namespace zorvex {

struct BoundBarcode;
class FormModel;
class TemplateParams;

// How canvas positions of the form become dots of the painter's device:
// round((px / displayScale + offset / 10 + cell) × dots per mm), halves to even. Paper uses the
// printer's scale (7.1/180 of its dpi) and the whole-print offsets; the canvas maps px onto
// itself; a label sheet places each form in a cell of its page.
struct RenderConversion {
    // Preview pixels per mm at 100%: a preview at `previewPxPerMm` draws fonts at
    // round(size × previewPxPerMm / PreviewFullScale) points.
    static constexpr double PreviewFullScale = 3.7776;

    CanvasScale canvas;
    DeviceScale device;
    PrintOffsets offsets;
    Length cellLeft = Length::mm(0);
    Length cellTop = Length::mm(0);
    // A screen preview's pixels per mm; printed font sizes shrink with it. Unset on paper.
    std::optional<double> previewPxPerMm;

    // The canvas itself: one dot per canvas px, no offsets.
    static RenderConversion onCanvas(CanvasScale canvas);
    // Paper of `device` with the whole-print offsets.
    static RenderConversion onPaper(CanvasScale canvas, DeviceScale device, PrintOffsets offsets);
    // A screen preview of `previewPxPerMm` pixels per mm with the whole-print offsets.
    static RenderConversion onPreview(CanvasScale canvas, double previewPxPerMm, PrintOffsets offsets);

    // A canvas point to device dots; `extra` moves it right (postal digits from digit 1).
    int x(double px, Length extra = Length::mm(0)) const;
    int y(double px) const;
    // A canvas length to device dots, without offsets.
    int width(double px) const;
    int height(double px) const;
    // Device dots per canvas px along x: how a canvas font size scales onto the device.
    double dotsPerCanvasPx() const { return device.dotsPerMmX / canvas.pxPerMm; }
    // The points a printed font size is drawn at: as stored on paper, scaled on a preview.
    double printedPoints(int size) const;
};

// What is drawn: the form as it prints (printed font sizes, only what goes on paper) or as it
// is designed (every visible element at its own place in its canvas font).
enum class RenderContent { Printed, Designed };

struct RenderOptions {
    RenderConversion conversion;
    RenderContent content = RenderContent::Printed;
    // Printed: the order table's columns; a recipient slot whose field is not one prints no
    // first line.
    QStringList orderFields;
    // What the previews draw differently from paper.
    bool amountCells = true; // the amount digit boxes
    bool capitals = true;    // the capital boxes
    // Every recipient slot's first line with its current text, whatever its visibility and field.
    bool everyRecipientSlot = false;
    // When set, a recipient slot bound to 标签序号 shows this label number instead.
    QString labelNumber{};
    // The template's barcodes bound to the record; those that can print are drawn under the icon.
    const QList<BoundBarcode>* barcodes = nullptr;
};

// Draws a bound form onto any painter: the canvas, a printer (CUPS or PDF), a preview image.
// The record gives the printed font sizes, slot fields and postal spacings. Draws in a fixed
// order, the icon on top, and has no side effects: two renders of one form give the same page.
// The canvas adds its editing marks (label background, box marks, highlight) around
// renderElement().
class FormRenderer {
public:
    FormRenderer(const FormModel& form, const TemplateParams& params);

    void render(QPainter& painter, const RenderOptions& options) const;
    // One element as designed: its text in its canvas font at its place, a note's text inside
    // its box, the icon's picture. Box marks are editing marks only and draw nothing here.
    void renderElement(QPainter& painter, const FormElement& element, const RenderOptions& options) const;

    // The barcodes of `options` that can print, on the form's own place; render() draws them too.
    void renderBarcodes(QPainter& painter, const RenderOptions& options) const;

    // The printer scale of the painter's device: its logical dots per inch × 7.1/180.
    static DeviceScale scaleOf(const QPainter& painter);

private:
    void renderPrinted(QPainter& painter, const RenderOptions& options) const;

    const FormModel& m_form;
    const TemplateParams& m_params;
};

} // namespace zorvex
