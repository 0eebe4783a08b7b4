/*
 * Turns a template's barcode set into BoundBarcode entries, one per element and in the set's
 * order, each holding either an encoded symbol or the text of a problem. bind takes each value
 * from the element's fixed text or from the record's field, encodes it with BarcodeEncoder and
 * then asks BarcodeDrawing whether the box fits the form. samples does the same for the designer's
 * canvas but skips the fit check. problems turns the entries that got no symbol into message
 * lines.
 */
#include "barcode/barcode_binding.h"

#include "barcode/barcode_drawing.h"

namespace zorvex {

QList<BoundBarcode> BarcodeBinding::bind(const BarcodeSet& set, const FieldValue& fieldValue, QSizeF formMm)
{
    QList<BoundBarcode> codes;
    codes.reserve(set.elements.size());
    for (const BarcodeElement& element : set.elements) {
        BoundBarcode code{element, {}, std::nullopt, {}};
        std::optional<QString> value = element.text;
        if (!value) {
            // A field the order table lacks is reported by its name and gets no value, so its line
            // from problems shows an empty value.
            value = fieldValue(element.field);
            if (!value) {
                code.problem = QStringLiteral("订单表中没有字段“%1”").arg(element.field);
                codes.append(code);
                continue;
            }
        }
        code.value = *value;
        auto encoded = BarcodeEncoder::encode(element.type, code.value);
        if (auto* refusal = std::get_if<BarcodeRefusal>(&encoded)) {
            code.problem = refusal->reason;
        } else {
            BarcodeSymbol& symbol = std::get<BarcodeSymbol>(encoded);
            // A symbol that encodes but has QR modules too small or a box that runs off the form
            // keeps no symbol, so nothing of it is drawn and problems lists it.
            if (const std::optional<QString> misfit = BarcodeDrawing::misfit(element, symbol, formMm))
                code.problem = *misfit;
            else
                code.symbol = std::move(symbol);
        }
        codes.append(code);
    }
    return codes;
}

QList<BoundBarcode> BarcodeBinding::samples(const BarcodeSet& set)
{
    QList<BoundBarcode> codes;
    for (const BarcodeElement& element : set.elements) {
        BoundBarcode code{element, {}, std::nullopt, {}};
        if (element.text)
            code.value = *element.text;
        else
            code.value = element.type == BarcodeType::Qr ? element.field : QStringLiteral("123456789012345678");
        auto encoded = BarcodeEncoder::encode(element.type, code.value);
        if (auto* symbol = std::get_if<BarcodeSymbol>(&encoded))
            code.symbol = std::move(*symbol);
        else
            code.problem = std::get<BarcodeRefusal>(encoded).reason;
        codes.append(code);
    }
    return codes;
}

QStringList BarcodeBinding::problems(const QList<BoundBarcode>& codes)
{
    QStringList lines;
    for (const BoundBarcode& code : codes) {
        // Only entries without a symbol are reported, so an element that encoded and fits adds no
        // line.
        if (code.symbol)
            continue;
        const QString kind = code.element.type == BarcodeType::Qr ? QStringLiteral("二维码") : QStringLiteral("条码");
        // A long value is shown by its start, so the message stays one line.
        const QString value = code.value.size() > 40 ? code.value.left(40) + QStringLiteral("…") : code.value;
        lines.append(QStringLiteral("%1（%2，值“%3”）没有打印：%4").arg(kind, code.element.sourceName(), value, code.problem));
    }
    return lines;
}

} // namespace zorvex
