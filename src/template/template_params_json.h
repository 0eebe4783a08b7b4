#pragma once

#include "template/template_params.h"

#include <QJsonObject>

namespace zorvex {

// The record as JSON for scripts and inspection: keys are the record's field names, numbers as
// numbers, texts as Unicode, sub-records as objects and arrays in slot order (index 0 = slot 1).
// Arrays list every entry, also those beyond the counts. Throws Error when a text is not GBK.
namespace TemplateParamsJson {

QJsonObject toJson(const TemplateParams& params);

} // namespace TemplateParamsJson

} // namespace zorvex
