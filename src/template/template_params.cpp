/*
 * Gives typed access to the fixed-layout record held in m_bytes. Each field is read from and
 * written to its byte offset: integers as 32-bit little-endian values, strings through ShortString
 * with a fixed capacity, and fonts and post groups as composites of those. Array accessors go
 * through entryOffset, which turns a 1-based index into base + stride × (n − 1) and throws
 * std::out_of_range outside the array. fromBytes and fromFile both require at least Size bytes.
 * undecodableFields walks the text fields and reports those ShortString cannot decode.
 */
#include "template/template_params.h"

#include "common/error.h"
#include "common/gbk_text_file.h"
#include "common/rounding.h"
#include "template/short_string.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <stdexcept>

namespace zorvex {

namespace {

// These are the base offsets of the per-entry arrays; within each array, entries follow one
// another at that array's stride.
constexpr int SxrPos = 0;
constexpr int SxrField = 480;
constexpr int FxrPos = 2344;
constexpr int FxrField = 2824;
constexpr int SxrFont = 4688;
constexpr int FxrFont = 7328;
constexpr int LogFields = 10656;
constexpr int NoteFont = 13688;
constexpr int NotePos = 15480;
constexpr int NoteSizes = 15720;
constexpr int SxrWrap = 15968;
constexpr int FxrWrap = 16448;
constexpr int SxrAlign = 16928;

// A font takes 44 bytes: the name at +0, the size at +24, and red, green and blue at +32, +36 and
// +40, as fontAt reads them.
constexpr int FontStride = 44;
// Each string stride is one byte more than its text capacity. For example, slot field names take
// 31 bytes each, so sxrField(3) starts at 480 + 31 × 2 = 542.
constexpr int FieldStride = TemplateParams::FieldCapacity + 1;
constexpr int AlignStride = TemplateParams::AlignCapacity + 1;
constexpr int LogFieldStride = TemplateParams::LogFieldCapacity + 1;

} // namespace

// The record is Size zero bytes, so every integer field, count included, reads 0.
TemplateParams::TemplateParams()
    : m_bytes(Size, '\0')
{
}

TemplateParams TemplateParams::fromBytes(const QByteArray& bytes, const QString& sourceName)
{
    // A short input is rejected rather than padded. A 19000-byte file, for instance, throws with
    // 19000 and Size in the message.
    if (bytes.size() < Size)
        throw Error(QStringLiteral("单据参数文件 %1 不完整：只有 %2 字节，应为 %3 字节。")
                        .arg(sourceName).arg(bytes.size()).arg(Size));
    TemplateParams params;
    // Bytes past Size are dropped, so saving a longer file shortens it to Size.
    params.m_bytes = bytes.left(Size);
    return params;
}

TemplateParams TemplateParams::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取单据参数文件 %1：%2").arg(path, file.errorString()));
    // This reads at most Size bytes. A shorter result fails in fromBytes, with the file path as
    // the source name.
    return fromBytes(file.read(Size), path);
}

void TemplateParams::saveToFile(const QString& path) const
{
    writeFileAtomically(path, m_bytes);
}

void TemplateParams::clear()
{
    // Every byte is zeroed but the length stays Size, so all offsets remain valid.
    m_bytes.fill('\0');
}

SlotPos TemplateParams::sxrPos(int n) const { return pairAt(entryOffset(SxrPos, 8, n, SlotEntries)); }
void TemplateParams::setSxrPos(int n, SlotPos pos) { setPairAt(entryOffset(SxrPos, 8, n, SlotEntries), pos.x, pos.y); }
QString TemplateParams::sxrField(int n) const { return stringAt(entryOffset(SxrField, FieldStride, n, SlotEntries), FieldCapacity); }
void TemplateParams::setSxrField(int n, const QString& field) { setStringAt(entryOffset(SxrField, FieldStride, n, SlotEntries), FieldCapacity, field); }
FontSpec TemplateParams::sxrFont(int n) const { return fontAt(entryOffset(SxrFont, FontStride, n, SlotEntries)); }
void TemplateParams::setSxrFont(int n, const FontSpec& font) { setFontAt(entryOffset(SxrFont, FontStride, n, SlotEntries), font); }
QString TemplateParams::sxrAlign(int n) const { return stringAt(entryOffset(SxrAlign, AlignStride, n, SlotEntries), AlignCapacity); }
void TemplateParams::setSxrAlign(int n, const QString& align) { setStringAt(entryOffset(SxrAlign, AlignStride, n, SlotEntries), AlignCapacity, align); }

// Wrap specs reuse the pair layout: the first int is the margin and the second the gap.
WrapSpec TemplateParams::sxrWrap(int n) const
{
    const SlotPos pair = pairAt(entryOffset(SxrWrap, 8, n, SlotEntries));
    return {pair.x, pair.y};
}

void TemplateParams::setSxrWrap(int n, WrapSpec wrap) { setPairAt(entryOffset(SxrWrap, 8, n, SlotEntries), wrap.margin, wrap.gap); }

