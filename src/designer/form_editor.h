#pragma once

#include "form/form_builder.h"
#include "form/form_model.h"
#include "template/print_offsets.h"

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <optional>

namespace zorvex {

class FontChooser;
class Prompter;
class TemplateParams;
class TemplateSession;

// The values the editor controls below the canvas store into the record.
enum class EditorSetting { FormLength, FormHeight, SxrPostSpacing, FxrPostSpacing, AmountBoxSpacing };

struct SettingRange {
    int minimum;
    int maximum;
    int step;
};

// One check box of the "买家数据打印选项" / "卖家数据打印选项" groups.
struct SlotCheckBox {
    QString caption;
    bool enabled = false;
    friend bool operator==(const SlotCheckBox&, const SlotCheckBox&) = default;
};

// The layout designer's logic: it builds the form model of the open template,
// runs the mouse drag, font choice, check-box rescue and editor controls as undoable edits,
// and copies the form back into the record for the save. Views call it and redraw from the
// model and the signals; it never touches a widget. Positions are canvas px, settings 0.1 mm.
class FormEditor : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FormEditor)
public:
    // A chosen face whose name is longer than the record keeps (%1: the face).
    static const QString FaceTooLongMessage;
    static constexpr int RecipientCheckBoxes = 16;
    static constexpr int SenderCheckBoxes = 12;

    FormEditor(TemplateSession& session, Prompter& prompter, QObject* parent = nullptr);

    TemplateSession& session() { return m_session; }
    Prompter& prompter() { return m_prompter; }
    TemplateParams& record();
    const TemplateParams& record() const;
    FormModel& model() { return m_model; }
    const FormModel& model() const { return m_model; }
    QUndoStack& undoStack() { return m_undoStack; }

    // After a template opened: every element again from the record,
    // the record's settings in the controls, an empty undo history.
    void rebuild();

    // Editor controls. What a control shows is the record's value pulled into its range;
    // showing never stores. A user's change is pulled into range and stored (undoable).
    static SettingRange range(EditorSetting setting);
    int shownValue(EditorSetting setting) const;
    bool isAmountSpacingEnabled() const { return m_model.setup().remittance; }
    void changeSetting(EditorSetting setting, int value);
    // Stores `value` and lays out what depends on it; returns the value it replaced. For the undo
    // command; views call changeSetting().
    int applySetting(EditorSetting setting, int value);

    // The 左边距 / 上边距 boxes: free text as typed, read by the save command and printing through
    // offsets(), which is nothing while either box is not a whole number.
    QString offsetXText() const { return m_offsetXText; }
    QString offsetYText() const { return m_offsetYText; }
    void setOffsetTexts(const QString& left, const QString& top);
    std::optional<PrintOffsets> offsets() const { return m_offsets; }
    // The offsets for a command that uses them; while a box is not a whole number, shows
    // PrintOffsets::NotNumbersMessage and gives nothing, and the command stops.
    std::optional<PrintOffsets> checkedOffsets() const;

    // The flag "自动设置打印机" (print on the form's own paper): stored in the record and shown by
    // every view through autoSetPrinterShown. The menu item, the batch dialog's check box and
    // a chosen direction all change it here.
    void setAutoSetPrinter(bool on);
    // The flag "邮政编码自动补0" (postal codes of 3 to 5 characters padded with leading zeros
    // when bound): stored in the record, shown through postZeroFillShown.
    void setPostZeroFill(bool on);

    // The user's choice of feed direction (the print dialog's radios): stores it and sets
    // autoSetPrinter. Showing a template's direction never does this.
    void chooseDirection(int direction);

    QList<SlotCheckBox> checkBoxes(SlotGroup group) const;
    // A click on check box `number` (1-based, "内容01" is 1) brings its element back onto the canvas.
    void rescue(SlotGroup group, int number);
    // Every visible element outside the canvas brought back by the same rule, as one step: the
    // way back for what has no check box (slots past 15 or 11, capitals, notes, the icon).
    void rescueAll();

    // The mouse on the canvas. `pointer` is in canvas px.
    static bool isMovable(ElementKind kind);
    bool isDragging() const { return m_drag.has_value(); }
    void press(ElementId id, QPoint pointer);
    void dragTo(QPoint pointer);
    void release();
    // A one-pixel step of a note's or the icon's position arrows: one undo step, stored like a drag.
    void nudge(ElementId id, QPoint delta);
    // Double click: the font dialog for the element; true when a font was taken.
    bool chooseFont(ElementId id, FontChooser& chooser);

    // The content dialogs. Before: the group's canvas positions and colours go into
    // the record in memory, then its elements are discarded. After: created again from the record.
    // An alignment changed in the dialog keeps recipient slot 2 where it was on the canvas.
    void beginContentDialog(SlotGroup group);
    void endContentDialog(SlotGroup group);

    // Save command steps 1 to 3: offsets from their boxes (a text that is not a whole number
    // shows PrintOffsets::NotNumbersMessage and stops, returning false), the copy-back, and the file of
    // the open template (none when no template was opened). Throws Error when writing fails.
    bool saveTemplate();

Q_SIGNALS:
    // Text for the status bar's message panel.
    void statusMessage(const QString& text);
    void canvasSizeChanged(QSize size);
    // Shown values of the controls (settings, offsets) changed.
    void controlsChanged();
    void checkBoxesChanged();
    // The check mark of "自动设置打印机".
    void autoSetPrinterShown(bool on);
    // The check mark of "邮政编码自动补0".
    void postZeroFillShown(bool on);
    // Double clicks that belong to the note and icon dialogs.
    void noteActivated(int n);
    void iconActivated();
    // The form was built again from the record (a template opened), with what the build found.
    void rebuilt(const FormBuildReport& report);

private:
    struct Drag {
        ElementId pressed;
        QPoint grab; // the pointer inside the element at the button-down
        bool moved = false;
    };

    // Recipient slot 2 as the canvas showed it before a content dialog.
    struct Slot2Place {
        int left = 0;
        bool anchoredRight = false;
    };

    void showRecordSettings();
    void keepSlot2Place(std::optional<Slot2Place> before);
    void pushMove(QList<ElementId> ids, QList<QPoint> positions, bool mergeable);
    void followingSecondLine(ElementId slot, QPoint slotPos, QList<ElementId>& ids, QList<QPoint>& positions) const;
    void digitGroupAt(SlotGroup group, QPoint firstPos, bool spacedFromRecord, QList<ElementId>& ids,
                      QList<QPoint>& positions) const;

    TemplateSession& m_session;
    Prompter& m_prompter;
    FormModel m_model;
    QUndoStack m_undoStack;
    QString m_offsetXText = QStringLiteral("0");
    QString m_offsetYText = QStringLiteral("0");
    std::optional<PrintOffsets> m_offsets = PrintOffsets{}; // read from the texts when they are typed
    std::optional<Drag> m_drag;
    std::optional<Slot2Place> m_slot2BeforeDialog;
};

} // namespace zorvex
