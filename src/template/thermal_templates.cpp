#include "template/thermal_templates.h"

#include "barcode/barcode_sidecar.h"
#include "common/length.h"
#include "template/template_session.h"

#include <QDir>
#include <QFileInfo>

namespace zorvex {

namespace {

// The label's height in tenths of a millimetre.
std::optional<int> heightOf(const QString& name)
{
    if (name == ThermalTemplates::Names[0])
        return 1500;
    if (name == ThermalTemplates::Names[1])
        return 1800;
    return std::nullopt;
}

// A label template's canvas is 3.78 px per mm.
SlotPos at(double xMm, double yMm)
{
    const CanvasScale scale{CanvasScale::PicturePxPerMm};
    return SlotPos{Length::mm(xMm).toWholeCanvasPx(scale), Length::mm(yMm).toWholeCanvasPx(scale)};
}

} // namespace

const QStringList ThermalTemplates::Names = {QStringLiteral("热敏标签100×150"), QStringLiteral("热敏标签100×180")};

std::optional<TemplateParams> ThermalTemplates::record(const QString& name)
{
    const std::optional<int> height = heightOf(name);
    if (!height)
        return std::nullopt;
    TemplateParams r;
    r.setFormLength(1000);
    r.setFormHeight(*height);
    r.setFeedDirection(1);
    r.setAutoSetPrinter(true);
    const FontSpec large{QStringLiteral("黑体"), 14, 0, 0, 0};
    const FontSpec body{QStringLiteral("黑体"), 11, 0, 0, 0};
    const FontSpec small{QStringLiteral("宋体"), 9, 0, 0, 0};
    r.setSxrCount(3);
    r.setSxrField(1, QStringLiteral("联系人"));
    r.setSxrPos(1, at(5, 26));
    r.setSxrFont(1, large);
    r.setSxrField(2, QStringLiteral("手机"));
    r.setSxrPos(2, at(50, 26));
    r.setSxrFont(2, large);
    r.setSxrField(3, QStringLiteral("地址"));
    r.setSxrPos(3, at(5, 35));
    r.setSxrFont(3, body);
    r.setSxrWrap(3, WrapSpec{50, 6}); // two lines, 5 mm from the right edge
    r.setFxrCount(2);
    r.setFxrField(1, QStringLiteral("寄件人"));
    r.setFxrPos(1, at(5, 60));
    r.setFxrFont(1, small);
    r.setFxrField(2, QStringLiteral("电话"));
    r.setFxrPos(2, at(50, 60));
    r.setFxrFont(2, small);
    using F = TemplateParams::LogField;
    r.setLogField(F::Contact, QStringLiteral("联系人"));
    r.setLogField(F::Address, QStringLiteral("地址"));
    r.setLogField(F::Other, QStringLiteral("物流单号"));
    return r;
}

BarcodeSet ThermalTemplates::barcodes(const QString& name)
{
    const std::optional<int> height = heightOf(name);
    if (!height)
        return {};
    BarcodeElement tracking;
    tracking.field = QStringLiteral("物流单号");
    tracking.xMm = 5;
    tracking.yMm = 3;
    tracking.heightMm = 15;
    tracking.moduleMm = 0.33;
    BarcodeElement order;
    order.type = BarcodeType::Qr;
    order.field = QStringLiteral("订单编号");
    order.xMm = 70;
    order.yMm = *height / 10.0 - 32;
    order.sizeMm = 25;
    return BarcodeSet{{tracking, order}, {}};
}

QStringList ThermalTemplates::install(const AppDir& appDir)
{
    QStringList written;
    QDir().mkpath(appDir.path(QStringLiteral("danju")));
    for (const QString& name : Names) {
        const QString cs = TemplateSession::paramsPath(appDir, name);
        if (QFileInfo::exists(cs))
            continue;
        // The codes first: a template is there once its record is.
        const QString codes = BarcodeSidecar::path(appDir, name);
        if (!QFileInfo::exists(codes)) {
            BarcodeSidecar::write(codes, barcodes(name));
            written.append(QStringLiteral("danju/") + name + QStringLiteral(".codes.json"));
        }
        record(name)->saveToFile(cs);
        written.append(QStringLiteral("danju/") + name + QStringLiteral(".cs"));
    }
    return written;
}

} // namespace zorvex
