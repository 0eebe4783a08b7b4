#pragma once

#include "barcode/barcode_element.h"
#include "common/app_dir.h"
#include "template/template_params.h"

#include <QStringList>

#include <optional>

namespace zorvex {

// The built-in label templates for thermal printers, 100 × 150 and 100 × 180 mm: recipient
// (联系人, 手机, 地址) and sender (寄件人, 电话) slots, a Code 128 of 物流单号 across the top and a
// QR code of 订单编号 at the foot. They print on their own paper, one label per order, fed
// lengthwise; darkness and speed are the CUPS queue's settings.
class ThermalTemplates {
public:
    static const QStringList Names; // 热敏标签100×150, 热敏标签100×180

    // The record and barcodes of built-in template `name`, or nothing for any other name.
    static std::optional<TemplateParams> record(const QString& name);
    static BarcodeSet barcodes(const QString& name);

    // Writes danju/NAME.cs and danju/NAME.codes.json of each built-in template that has no .cs
    // yet; existing templates are never touched. Returns the relative paths written; throws Error.
    static QStringList install(const AppDir& appDir);
    // Whether danju/NAME.cs of built-in template `name` (and its codes file, when there is one)
    // holds exactly what install() writes: a template the seller has not changed.
    static bool isAsInstalled(const AppDir& appDir, const QString& name);
};

} // namespace zorvex
