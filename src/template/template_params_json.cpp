/*
 * Turns a TemplateParams record into a QJsonObject with one key per record field. toJson reads
 * each field through the record's accessors and builds sub-objects with three helpers: pair for
 * two-integer records such as positions, sizes and wraps, font for a FontSpec, and post for a
 * postal-code group with its nested font. Per-slot and per-note fields become arrays built by
 * entries, which calls its callback with slot numbers starting at 1 and appends the results in
 * order, so array index 0 holds slot 1.
 */
#include "template/template_params_json.h"

#include <QJsonArray>

#include <functional>

namespace zorvex::TemplateParamsJson {

namespace {

// Key names come in as C strings wrapped as Latin-1, so callers pass plain ASCII names such as "x"
// and "y".
QJsonObject pair(const char* first, int a, const char* second, int b)
{
    return {{QLatin1String(first), a}, {QLatin1String(second), b}};
}

QJsonObject font(const FontSpec& f)
{
    return {{"name", f.name}, {"size", f.size}, {"red", f.red}, {"green", f.green}, {"blue", f.blue}};
}

QJsonObject post(const PostGroup& g)
{
    return {{"x", g.x}, {"y", g.y}, {"fieldName", g.fieldName}, {"font", font(g.font)}};
}

// Covers the numbers 1..count, and a count of zero or less gives an empty array; the callback
// receives the 1-based slot number, not the array index.
QJsonArray entries(int count, const std::function<QJsonValue(int)>& entry)
{
    QJsonArray array;
    for (int n = 1; n <= count; ++n)
        array.append(entry(n));
    return array;
}

} // namespace

QJsonObject toJson(const TemplateParams& p)
{
    // The arrays use these fixed entry counts, not sxrCount() or noteCount(), so every entry is
    // written, including those beyond the stored counts.
    constexpr int Slots = TemplateParams::SlotEntries;
    constexpr int Notes = TemplateParams::NoteEntries;
    using LF = TemplateParams::LogField;
    QJsonObject o;
    // Each lambda calls the accessor once per coordinate, and the result for slot n lands at array
    // index n − 1.
    o["sxrPos"] = entries(Slots, [&](int n) { return pair("x", p.sxrPos(n).x, "y", p.sxrPos(n).y); });
    o["sxrField"] = entries(Slots, [&](int n) { return p.sxrField(n); });
    o["sxrCount"] = p.sxrCount();
    o["fxrPos"] = entries(Slots, [&](int n) { return pair("x", p.fxrPos(n).x, "y", p.fxrPos(n).y); });
    o["fxrField"] = entries(Slots, [&](int n) { return p.fxrField(n); });
    o["fxrCount"] = p.fxrCount();
    o["sxrFont"] = entries(Slots, [&](int n) { return font(p.sxrFont(n)); });
    o["fxrFont"] = entries(Slots, [&](int n) { return font(p.fxrFont(n)); });
    o["offsetX"] = p.offsetX();
    o["offsetY"] = p.offsetY();
    o["iconShown"] = p.iconShown();
    o["formLength"] = p.formLength();
    o["formHeight"] = p.formHeight();
    o["feedDirection"] = p.feedDirection();
    o["sxrPost"] = post(p.sxrPost());
    o["fxrPost"] = post(p.fxrPost());
    o["sxrPostSpacing"] = p.sxrPostSpacing();
    o["fxrPostSpacing"] = p.fxrPostSpacing();
    o["amountBoxSpacing"] = p.amountBoxSpacing();
    o["amountBoxX"] = p.amountBoxX();
    o["amountBoxY"] = p.amountBoxY();
    o["iconLeft"] = p.iconLeft();
    o["iconTop"] = p.iconTop();
    o["iconWidth"] = p.iconWidth();
    o["iconHeight"] = p.iconHeight();
    o["capitalCount"] = p.capitalCount();
    o["logFieldContact"] = p.logField(LF::Contact);
    o["logFieldAddress"] = p.logField(LF::Address);
    o["logFieldCompany"] = p.logField(LF::Company);
    o["logFieldPostCode"] = p.logField(LF::PostCode);
    o["logFieldOther"] = p.logField(LF::Other);
    o["autoSetPrinter"] = p.autoSetPrinter();
    o["noteFont"] = entries(Notes, [&](int n) { return font(p.noteFont(n)); });
    o["amountBoxFont"] = font(p.amountBoxFont());
    o["notePos"] = entries(Notes, [&](int n) { return pair("x", p.notePos(n).x, "y", p.notePos(n).y); });
    o["noteSize"] = entries(Notes, [&](int n) { return pair("width", p.noteSize(n).width, "height", p.noteSize(n).height); });
    o["noteCount"] = p.noteCount();
    o["postZeroFill"] = p.postZeroFill();
    o["sxrWrap"] = entries(Slots, [&](int n) { return pair("margin", p.sxrWrap(n).margin, "gap", p.sxrWrap(n).gap); });
    o["fxrWrap"] = entries(Slots, [&](int n) { return pair("margin", p.fxrWrap(n).margin, "gap", p.fxrWrap(n).gap); });
    o["sxrAlign"] = entries(Slots, [&](int n) { return p.sxrAlign(n); });
    return o;
}

} // namespace zorvex::TemplateParamsJson
