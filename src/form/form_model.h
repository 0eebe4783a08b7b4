#pragma once

#include "form/form_element.h"
#include "form/text_metrics.h"
#include "common/length.h"
#include "template/slot_group.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QObject>

#include <optional>

namespace zorvex {

class TemplateParams;


// What the canvas of the open template is: its scale, its size in canvas px and whether the
// template is a remittance form ("汇款单", whose amount cells are laid out).
struct FormSetup {
    CanvasScale scale;
    QSize canvasSize;
    bool remittance = false;
};

// The working form of the open template: every element on the canvas with its text,
// font, position and size in canvas px at 96 logical dpi, and visibility. It is built from a
// TemplateParams and copies slot positions, colours and the icon rectangle back into one on save.
//
// The setters are raw changes with no record writes and no undo: binding, wrap and the amount
// fill use them to show a record (texts, visibility, second-line and amount-cell places), so
// nothing they do reaches the saved record. User edits go through the undo commands of the
// FormEditor, which also write the fields stored at once.
class FormModel : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormModel)
public:
    static const QString SlotHint;
    static const QString CapitalNumerals; // 壹贰叁肆伍陆柒捌玖拾: capital k shows character k

    explicit FormModel(QObject* parent = nullptr);

    // Empties the form for a template of this setup.
    void reset(const FormSetup& setup);
    // Becomes a copy of `other`'s setup and elements: a print binds records into its own copy of
    // the canvas, unsaved moves included, and leaves the canvas as it is.
    void copyFrom(const FormModel& other);
    const FormSetup& setup() const { return m_setup; }
    CanvasScale scale() const { return m_setup.scale; }
    QSize canvasSize() const { return m_setup.canvasSize; }
    void setCanvasSize(QSize size);
    // A form kept only for printing measures a text's width when asked (measuredWidth, which
    // placing a right-anchored label asks), not whenever a text is set: a batch sets thousands of
    // texts whose widths no page reads. Heights follow the font alone and stay exact.
    void setWidthsOnDemand(bool onDemand);
    // The element's width for its present text, measured now if it was left for later.
    int measuredWidth(ElementId id);

    // Creation from the record, each replacing what the same call made before.
    // Sender slots 1..fxrCount with hidden second lines (text = field name), sender postal digits.
    void createSender(const TemplateParams& record);
    // Recipient slots 1..sxrCount with hidden empty second lines, postal digits with box marks,
    // capital characters 1..capitalCount.
    void createRecipient(const TemplateParams& record);
    void createCapitals(const TemplateParams& record);
    // The nine amount cells, hidden and empty, at (amountBoxX, amountBoxY); laid out on
    // remittance forms only.
    void placeAmountCells(const TemplateParams& record);
    // The icon rectangle, shown when iconShown; the picture itself comes with the icon dialog.
    void placeIcon(const TemplateParams& record);
    // Notes 1..noteCount reading "留言" + n; their texts from files come with the note dialog.
    void createNotes(const TemplateParams& record);

    void discardSender();
    void discardRecipient(); // slots, second lines, postal digits (box marks hidden), capitals
    void discardCapitals();
    void discardNotes();

    // Digits 2..6 (and the box marks) placed from the first digit with `spacingTenths`.
    void layOutPostDigits(SlotGroup group, int spacingTenths);
    // hknumber8..1 placed from hknumber9 with `spacingTenths`; remittance forms only.
    void layOutAmountCells(int spacingTenths);

    int count(ElementKind kind) const;
    bool contains(ElementId id) const { return m_elements.contains(id); }
    // Throws std::out_of_range for an element that does not exist.
    const FormElement& element(ElementId id) const;
    // Bottom to top.
    QList<ElementId> ids() const { return m_elements.keys(); }
    // The topmost visible element under `point`, found by its grab area.
    std::optional<ElementId> topmostAt(QPoint point) const;
    // Where the element can be grabbed on the canvas: its rectangle, widened for a slot label to
    // at least the width of its field name, so a label bound to an empty value stays in reach.
    static QRect grabRect(const FormElement& element);

    // Raw changes. Each returns what it replaced and reports the element as changed.
    QPoint setPos(ElementId id, QPoint pos);
    void setText(ElementId id, const QString& text);
    void setVisible(ElementId id, bool visible);
    ElementFont setFont(ElementId id, const ElementFont& font);
    void setSize(ElementId id, QSize size); // fixed-size elements (notes, icon)
    void setRightAnchor(ElementId id, std::optional<int> anchor);
    // For binding: a right-anchored label (slot 2 aligned "右齐") placed so that it ends at its
    // anchor (left := sxrPos[2].x − width); other labels stay.
    void placeAtAnchor(ElementId id);
    void setImage(ElementId id, const QImage& image);

    // The save's copy-back, by group. Only fields that differ are
    // written, so an unchanged form leaves every byte of the record as it was.
    void copyGroupInto(SlotGroup group, TemplateParams& record) const;
    void copyRecipientInto(TemplateParams& record) const;
    void copySenderInto(TemplateParams& record) const;
    void copyIconInto(TemplateParams& record) const;
    void copyAllInto(TemplateParams& record) const;

Q_SIGNALS:
    void elementsChanged(const QList<ElementId>& ids);
    // Elements were created or discarded.
    void elementsReplaced();

private:
    FormElement& mutableElement(ElementId id);
    void reportChanged(ElementId id);
    void insertText(ElementId id, const QString& text, const ElementFont& font, QPoint pos, bool visible);
    enum class Measure { Now, WhenAsked };
    void resize(FormElement& element, Measure when = Measure::Now);
    void removeKind(ElementKind kind);
    void createSlots(SlotGroup group, const TemplateParams& record);
    void createPostDigits(SlotGroup group, const TemplateParams& record);

    FormSetup m_setup;
    QMap<ElementId, FormElement> m_elements;
    LabelMeter m_meter; // sizes the labels; not part of what the form holds
    bool m_widthsOnDemand = false;
    QSet<ElementId> m_unmeasured; // widths left for measuredWidth
};

} // namespace zorvex