SlotPos TemplateParams::fxrPos(int n) const { return pairAt(entryOffset(FxrPos, 8, n, SlotEntries)); }
void TemplateParams::setFxrPos(int n, SlotPos pos) { setPairAt(entryOffset(FxrPos, 8, n, SlotEntries), pos.x, pos.y); }
QString TemplateParams::fxrField(int n) const { return stringAt(entryOffset(FxrField, FieldStride, n, SlotEntries), FieldCapacity); }
void TemplateParams::setFxrField(int n, const QString& field) { setStringAt(entryOffset(FxrField, FieldStride, n, SlotEntries), FieldCapacity, field); }
FontSpec TemplateParams::fxrFont(int n) const { return fontAt(entryOffset(FxrFont, FontStride, n, SlotEntries)); }
void TemplateParams::setFxrFont(int n, const FontSpec& font) { setFontAt(entryOffset(FxrFont, FontStride, n, SlotEntries), font); }

WrapSpec TemplateParams::fxrWrap(int n) const
{
    const SlotPos pair = pairAt(entryOffset(FxrWrap, 8, n, SlotEntries));
    return {pair.x, pair.y};
}

void TemplateParams::setFxrWrap(int n, WrapSpec wrap) { setPairAt(entryOffset(FxrWrap, 8, n, SlotEntries), wrap.margin, wrap.gap); }

// Left, top, width and height are four consecutive ints starting at 10552, the same bytes iconLeft
// through iconHeight read.
void TemplateParams::setIconBounds(int left, int top, int width, int height)
{
    setPairAt(10552, left, top);
    setPairAt(10560, width, height);
}

QString TemplateParams::logField(LogField which) const
{
    // Log fields are five consecutive 101-byte strings in LogField order. For example, Other
    // (index 4) starts at 10656 + 101 × 4 = 11060.
    return stringAt(LogFields + LogFieldStride * int(which), LogFieldCapacity);
}

void TemplateParams::setLogField(LogField which, const QString& field)
{
    setStringAt(LogFields + LogFieldStride * int(which), LogFieldCapacity, field);
}

FontSpec TemplateParams::noteFont(int n) const { return fontAt(entryOffset(NoteFont, FontStride, n, NoteEntries)); }
void TemplateParams::setNoteFont(int n, const FontSpec& font) { setFontAt(entryOffset(NoteFont, FontStride, n, NoteEntries), font); }
SlotPos TemplateParams::notePos(int n) const { return pairAt(entryOffset(NotePos, 8, n, NoteEntries)); }
void TemplateParams::setNotePos(int n, SlotPos pos) { setPairAt(entryOffset(NotePos, 8, n, NoteEntries), pos.x, pos.y); }

// Note sizes use the pair layout, with the width first and the height second.
NoteSize TemplateParams::noteSize(int n) const
{
    const SlotPos pair = pairAt(entryOffset(NoteSizes, 8, n, NoteEntries));
    return {pair.x, pair.y};
}

void TemplateParams::setNoteSize(int n, NoteSize size) { setPairAt(entryOffset(NoteSizes, 8, n, NoteEntries), size.width, size.height); }

// Both values are tenths, as PrintOffsets carries them, and go to the offsetX and offsetY fields.
void TemplateParams::setOffsets(PrintOffsets offsets)
{
    setOffsetX(offsets.xTenths);
    setOffsetY(offsets.yTenths);
}

QStringList TemplateParams::undecodableFields() const
{
    QStringList names;
    // check tests the same span the matching accessor decodes: capacity bytes at the field's
    // offset. It records the field name when ShortString reports the bytes undecodable.
    const auto check = [&](int offset, int capacity, const QString& name) {
        if (!ShortString::isDecodable(m_bytes.constData() + offset, capacity))
            names.append(name);
    };
    // Builds names such as "sxrField[3]" or "fxrFont[2].name", with n 1-based as in the accessors.
    const auto entry = [](const char* array, int n, const char* member = "") {
        return QStringLiteral("%1[%2]%3").arg(QLatin1String(array)).arg(n).arg(QLatin1String(member));
    };
    // Every entry up to SlotEntries is checked, whatever the counts say, so the capital entries
    // 51..60 of the fxr arrays are covered too.
    for (int n = 1; n <= SlotEntries; ++n) {
        check(SxrField + FieldStride * (n - 1), FieldCapacity, entry("sxrField", n));
        check(FxrField + FieldStride * (n - 1), FieldCapacity, entry("fxrField", n));
        check(SxrFont + FontStride * (n - 1), FontSpec::NameCapacity, entry("sxrFont", n, ".name"));
        check(FxrFont + FontStride * (n - 1), FontSpec::NameCapacity, entry("fxrFont", n, ".name"));
        check(SxrAlign + AlignStride * (n - 1), AlignCapacity, entry("sxrAlign", n));
    }
    for (int n = 1; n <= NoteEntries; ++n)
        check(NoteFont + FontStride * (n - 1), FontSpec::NameCapacity, entry("noteFont", n, ".name"));
    // Post groups hold the field name at +8 and the font name at +32, matching postGroupAt.
    for (const auto& [offset, name] : {std::pair{10348, "sxrPost"}, std::pair{10424, "fxrPost"}}) {
        check(offset + 8, PostGroup::FieldNameCapacity, QLatin1String(name) + QStringLiteral(".fieldName"));
        check(offset + 32, FontSpec::NameCapacity, QLatin1String(name) + QStringLiteral(".font.name"));
    }
    check(15008, FontSpec::NameCapacity, QStringLiteral("amountBoxFont.name"));
    const char* logNames[] = {"logFieldContact", "logFieldAddress", "logFieldCompany", "logFieldPostCode", "logFieldOther"};
    // logNames follows the LogField order, so index i checks the same bytes as
    // logField(LogField(i)).
    for (int i = 0; i < 5; ++i)
        check(LogFields + LogFieldStride * i, LogFieldCapacity, QLatin1String(logNames[i]));
    return names;
}

