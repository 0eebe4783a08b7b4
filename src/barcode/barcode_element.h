#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zorvex {

enum class BarcodeType { Code128, Qr };

// "code128" or "qr", as the codes file names them.
QString barcodeTypeName(BarcodeType type);
std::optional<BarcodeType> barcodeTypeNamed(const QString& name);

// One barcode on a form, as the codes file beside the template stores it. It prints the value of
// an order field or a fixed text. Its box (quiet zones and text line included, after rotation)
// has its top-left corner at (xMm, yMm) on the form, moved by the whole-print offsets.
struct BarcodeElement {
    static constexpr double DefaultHeightMm = 15.0;
    static constexpr double DefaultModuleMm = 0.33;
    static constexpr double DefaultSizeMm = 25.0;

    BarcodeType type = BarcodeType::Code128;
    QString field;                   // the order field it prints, when bound to one
    std::optional<QString> text;     // the fixed text it prints otherwise
    double xMm = 0.0;
    double yMm = 0.0;
    double heightMm = DefaultHeightMm; // Code 128 bar height
    double moduleMm = DefaultModuleMm; // Code 128 narrowest bar
    double sizeMm = DefaultSizeMm;     // QR side, quiet zone included
    int rotation = 0;                  // 0, 90, 180 or 270 degrees clockwise
    bool humanReadable = true;         // the value printed below the code
    QJsonObject otherKeys;             // keys this program does not know, written back as read

    // A Code 128 or a QR code of `field` with its box at (xMm, yMm), the other settings as by default.
    static BarcodeElement code128Of(const QString& field, double xMm, double yMm);
    static BarcodeElement qrOf(const QString& field, double xMm, double yMm, double sizeMm = DefaultSizeMm);

    // What the element prints: the fixed text, or the field's value from `fieldValue`.
    template <typename FieldValue>
    QString valueFrom(const FieldValue& fieldValue) const
    {
        return text ? *text : fieldValue(field);
    }
    // "物流单号" or the fixed text in quotes, for messages and the dump.
    QString sourceName() const;

    // Throws Error with `where` and the reason when the object is not a usable element.
    static BarcodeElement fromJson(const QJsonObject& object, const QString& where);
    QJsonObject toJson() const;
    friend bool operator==(const BarcodeElement&, const BarcodeElement&) = default;
};

// Every barcode element of a template, with the file's unknown top-level keys.
struct BarcodeSet {
    static constexpr int Version = 1;

    QList<BarcodeElement> elements;
    QJsonObject otherKeys;

    bool isEmpty() const { return elements.isEmpty(); }
    friend bool operator==(const BarcodeSet&, const BarcodeSet&) = default;
};

} // namespace zorvex
