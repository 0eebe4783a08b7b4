/*
 * Draws one page of labels per call: each label cell moves the order cursor to its record, binds
 * the form and renders it through FormRenderer at the cell's corner. After the labels comes the
 * page number. CursorKeeper puts the cursor and the binding back once a page's labels are drawn.
 * Barcode problems pile up across drawPage calls, keyed by order row, until barcodeProblems
 * reports them. printPages runs drawPage for a range of pages inside one FormPrintJob.
 */
#include "print/label_printer.h"

#include "common/error.h"
#include "form/form_model.h"
#include "form/form_renderer.h"
#include "print/form_print_job.h"
#include "print/form_printer.h"
#include "storage/data_module.h"
#include "template/template_session.h"

#include <QPainter>

namespace zorvex {

namespace {

// Puts the order cursor back where it was and binds the form to that record again.
class CursorKeeper {
public:
    explicit CursorKeeper(Dataset& orders, FormPrinter& binder)
        : m_orders(orders), m_binder(binder), m_row(orders.isOpen() ? orders.currentRow() : -1)
    {
    }
    ~CursorKeeper()
    {
        try {
            // The row is checked against the current record count because the table may have
            // shrunk while the labels were drawn.
            if (m_row >= 0 && m_orders.isOpen() && m_row < m_orders.recordCount()) {
                if (m_orders.currentRow() != m_row)
                    m_orders.moveToRow(m_row);
                m_binder.bindCurrent(FormPrinter::Purpose::Show);
            }
        } catch (const Error&) {
            // The labels are drawn; a record that no longer binds shows as it was.
        }
    }
    CursorKeeper(const CursorKeeper&) = delete;
    CursorKeeper& operator=(const CursorKeeper&) = delete;

private:
    Dataset& m_orders;
    FormPrinter& m_binder;
    int m_row;
};

} // namespace

const QString LabelPrinter::PageNumberFont = QStringLiteral("宋体");

LabelDrawing LabelDrawing::onScreen(double previewPxPerMm, PrintOffsets offsets, int pageNumberMm)
{
    // On screen, one preview pixel per mm is used on both axes, and previewPxPerMm is set so fonts
    // are scaled to the preview.
    return {DeviceScale{previewPxPerMm, previewPxPerMm}, previewPxPerMm, offsets, pageNumberMm};
}

LabelDrawing LabelDrawing::onPaper(DeviceScale scale, PrintOffsets offsets, int pageNumberMm)
{
    return {scale, std::nullopt, offsets, pageNumberMm};
}

LabelPrinter::LabelPrinter(DataModule& data, TemplateSession& session, FormModel& form)
    : m_data(data), m_session(session), m_form(form)
{
}

LabelSheet LabelPrinter::arrange(PaperSize paper) const
{
    const Dataset& orders = m_data.orders();
    const std::optional<LabelSheet> sheet =
        LabelSheet::arrange(paper, m_session.record().feedDirection(), m_session.formLengthControl(),
                            m_session.formHeightControl(), orders.isOpen() ? orders.recordCount() : 0);
    if (!sheet)
        throw Error(LabelSheet::NoLabelFitsMessage);
    return *sheet;
}

void LabelPrinter::drawPage(QPainter& painter, const LabelSheet& sheet, int page, const LabelDrawing& drawing)
{
    Dataset& orders = m_data.orders();
    FormPrinter binder(m_data, m_session, m_form);
    if (orders.isOpen()) {
        // The keeper lives only inside this block, so the cursor is restored before the page
        // number is drawn.
        const CursorKeeper keeper(orders, binder);
        RenderOptions options;
        options.conversion.canvas = CanvasScale{CanvasPxPerMm};
        options.conversion.device = drawing.scale;
        options.conversion.offsets = drawing.offsets;
        options.conversion.previewPxPerMm = drawing.previewPxPerMm;
        options.orderFields = orders.fieldNames();
        options.amountCells = false;
        options.capitals = false;
        options.everyRecipientSlot = true;
        // Every option except the cell corner is the same for all labels, so it is set once
        // outside the loop.
        options.labelNumber = QStringLiteral("01"); // one label per record
        options.barcodes = &binder.barcodes();
        const FormRenderer renderer(m_form, m_session.record());
        for (const LabelCell& cell : sheet.page(page)) {
            // Cells come from the record count at arrange time, so records removed since then end
            // the page early.
            if (cell.record >= orders.recordCount())
                break;
            orders.moveToRow(cell.record);
            binder.bindCurrent(FormPrinter::Purpose::Show);
            if (const QStringList problems = binder.barcodeProblems(); !problems.isEmpty())
                m_barcodeProblems.insert(cell.record, problems);
            options.conversion.cellLeft = cell.left;
            options.conversion.cellTop = cell.top;
            renderer.render(painter, options);
        }
    }
    drawPageNumber(painter, sheet, page, drawing);
}

QStringList LabelPrinter::barcodeProblems() const
{
    QStringList lines;
    for (auto it = m_barcodeProblems.cbegin(); it != m_barcodeProblems.cend(); ++it) {
        for (const QString& problem : it.value())
            lines.append(QStringLiteral("第%1条记录：%2").arg(it.key() + 1).arg(problem));
    }
    return lines;
}

void LabelPrinter::drawPageNumber(QPainter& painter, const LabelSheet& sheet, int page, const LabelDrawing& drawing) const
{
    RenderConversion to;
    to.device = drawing.scale;
    to.previewPxPerMm = drawing.previewPxPerMm;
    QFont font(PageNumberFont);
    font.setPointSizeF(to.printedPoints(PageNumberPoints));
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    const int x = sheet.pageNumberLeft().toDots(drawing.scale.dotsPerMmX);
    const int y = sheet.pageNumberTop(drawing.pageNumberMm).toDots(drawing.scale.dotsPerMmY);
    // The huge rectangle keeps the number from being clipped or wrapped; only its top-left corner
    // matters.
    painter.drawText(QRect(x, y, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::number(page));
    painter.restore();
}

void LabelPrinter::printPages(std::unique_ptr<QPrinter> printer, const LabelSheet& sheet, int first, int last,
                              PrintOffsets offsets, int pageNumberMm)
{
    FormPrintJob job(std::move(printer));
    job.begin();
    const LabelDrawing drawing = LabelDrawing::onPaper(job.scale(), offsets, pageNumberMm);
    // The range is inclusive. newPage only comes between pages, so there is no blank page after
    // the last one.
    for (int page = first; page <= last; ++page) {
        if (page > first)
            job.newPage();
        drawPage(job.painter(), sheet, page, drawing);
    }
    job.end();
}

} // namespace zorvex
