/*
 * Reads and writes one barcode element of the codes file and names the two kinds of code. fromJson
 * checks, in order, the type, that exactly one of field and text is a string, the position, the
 * size keys of its kind, the rotation and human_readable. It throws Error prefixed with `where` at
 * the first fault. The keys it does not consume are kept in otherKeys. toJson starts from those
 * kept keys and writes every known key back, filling in the defaults for sizes that were absent.
 */
#include "barcode/barcode_element.h"

#include "common/error.h"

#include <QJsonValue>
#include <QStringList>

namespace zorvex {

namespace {

const QString TypeKey = QStringLiteral("type");
const QString FieldKey = QStringLiteral("field");
const QString TextKey = QStringLiteral("text");
const QString XKey = QStringLiteral("x_mm");
const QString YKey = QStringLiteral("y_mm");
const QString HeightKey = QStringLiteral("height_mm");
const QString ModuleKey = QStringLiteral("module_mm");
const QString SizeKey = QStringLiteral("size_mm");
const QString RotationKey = QStringLiteral("rotation");
const QString HumanReadableKey = QStringLiteral("human_readable");

// Sizes a label can hold: nothing above a metre, nothing below a tenth of a millimetre.
constexpr double MaxMm = 1000.0;
constexpr double MinModuleMm = 0.1;

// An absent key yields `fallback` when one is given; otherwise it fails as "not a number", because
// an undefined value is not a double. The range is inclusive: module_mm 0.05 against a minimum of
// 0.1 throws, and 1000 passes.
double number(const QJsonObject& object, const QString& key, std::optional<double> fallback, double min,
              const QString& where)
{
    const QJsonValue value = object.value(key);
    // Only a missing key falls back; a key present as null or as a string is an error.
    if (value.isUndefined() && fallback)
        return *fallback;
    if (!value.isDouble())
        throw Error(QStringLiteral("%1：“%2”应该是一个数字。").arg(where, key));
    const double v = value.toDouble();
    if (v < min || v > MaxMm)
        throw Error(QStringLiteral("%1：“%2”的值 %3 不在 %4 到 %5 之间。").arg(where, key).arg(v).arg(min).arg(MaxMm));
    return v;
}

} // namespace

QString barcodeTypeName(BarcodeType type)
{
    // Every type other than Qr is written as "code128".
    return type == BarcodeType::Qr ? QStringLiteral("qr") : QStringLiteral("code128");
}

std::optional<BarcodeType> barcodeTypeNamed(const QString& name)
{
    if (name == u"code128")
        return BarcodeType::Code128;
    if (name == u"qr")
        return BarcodeType::Qr;
    return std::nullopt;
}

BarcodeElement BarcodeElement::code128Of(const QString& field, double xMm, double yMm)
{
    BarcodeElement e;
    e.field = field;
    e.xMm = xMm;
    e.yMm = yMm;
    return e;
}

BarcodeElement BarcodeElement::qrOf(const QString& field, double xMm, double yMm, double sizeMm)
{
    // Built on code128Of, so the Code 128 sizes keep their defaults; toJson writes only size_mm
    // for a QR element.
    BarcodeElement e = code128Of(field, xMm, yMm);
    e.type = BarcodeType::Qr;
    e.sizeMm = sizeMm;
    return e;
}

QString BarcodeElement::sourceName() const
{
    // A fixed text is shown in quotes and a field name bare, so messages tell the two apart.
    return text ? QStringLiteral("“%1”").arg(*text) : field;
}

BarcodeElement BarcodeElement::fromJson(const QJsonObject& object, const QString& where)
{
    BarcodeElement e;
    const std::optional<BarcodeType> type = barcodeTypeNamed(object.value(TypeKey).toString());
    if (!type)
        throw Error(QStringLiteral("%1：“type”应该是 \"code128\" 或 \"qr\"。").arg(where));
    e.type = *type;
    const QJsonValue field = object.value(FieldKey);
    const QJsonValue text = object.value(TextKey);
    // Fails when both or neither of the keys are strings, and also when either key is present with
    // a non-string value. For example, {"field": 3, "text": "A"} is refused even though text is a
    // string.
    if (field.isString() == text.isString() || (!field.isUndefined() && !field.isString())
        || (!text.isUndefined() && !text.isString()))
        throw Error(QStringLiteral("%1：应该有“field”（订单字段）或“text”（固定文字）两者之一。").arg(where));
    if (field.isString()) {
        e.field = field.toString();
        // A field name of only spaces is refused, while an empty fixed text is accepted here;
        // encoding refuses an empty value later.
        if (e.field.trimmed().isEmpty())
            throw Error(QStringLiteral("%1：“field”不能为空。").arg(where));
    } else {
        e.text = text.toString();
    }
    // x and y have no fallback, so both must be present and lie between 0 and 1000 mm.
    e.xMm = number(object, XKey, std::nullopt, 0.0, where);
    e.yMm = number(object, YKey, std::nullopt, 0.0, where);
    // Sizes of the other kind of code are not this element's: they stay among the other keys.
    QStringList known = {TypeKey, FieldKey, TextKey, XKey, YKey, RotationKey, HumanReadableKey};
    if (e.type == BarcodeType::Code128) {
        // The minimums are 1 mm for the bar height, 0.1 mm for the module and 5 mm for the QR
        // side.
        e.heightMm = number(object, HeightKey, DefaultHeightMm, 1.0, where);
        e.moduleMm = number(object, ModuleKey, DefaultModuleMm, MinModuleMm, where);
        known << HeightKey << ModuleKey;
    } else {
        e.sizeMm = number(object, SizeKey, DefaultSizeMm, 5.0, where);
        known << SizeKey;
    }
    const QJsonValue rotation = object.value(RotationKey);
    if (!rotation.isUndefined()) {
        // A non-number reads as -1 and fails the check, and so does 90.5; only the four listed
        // values pass.
        const double r = rotation.toDouble(-1);
        if (!rotation.isDouble() || (r != 0 && r != 90 && r != 180 && r != 270))
            throw Error(QStringLiteral("%1：“rotation”应该是 0、90、180 或 270。").arg(where));
        e.rotation = int(r);
    }
    const QJsonValue humanReadable = object.value(HumanReadableKey);
    if (!humanReadable.isUndefined() && !humanReadable.isBool())
        throw Error(QStringLiteral("%1：“human_readable”应该是 true 或 false。").arg(where));
    // A missing key reads as true, so the text line is shown by default.
    e.humanReadable = humanReadable.toBool(true);

    // The whole object is copied and the known keys are removed. A Code 128 element's size_mm
    // therefore stays in otherKeys and is written back unchanged.
    e.otherKeys = object;
    for (const QString& key : known)
        e.otherKeys.remove(key);
    return e;
}

QJsonObject BarcodeElement::toJson() const
{
    // The known keys inserted below replace any entry of the same name among the kept keys.
    QJsonObject object = otherKeys;
    object.insert(TypeKey, barcodeTypeName(type));
    if (text)
        object.insert(TextKey, *text);
    else
        object.insert(FieldKey, field);
    object.insert(XKey, xMm);
    object.insert(YKey, yMm);
    if (type == BarcodeType::Code128) {
        object.insert(HeightKey, heightMm);
        object.insert(ModuleKey, moduleMm);
    } else {
        object.insert(SizeKey, sizeMm);
    }
    object.insert(RotationKey, rotation);
    object.insert(HumanReadableKey, humanReadable);
    return object;
}

} // namespace zorvex
