/*
 * Helpers of FontSpec: a check of the face name's GBK byte length against the record's capacity,
 * and conversion of the stored colour integers to and from QColor.
 */
#include "template/template_records.h"

#include "common/gbk_text_file.h"

#include <algorithm>

namespace zorvex {

bool FontSpec::nameFits(const QString& name)
{
    return GbkText::byteLength(name) <= NameCapacity;
}

QColor FontSpec::color() const
{
    const auto component = [](int v) { return std::clamp(v, 0, 255); };
    return QColor(component(red), component(green), component(blue));
}

void FontSpec::setColor(const QColor& color)
{
    red = color.red();
    green = color.green();
    blue = color.blue();
}

} // namespace zorvex
