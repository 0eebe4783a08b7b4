#pragma once

#include "common/length.h"
#include "print/label_sheet.h"
#include "print/page_setup.h"
#include "template/print_offsets.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <optional>

class QPrinter;

class QPainter;

namespace zorvex {

class DataModule;
class FormModel;
class TemplateSession;

// How a page of labels is drawn: on a screen preview (fonts scaled) or on paper.
struct LabelDrawing {
    DeviceScale scale;
    std::optional<double> previewPxPerMm; // set on screen
    PrintOffsets offsets;
    int pageNumberMm = LabelSheet::DefaultPageNumberMm;

    static LabelDrawing onScreen(double previewPxPerMm, PrintOffsets offsets, int pageNumberMm);
    static LabelDrawing onPaper(DeviceScale scale, PrintOffsets offsets, int pageNumberMm);
};

// Lays the orders of the open order table onto label sheets of the open label template, one
// label per order, and draws them through the form renderer. Drawing a page moves the order
// cursor from label to label and puts it back, with the form bound to it again, afterwards.
class LabelPrinter {
public:
    static constexpr double CanvasPxPerMm = CanvasScale::PicturePxPerMm; // every label template is laid out at 96 dpi
    static const QString PageNumberFont;          // 宋体
    static constexpr int PageNumberPoints = 10;

    LabelPrinter(DataModule& data, TemplateSession& session, FormModel& form);

    // The grid of `paper` for the template's label size (长度 × 高度) and the order table's
    // records (none when it is not open). Throws Error when no label fits.
    LabelSheet arrange(PaperSize paper) const;
    // The labels of `page`, then its page number.
    void drawPage(QPainter& painter, const LabelSheet& sheet, int page, const LabelDrawing& drawing);
    // Pages `first` to `last` of `sheet` in one job on `printer`, a new page between them,
    // each with its page number. Throws Error.
    void printPages(std::unique_ptr<QPrinter> printer, const LabelSheet& sheet, int first, int last, PrintOffsets offsets,
                    int pageNumberMm);

    // One line per barcode that the labels drawn so far left off, naming the record (from 1).
    QStringList barcodeProblems() const;

private:
    void drawPageNumber(QPainter& painter, const LabelSheet& sheet, int page, const LabelDrawing& drawing) const;

    DataModule& m_data;
    TemplateSession& m_session;
    FormModel& m_form;
    QMap<int, QStringList> m_barcodeProblems; // by order table row
};

} // namespace zorvex
