#pragma once

#include "barcode/barcode_element.h"
#include "common/app_dir.h"
#include "common/length.h"
#include "template/template_params.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace zorvex {

// The open template: its name, its parameter record, the screen scale and background picture
// decided when it was opened, and the canvas size derived from them. Opening is all or nothing:
// when the record cannot be read, everything (record, scale, canvas, save target) stays as it
// was. The designer edits record() in place; saveRecord() writes it to the open template's file.
class TemplateSession {
public:
    static constexpr double PlainScale = CanvasScale::PlainPxPerMm;
    static constexpr double PictureScale = CanvasScale::PicturePxPerMm; // also label sheets, and before any opening
    static constexpr int MinFormSize = 100;        // 0.1 mm, limits of the size controls
    static constexpr int MaxFormSize = 9999;
    static constexpr int MinAmountSpacing = 10;
    static constexpr int MaxAmountSpacing = 200;

    explicit TemplateSession(AppDir appDir);

    const AppDir& appDir() const { return m_appDir; }
    // danju/NAME.cs and danju/NAME.jpg under the working folder.
    static QString paramsPath(const AppDir& appDir, const QString& name);
    static QString picturePath(const AppDir& appDir, const QString& name);
    QString paramsPath(const QString& name) const { return paramsPath(m_appDir, name); }
    QString picturePath(const QString& name) const { return picturePath(m_appDir, name); }

    // Opens `name`. Throws Error (nothing changed) when the name is unusable or its .cs file is
    // short or unreadable; without a .cs the previous record stays, as a starting layout. A
    // picture that cannot be decoded still opens the template, on a plain canvas at the picture
    // scale, and text fields that are not GBK open with U+FFFD; the returned text says why the
    // picture is missing and names the file and fields that could not be read in full.
    std::optional<QString> open(const QString& name);

    // Writes the record to the open template's .cs, and its barcodes to danju/NAME.codes.json
    // when it has any or had the file; throws Error when none is open or on failure. A codes file
    // that could not be read when the template was opened is left as it is.
    void saveRecord() const;

    // The barcode elements read from the codes file beside the record.
    const BarcodeSet& barcodes() const { return m_barcodes; }
    void setBarcodes(BarcodeSet barcodes) { m_barcodes = std::move(barcodes); }
    // False when the codes file could not be read at the opening: the save leaves it alone, so
    // barcodes added now would be lost.
    bool canSaveBarcodes() const { return !m_barcodesUnreadable; }

    bool isOpen() const { return m_name.has_value(); }
    QString name() const { return m_name.value_or(QString()); }
    TemplateParams& record() { return m_record; }
    const TemplateParams& record() const { return m_record; }
    double displayScale() const { return m_displayScale; }
    const QImage& picture() const { return m_picture; }
    QSize canvasSize() const { return m_canvasSize; }
    // What the form size and amount spacing controls show: the stored values pulled into range.
    int formLengthControl() const { return m_formLengthControl; }
    int formHeightControl() const { return m_formHeightControl; }
    int amountSpacingControl() const { return m_amountSpacingControl; }
    bool isAmountSpacingEnabled() const { return m_amountSpacingEnabled; }
    // The form size controls changed by the user (pulled into range); the canvas size follows.
    void setFormSizeControls(int lengthTenths, int heightTenths);

    // round(tenths / 10 × scale), halves to even.
    static int canvasPixels(int tenths, double scale);
    // Decodes a background picture; throws Error naming the file when it is not a usable JPEG.
    static QImage loadPicture(const QString& path);

private:
    AppDir m_appDir;
    std::optional<QString> m_name;
    TemplateParams m_record;
    BarcodeSet m_barcodes;
    bool m_barcodesUnreadable = false;
    double m_displayScale = PictureScale;
    QImage m_picture;
    QSize m_canvasSize;
    int m_formLengthControl = MinFormSize;
    int m_formHeightControl = MinFormSize;
    int m_amountSpacingControl = MinAmountSpacing;
    bool m_amountSpacingEnabled = false;
};

} // namespace zorvex