QString TemplateParams::undecodableMessage(const QString& path) const
{
    const QStringList fields = undecodableFields();
    if (fields.isEmpty())
        return {};
    // The field names are joined into one message for the file; the caller shows it as a warning.
    return QStringLiteral("单据参数文件 %1 的字段 %2 含有无法识别的字符（不是 GBK 编码），显示为“\uFFFD”；不修改这些字段，保存时原样保留。")
        .arg(path, fields.join(QStringLiteral("、")));
}

int TemplateParams::int32At(int offset) const
{
    // The value is little-endian whatever the host order, and the read from the byte array needs
    // no alignment.
    return qFromLittleEndian<qint32>(m_bytes.constData() + offset);
}

void TemplateParams::setInt32At(int offset, int value)
{
    qToLittleEndian<qint32>(value, m_bytes.data() + offset);
}

bool TemplateParams::boolAt(int offset) const
{
    return m_bytes.at(offset) != '\0';
}

void TemplateParams::setBoolAt(int offset, bool value)
{
    // Any non-zero byte reads as true; keep such a byte when the value does not change.
    if (boolAt(offset) != value)
        m_bytes[offset] = value ? '\1' : '\0';
}

SlotPos TemplateParams::pairAt(int offset) const
{
    // SlotPos serves as a generic pair of ints here; the wrap and note-size accessors reuse it.
    return {int32At(offset), int32At(offset + 4)};
}

void TemplateParams::setPairAt(int offset, int first, int second)
{
    setInt32At(offset, first);
    setInt32At(offset + 4, second);
}

QString TemplateParams::stringAt(int offset, int capacity) const
{
    return ShortString::read(m_bytes.constData() + offset, capacity);
}

void TemplateParams::setStringAt(int offset, int capacity, const QString& text)
{
    ShortString::write(m_bytes.data() + offset, capacity, text);
}

FontSpec TemplateParams::fontAt(int offset) const
{
    FontSpec font;
    font.name = stringAt(offset, FontSpec::NameCapacity);
    // Bytes +28 to +31 of a font are neither read nor written, so they keep their loaded values.
    font.size = int32At(offset + 24);
    font.red = int32At(offset + 32);
    font.green = int32At(offset + 36);
    font.blue = int32At(offset + 40);
    return font;
}

void TemplateParams::setFontAt(int offset, const FontSpec& font)
{
    setStringAt(offset, FontSpec::NameCapacity, font.name);
    setInt32At(offset + 24, font.size);
    setInt32At(offset + 32, font.red);
    setInt32At(offset + 36, font.green);
    setInt32At(offset + 40, font.blue);
}

PostGroup TemplateParams::postGroupAt(int offset) const
{
    PostGroup group;
    group.x = int32At(offset);
    group.y = int32At(offset + 4);
    group.fieldName = stringAt(offset + 8, PostGroup::FieldNameCapacity);
    // The font starts 32 bytes in, after x, y and the field name.
    group.font = fontAt(offset + 32);
    return group;
}

void TemplateParams::setPostGroupAt(int offset, const PostGroup& group)
{
    setPairAt(offset, group.x, group.y);
    setStringAt(offset + 8, PostGroup::FieldNameCapacity, group.fieldName);
    setFontAt(offset + 32, group.font);
}

// n is 1-based. For example, with stride 8, n = 1 gives base and n = 60 gives base + 472, while n
// = 0 or n = 61 throws.
int TemplateParams::entryOffset(int base, int stride, int n, int entries)
{
    if (n < 1 || n > entries)
        throw std::out_of_range("template record entry out of range");
    return base + stride * (n - 1);
}

int TemplateParams::clampedCount(int count, int entries)
{
    // Negative counts become 0 and oversized ones the array length. For example, an fxrCount of 55
    // yields 50 sender slots in use.
    return std::clamp(count, 0, entries);
}

} // namespace zorvex
