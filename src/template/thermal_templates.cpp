/*
 * Builds the two built-in thermal label templates in code and installs them under danju. heightOf
 * maps each of the two Names to a height of 1500 or 1800 tenths of a millimetre, and it is the
 * only gate: record and barcodes return nothing for any other name. record fills a TemplateParams
 * with a 1000-tenths-wide form and recipient and sender slots, converting millimetre positions to
 * canvas pixels at the picture scale. barcodes places the QR code relative to the label's foot.
 * install writes the files of templates that are missing, and isAsInstalled compares the stored
 * bytes with freshly built ones.
 */
#include "template/thermal_templates.h"

#include "barcode/barcode_sidecar.h"
#include "common/length.h"
#include "template/slot_group.h"
#include "template/template_session.h"

#include <QDir>
#include <QFile>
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
    // Example: 26 mm at 3.78 px per mm is 98.28, which gives 98 px.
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
    struct Slot {
        const char16_t* field;
        double xMm, yMm;
        FontSpec font;
    };
    // Sets the group's count to the number of slots given and fills slots 1..n in list order;
    // later slots keep their defaults.
    const auto place = [&](SlotGroup group, const QList<Slot>& slots) {
        SlotGroupWriter writer(group, r);
        writer.setCount(int(slots.size()));
        for (int n = 1; n <= slots.size(); ++n) {
            writer.setField(n, QString::fromUtf16(slots[n - 1].field));
            writer.setPos(n, at(slots[n - 1].xMm, slots[n - 1].yMm));
            writer.setFont(n, slots[n - 1].font);
        }
    };
    place(SlotGroup::Recipient, {{u"联系人", 5, 26, large}, {u"手机", 50, 26, large}, {u"地址", 5, 35, body}});
    place(SlotGroup::Sender, {{u"寄件人", 5, 60, small}, {u"电话", 50, 60, small}});
    r.setSxrWrap(3, WrapSpec{50, 6}); // the address in two lines, 5 mm from the right edge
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
    const BarcodeElement tracking = BarcodeElement::code128Of(QStringLiteral("物流单号"), 5, 3);
    // The second coordinate is the label height less 32 mm: 1500 tenths give 150 mm and so 118,
    // while the 180 mm label gives 148.
    const BarcodeElement order = BarcodeElement::qrOf(QStringLiteral("订单编号"), 70, Length::tenths(*height).toMm() - 32, 25);
    return BarcodeSet{{tracking, order}, {}};
}

QStringList ThermalTemplates::install(const AppDir& appDir)
{
    QStringList written;
    QDir().mkpath(appDir.path(QStringLiteral("danju")));
    for (const QString& name : Names) {
        const QString cs = TemplateSession::paramsPath(appDir, name);
        // An existing .cs marks the template as present, whatever its codes file holds, and
        // nothing of it is rewritten.
        if (QFileInfo::exists(cs))
            continue;
        // The codes first: a template is there once its record is.
        const QString codes = BarcodeSidecar::path(appDir, name);
        if (!QFileInfo::exists(codes)) {
            BarcodeSidecar::write(codes, barcodes(name));
            written.append(QStringLiteral("danju/") + name + QStringLiteral(".codes.json"));
        }
        // record(name) has a value here, since every name in Names is known to heightOf.
        record(name)->saveToFile(cs);
        written.append(QStringLiteral("danju/") + name + QStringLiteral(".cs"));
    }
    return written;
}

bool ThermalTemplates::isAsInstalled(const AppDir& appDir, const QString& name)
{
    const std::optional<TemplateParams> built = record(name);
    if (!built)
        return false;
    const auto bytesOf = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(file.readAll()) : std::nullopt;
    };
    // A missing or unreadable .cs gives nullopt, which never equals the built bytes, so such a
    // template counts as changed.
    if (bytesOf(TemplateSession::paramsPath(appDir, name)) != built->bytes())
        return false;
    const QString codes = BarcodeSidecar::path(appDir, name);
    // A missing codes file counts as unchanged, while an existing one must match byte for byte the
    // JSON that install() would write.
    return !QFileInfo::exists(codes) || bytesOf(codes) == BarcodeSidecar::toJson(barcodes(name));
}

} // namespace zorvex
