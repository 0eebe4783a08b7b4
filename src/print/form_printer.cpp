#include "print/form_printer.h"

#include "common/error.h"
#include "common/length.h"
#include "form/form_model.h"
#include "print/form_print_job.h"
#include "form/form_renderer.h"
#include "postal/order_postal_fill.h"
#include "print/record_binder.h"
#include "storage/data_module.h"
#include "storage/dataset.h"
#include "template/template_session.h"

namespace zorvex {

namespace {

// The text a code carries for an order field's value; encoding ahead reads values the same way,
// so binding finds what it encoded.
QString codeText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

FormPrinter::FormPrinter(DataModule& data, TemplateSession& session, FormModel& form)
    : m_data(data), m_session(session), m_form(form)
{
}

void FormPrinter::bindCurrent(Purpose purpose)
{
    BindingSources sources;
    sources.orders = &m_data.orders();
    sources.senders = &m_data.senders();
    sources.serverMode = m_data.isServerMode();
    sources.appDir = m_data.appDir();
    m_boundAt = QDateTime::currentDateTime();
    sources.now = m_boundAt;
    // The lookup never reports: a missing table or field leaves the digits as they are.
    const OrderPostalFill postal(m_data, m_data.addressLookup());
    sources.addressPostCode = [&postal](const Dataset& orders, const QString& postField) -> std::optional<QString> {
        try {
            return postal.addressCode(orders, postField);
        } catch (const Error&) {
            return std::nullopt;
        }
    };
    const QString refusal = RecordBinder::bind(m_form, m_session.record(), sources);
    // Codes encoded ahead for this record are then among the encoder's recent symbols.
    m_encodeAhead.wait();
    const Dataset& orders = m_data.orders();
    const bool haveRecord = orders.isOpen() && !orders.isEmpty() && orders.currentRow() >= 0;
    m_barcodes = BarcodeBinding::bind(
        m_session.barcodes(),
        [&](const QString& field) -> std::optional<QString> {
            if (!orders.isOpen() || !orders.hasField(field))
                return std::nullopt;
            return codeText(haveRecord ? orders.value(field) : QVariant());
        },
        QSizeF(Length::tenths(m_session.formLengthControl()).toMm(), Length::tenths(m_session.formHeightControl()).toMm()));
    if (purpose == Purpose::Print && !refusal.isEmpty())
        throw Error(refusal);
}

void FormPrinter::encodeAhead(int row)
{
    const Dataset& orders = m_data.orders();
    if (m_session.barcodes().elements.isEmpty() || !orders.isOpen() || row < 0 || row >= orders.recordCount())
        return;
    // Only a head start: a row that cannot be read now is left to binding, which reports it.
    QVariantList values;
    try {
        values = orders.rowValues(row);
    } catch (const Error&) {
        return;
    }
    QList<BarcodeEncodeAhead::Code> codes;
    for (const BarcodeElement& element : m_session.barcodes().elements) {
        // Fixed texts stay among the encoder's recent symbols from one form to the next.
        const int field = element.text ? -1 : orders.fieldIndex(element.field);
        // A row gone since its key was read has no values.
        if (field < 0 || field >= values.size())
            continue;
        // An empty value is refused without encoding, so there is nothing to start.
        const QString text = codeText(values.at(field));
        if (!text.isEmpty())
            codes.append({element.type, text});
    }
    m_encodeAhead.start(std::move(codes));
}

void FormPrinter::render(FormPrintJob& job, PrintOffsets offsets) const
{
    RenderOptions options;
    options.conversion = RenderConversion::onPaper(m_form.scale(), job.scale(), offsets);
    options.orderFields = m_data.orders().isOpen() ? m_data.orders().fieldNames() : QStringList();
    options.barcodes = &m_barcodes;
    FormRenderer(m_form, m_session.record()).render(job.painter(), options);
}

QPageLayout FormPrinter::formPaper() const
{
    return formPageLayout(m_session.formLengthControl(), m_session.formHeightControl(),
                          m_session.record().feedDirection());
}

PrintLogRow FormPrinter::logRow(const QDateTime& printedAt) const
{
    return makePrintLogRow(m_data.orders(), m_session.record(), m_session.name(), printedAt);
}

bool FormPrinter::printCurrent(PrintOffsets offsets, const PrinterSource& printerSource, PrintLogWriter* log)
{
    bindCurrent();
    const QPageLayout paper = formPaper();
    std::unique_ptr<QPrinter> printer = printerSource(m_session.record().autoSetPrinter() ? &paper : nullptr);
    if (!printer)
        return false;
    FormPrintJob job(std::move(printer));
    job.begin();
    render(job, offsets);
    job.end();
    if (log) {
        log->add(logRow(QDateTime::currentDateTime()));
        log->flush();
    }
    return true;
}

} // namespace zorvex
