/*
 * Chooses where a new barcode starts and checks an edited one. problem() checks in a fixed order
 * and returns only the first failure: content, position, the size range for the type, whether a
 * sample value encodes, and whether the drawn box fits the form.
 */
#include "designer/barcode_element_rules.h"

#include "barcode/barcode_binding.h"
#include "barcode/barcode_drawing.h"

#include <algorithm>

namespace zorvex {

const QString BarcodeElementRules::PreferredField = QStringLiteral("物流单号");

namespace {

bool outside(double value, BarcodeElementRules::Range range)
{
    // Spin boxes hold two decimals; a value they show as the limit is inside.
    constexpr double Tolerance = 1e-9;
    // With ModuleMm 0.1 to 2.0, a value of 2.0000000001 counts as inside, while 2.01 is outside.
    return value < range.minimum - Tolerance || value > range.maximum + Tolerance;
}

QString rangeText(BarcodeElementRules::Range range, int decimals)
{
    return QStringLiteral("%1 到 %2 毫米").arg(range.minimum, 0, 'f', decimals).arg(range.maximum, 0, 'f', decimals);
}

} // namespace

BarcodeElement BarcodeElementRules::newElement(QPointF atMm, const QStringList& fields, QSizeF formMm)
{
    // Whole millimetres inside the form, so the new code can be seen and grabbed.
    const double x = std::clamp(std::round(atMm.x()), 0.0, std::max(0.0, std::floor(formMm.width()) - 1));
    const double y = std::clamp(std::round(atMm.y()), 0.0, std::max(0.0, std::floor(formMm.height()) - 1));
    // With no fields, text is set to an empty string, not left unset, so problem() treats it as a
    // fixed text and asks for the wording.
    if (fields.isEmpty()) {
        BarcodeElement element = BarcodeElement::code128Of(QString(), x, y);
        element.text = QString();
        return element;
    }
    const QString field = fields.contains(PreferredField) ? PreferredField : fields.first();
    return BarcodeElement::code128Of(field, x, y);
}

std::optional<QString> BarcodeElementRules::problem(const BarcodeElement& element, QSizeF formMm)
{
    const bool qr = element.type == BarcodeType::Qr;
    const QString kind = qr ? QStringLiteral("二维码") : QStringLiteral("条码");
    // A set text is checked as is, while a field name is trimmed first, so a name made only of
    // spaces fails.
    if (element.text ? element.text->isEmpty() : element.field.trimmed().isEmpty())
        return element.text ? QStringLiteral("请填写%1要印的固定文字。").arg(kind)
                            : QStringLiteral("请选择%1要印的订单字段。").arg(kind);
    if (element.xMm < 0 || element.yMm < 0)
        return QStringLiteral("位置不能小于 0 毫米。");
    if (qr && outside(element.sizeMm, SizeMm))
        return QStringLiteral("二维码边长应在 %1之间。").arg(rangeText(SizeMm, 0));
    if (!qr && outside(element.moduleMm, ModuleMm))
        return QStringLiteral("模块宽度应在 %1之间。").arg(rangeText(ModuleMm, 2));
    if (!qr && outside(element.heightMm, HeightMm))
        return QStringLiteral("条高应在 %1之间。").arg(rangeText(HeightMm, 0));
    // The element alone is bound to a sample value; that first result decides whether the value
    // encodes and gives the symbol for the fit check.
    const BoundBarcode sample = BarcodeBinding::samples(BarcodeSet{{element}, {}}).constFirst();
    if (!sample.symbol)
        return QStringLiteral("固定文字不能印成%1：%2。").arg(kind, sample.problem);
    if (const std::optional<QString> misfit = BarcodeDrawing::misfit(element, *sample.symbol, formMm))
        return *misfit + QStringLiteral("。");
    return std::nullopt;
}

} // namespace zorvex
