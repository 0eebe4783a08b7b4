#pragma once

#include "template/print_offsets.h"
#include "template/template_records.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace zorvex {

// The 19448-byte parameter record of one waybill template, stored whole in danju/NAME.cs.
// Typed accessors read and write the fields at their fixed offsets; every other byte (reserved
// areas, string tails, entries past the counts) is kept as read, so a record read and written
// unchanged is byte-identical. Slots, notes and capitals are numbered from 1; an index outside
// its array throws std::out_of_range. Positions are canvas px, distances 0.1 mm, sizes points.
class TemplateParams {
public:
    static constexpr int Size = 19448;
    static constexpr int SlotEntries = 60;    // sxr/fxr arrays; fxr entries 51..60 are the capitals
    static constexpr int SenderSlotEntries = 50; // sender slots, whatever fxrCount says
    static constexpr int CapitalEntries = 10;
    static constexpr int NoteEntries = 30;
    static constexpr int FieldCapacity = 30;  // slot field names
    static constexpr int AlignCapacity = 20;
    static constexpr int LogFieldCapacity = 100;

    enum class LogField { Contact, Address, Company, PostCode, Other };

    // All zero bytes, as at program start.
    TemplateParams();

    // The first Size bytes of `bytes`; throws Error naming `sourceName` when there are fewer.
    static TemplateParams fromBytes(const QByteArray& bytes, const QString& sourceName);
    // Reads a .cs file; throws Error naming the file when it is unreadable or short.
    static TemplateParams fromFile(const QString& path);
    // Writes the whole record atomically: the old file stays until the new one is complete.
    void saveToFile(const QString& path) const;

    const QByteArray& bytes() const { return m_bytes; }
    void clear();

    SlotPos sxrPos(int n) const;
    void setSxrPos(int n, SlotPos pos);
    QString sxrField(int n) const;
    void setSxrField(int n, const QString& field);
    int sxrCount() const { return int32At(2340); }
    void setSxrCount(int count) { setInt32At(2340, count); }
    FontSpec sxrFont(int n) const;
    void setSxrFont(int n, const FontSpec& font);
    WrapSpec sxrWrap(int n) const;
    void setSxrWrap(int n, WrapSpec wrap);
    // "左齐", "居中" or "右齐"; empty means "左齐".
    QString sxrAlign(int n) const;
    void setSxrAlign(int n, const QString& align);

    SlotPos fxrPos(int n) const;
    void setFxrPos(int n, SlotPos pos);
    QString fxrField(int n) const;
    void setFxrField(int n, const QString& field);
    int fxrCount() const { return int32At(4684); }
    void setFxrCount(int count) { setInt32At(4684, count); }
    FontSpec fxrFont(int n) const;
    void setFxrFont(int n, const FontSpec& font);
    WrapSpec fxrWrap(int n) const;
    void setFxrWrap(int n, WrapSpec wrap);

    // The amount-in-capitals characters live in sender entries 51..60.
    SlotPos capitalPos(int k) const { return fxrPos(50 + k); }
    void setCapitalPos(int k, SlotPos pos) { setFxrPos(50 + k, pos); }
    FontSpec capitalFont(int k) const { return fxrFont(50 + k); }
    void setCapitalFont(int k, const FontSpec& font) { setFxrFont(50 + k, font); }
    int capitalCount() const { return int32At(10568); }
    void setCapitalCount(int count) { setInt32At(10568, count); }

    // Counts as used: a damaged file may hold more than the arrays have; its bytes stay as read.
    int sxrSlotsInUse() const { return clampedCount(sxrCount(), SlotEntries); }
    int fxrSlotsInUse() const { return clampedCount(fxrCount(), SenderSlotEntries); }
    int capitalsInUse() const { return clampedCount(capitalCount(), CapitalEntries); }
    int notesInUse() const { return clampedCount(noteCount(), NoteEntries); }

