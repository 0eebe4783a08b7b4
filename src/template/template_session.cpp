/*
 * Holds the open template and decides, when it is opened, what is shown. open reads the .cs
 * record, the barcode sidecar and the .jpg picture into locals and collects non-fatal problems as
 * text. Only after that does it assign the members, so a throw from the name check or the record
 * read leaves the previous state untouched. The display scale chosen there feeds canvasPixels,
 * both for the canvas size at opening and for later setFormSizeControls calls. saveRecord writes
 * back under the name stored by the last successful open.
 */
#include "template/template_session.h"

#include "barcode/barcode_sidecar.h"
#include "common/error.h"
#include "common/jpeg_check.h"
#include "common/rounding.h"
#include "template/template_list.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace zorvex {

TemplateSession::TemplateSession(AppDir appDir)
    : m_appDir(std::move(appDir))
    , m_canvasSize(canvasPixels(MinFormSize, PictureScale), canvasPixels(MinFormSize, PictureScale))
{
}

QString TemplateSession::paramsPath(const AppDir& appDir, const QString& name)
{
    return appDir.path(QStringLiteral("danju/") + name + QStringLiteral(".cs"));
}

QString TemplateSession::picturePath(const AppDir& appDir, const QString& name)
{
    return appDir.path(QStringLiteral("danju/") + name + QStringLiteral(".jpg"));
}

std::optional<QString> TemplateSession::open(const QString& name)
{
    TemplateList::checkName(name);

    // Everything is decided on copies first, so a failure leaves the open template as it was.
    TemplateParams record = m_record;
    QStringList problems;
    const QString csPath = paramsPath(name);
    if (QFileInfo::exists(csPath)) {
        record = TemplateParams::fromFile(csPath);
        if (const QString undecodable = record.undecodableMessage(csPath); !undecodable.isEmpty())
            problems.append(undecodable);
    }

    // Names containing 标签 start at the picture scale and any other name starts plain, but an
    // existing .jpg below overrides either choice to the picture scale.
    double scale = name.contains(QStringLiteral("标签")) ? PictureScale : PlainScale;
    // These clamped values only feed the controls and the canvas; the record keeps what it stores.
    // Example: a stored length of 50 shows as 100, and one of 12000 as 9999.
    const int length = std::clamp(record.formLength(), MinFormSize, MaxFormSize);
    const int height = std::clamp(record.formHeight(), MinFormSize, MaxFormSize);

    BarcodeSet barcodes;
    bool barcodesUnreadable = false;
    // A bad sidecar does not stop the opening: the barcodes stay empty, and the flag later keeps
    // saveRecord from overwriting the file.
    try {
        barcodes = BarcodeSidecar::read(BarcodeSidecar::path(m_appDir, name));
    } catch (const Error& e) {
        barcodesUnreadable = true;
        problems.append(e.message());
    }

    QImage picture;
    const QString jpgPath = picturePath(name);
    if (QFileInfo::exists(jpgPath)) {
        // The picture's presence decides the scale even when it cannot be shown, so the layout
        // prints where it was designed.
        scale = PictureScale;
        try {
            picture = loadPicture(jpgPath);
        } catch (const Error& e) {
            problems.append(e.message());
        }
    }

    m_record = std::move(record);
    m_barcodes = std::move(barcodes);
    m_barcodesUnreadable = barcodesUnreadable;
    m_name = name;
    m_displayScale = scale;
    m_picture = std::move(picture);
    m_formLengthControl = length;
    m_formHeightControl = height;
    m_canvasSize = QSize(canvasPixels(length, scale), canvasPixels(height, scale));
    // m_record already holds the new record here, because it was moved in above; the spacing is
    // pulled into 10..200.
    m_amountSpacingControl = std::clamp(m_record.amountBoxSpacing(), MinAmountSpacing, MaxAmountSpacing);
    m_amountSpacingEnabled = name.contains(QStringLiteral("汇款单"));
    if (problems.isEmpty())
        return std::nullopt;
    // Problems are joined one per line; nullopt means everything was read in full.
    return problems.join(u'\n');
}

void TemplateSession::saveRecord() const
{
    // Without an opened template there is no file to write to.
    if (!m_name)
        throw Error(QStringLiteral("还没有打开任何单据，参数没有保存。"));
    TemplateList::checkName(*m_name);
    m_record.saveToFile(paramsPath(*m_name));
    const QString codesPath = BarcodeSidecar::path(m_appDir, *m_name);
    // The sidecar is written only when there are barcodes or the file already exists. A template
    // without barcodes therefore gets no empty codes file, while an existing file is rewritten
    // even when every barcode was removed.
    if (!m_barcodesUnreadable && (!m_barcodes.isEmpty() || QFileInfo::exists(codesPath)))
        BarcodeSidecar::write(codesPath, m_barcodes);
}

void TemplateSession::setFormSizeControls(int lengthTenths, int heightTenths)
{
    m_formLengthControl = std::clamp(lengthTenths, MinFormSize, MaxFormSize);
    m_formHeightControl = std::clamp(heightTenths, MinFormSize, MaxFormSize);
    m_canvasSize = QSize(canvasPixels(m_formLengthControl, m_displayScale),
                         canvasPixels(m_formHeightControl, m_displayScale));
}

int TemplateSession::canvasPixels(int tenths, double scale)
{
    return Length::tenths(tenths).toWholeCanvasPx(CanvasScale{scale});
}

QImage TemplateSession::loadPicture(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取背景图片 %1：%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "jpeg");
    QImage image;
    // The whole file is decoded from a buffer so that the same bytes can be checked afterwards; a
    // successful decode alone is not taken as proof the file is whole.
    if (!reader.canRead() || !reader.read(&image))
        throw Error(QStringLiteral("背景图片 %1 不是可以读取的 JPEG 图片。").arg(path));
    if (!jpegIsComplete(bytes))
        throw Error(QStringLiteral("背景图片 %1 不完整（文件被截断）。").arg(path));
    return image;
}

} // namespace zorvex
