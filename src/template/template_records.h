#pragma once

#include <QColor>
#include <QString>

namespace zorvex {

// The small sub-records of TemplateParams, as values. Reading one and writing it back unchanged
// leaves the record's bytes as they were (reserved bytes inside them are never touched).

// Top-left corner of a label, canvas px.
struct SlotPos {
    int x = 0;
    int y = 0;
    friend bool operator==(const SlotPos&, const SlotPos&) = default;
};

// Width and height of a note, canvas px.
struct NoteSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const NoteSize&, const NoteSize&) = default;
};

// Automatic line wrap of one slot: `margin` from the right edge of the form in 0.1 mm, `gap` the
// extra distance before the second line.
struct WrapSpec {
    int margin = 0;
    int gap = 0;
    friend bool operator==(const WrapSpec&, const WrapSpec&) = default;
};

// A font as printed: face name, size in points and an RGB colour (each 0..255 when sane).
struct FontSpec {
    static constexpr int NameCapacity = 20;
    QString name;
    int size = 0;
    int red = 0;
    int green = 0;
    int blue = 0;

    // Out-of-range components (a damaged file) are clamped for display only.
    // Whether `name` fits the NameCapacity bytes the record keeps, so it opens as the same face.
    static bool nameFits(const QString& name);
    QColor color() const;
    void setColor(const QColor& color);
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The six digit cells of one postal code. An empty `fieldName` means the template has none.
struct PostGroup {
    static constexpr int FieldNameCapacity = 20;
    int x = 0;
    int y = 0;
    QString fieldName;
    FontSpec font;
    friend bool operator==(const PostGroup&, const PostGroup&) = default;
};

} // namespace zorvex