    PostGroup sxrPost() const { return postGroupAt(10348); }
    void setSxrPost(const PostGroup& group) { setPostGroupAt(10348, group); }
    PostGroup fxrPost() const { return postGroupAt(10424); }
    void setFxrPost(const PostGroup& group) { setPostGroupAt(10424, group); }
    int sxrPostSpacing() const { return int32At(10500); }
    void setSxrPostSpacing(int tenths) { setInt32At(10500, tenths); }
    int fxrPostSpacing() const { return int32At(10512); }
    void setFxrPostSpacing(int tenths) { setInt32At(10512, tenths); }

    int offsetX() const { return int32At(10000); }
    void setOffsetX(int tenths) { setInt32At(10000, tenths); }
    int offsetY() const { return int32At(10004); }
    void setOffsetY(int tenths) { setInt32At(10004, tenths); }
    int formLength() const { return int32At(10128); }
    void setFormLength(int tenths) { setInt32At(10128, tenths); }
    int formHeight() const { return int32At(10132); }
    void setFormHeight(int tenths) { setInt32At(10132, tenths); }
    // 0 = horizontal feed ("水平"), 1 = vertical ("垂直").
    int feedDirection() const { return int32At(10344); }
    void setFeedDirection(int direction) { setInt32At(10344, direction); }

    int amountBoxSpacing() const { return int32At(10516); }
    void setAmountBoxSpacing(int tenths) { setInt32At(10516, tenths); }
    int amountBoxX() const { return int32At(10536); }
    void setAmountBoxX(int px) { setInt32At(10536, px); }
    int amountBoxY() const { return int32At(10540); }
    void setAmountBoxY(int px) { setInt32At(10540, px); }
    FontSpec amountBoxFont() const { return fontAt(15008); }
    void setAmountBoxFont(const FontSpec& font) { setFontAt(15008, font); }

    bool iconShown() const { return boolAt(10096); }
    void setIconShown(bool shown) { setBoolAt(10096, shown); }
    int iconLeft() const { return int32At(10552); }
    int iconTop() const { return int32At(10556); }
    int iconWidth() const { return int32At(10560); }
    int iconHeight() const { return int32At(10564); }
    void setIconBounds(int left, int top, int width, int height);

    QString logField(LogField which) const;
    void setLogField(LogField which, const QString& field);

    bool autoSetPrinter() const { return boolAt(13686); }
    void setAutoSetPrinter(bool on) { setBoolAt(13686, on); }
    bool postZeroFill() const { return boolAt(15965); }
    void setPostZeroFill(bool on) { setBoolAt(15965, on); }

    FontSpec noteFont(int n) const;
    void setNoteFont(int n, const FontSpec& font);
    SlotPos notePos(int n) const;
    void setNotePos(int n, SlotPos pos);
    NoteSize noteSize(int n) const;
    void setNoteSize(int n, NoteSize size);
    int noteCount() const { return int32At(15960); }
    void setNoteCount(int count) { setInt32At(15960, count); }

    PrintOffsets offsets() const { return {offsetX(), offsetY()}; }

    // The text fields whose bytes are not GBK, named as `template dump` names them with entries
    // numbered from 1 ("sxrField[3]", "fxrFont[2].name", "sxrPost.fieldName"). Such a field reads
    // with U+FFFD for what cannot be decoded and keeps its bytes unless it is edited.
    QStringList undecodableFields() const;
    // The message telling the clerk which fields of the file at `path` hold such bytes; empty
    // when every text decodes.
    QString undecodableMessage(const QString& path) const;
    void setOffsets(PrintOffsets offsets);

private:
    int int32At(int offset) const;
    void setInt32At(int offset, int value);
    bool boolAt(int offset) const;
    void setBoolAt(int offset, bool value);
    SlotPos pairAt(int offset) const;
    void setPairAt(int offset, int first, int second);
    QString stringAt(int offset, int capacity) const;
    void setStringAt(int offset, int capacity, const QString& text);
    FontSpec fontAt(int offset) const;
    void setFontAt(int offset, const FontSpec& font);
    PostGroup postGroupAt(int offset) const;
    void setPostGroupAt(int offset, const PostGroup& group);

    static int entryOffset(int base, int stride, int n, int entries);
    static int clampedCount(int count, int entries);

    QByteArray m_bytes;
};

} // namespace zorvex
