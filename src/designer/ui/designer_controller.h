#pragma once

#include "designer/form_editor.h"

#include <QObject>
#include <QStringList>

#include <QPointF>

#include <functional>
#include <memory>

class QAction;
class QDialog;

namespace zorvex {

class ContentSlotDialog;
class OverlayEditor;
class DesignerPanel;
class FontChooser;
class FormCanvasView;
class Prompter;
class TemplateCatalogue;
class TemplatePage;
class TemplateSession;

// Puts the layout designer into the main window: the form editor of the open template, its
// view over the template canvas, the editor controls under it, the content dialogs and the
// template part of the save command. The main window creates one with the pieces it owns;
// everything else is connected here.
class DesignerController : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesignerController)
public:
    static const QString UnsavedCaption;
    static const QString UnsavedQuestion; // %1: the open template's name
    static const QString UnreadableCodesMessage; // %1: the codes file
    struct Parts {
        TemplateSession& session;
        TemplateCatalogue& catalogue;
        TemplatePage& page;
        Prompter& prompter;
        // Field names of the open order table and of the senders table, in table order.
        std::function<QStringList()> orderFields;
        std::function<QStringList()> senderFields;
    };
    // The main window's actions this controller enables and serves; any may be null.
    struct Actions {
        QAction* defineRecipientContent = nullptr; // "定义买家打印内容"
        QAction* defineSenderContent = nullptr;    // "定义卖家印内容"
        QAction* saveData = nullptr;               // "保存数据"
        QAction* saveSettings = nullptr;           // toolbar "将设置存盘"
        QAction* autoSetPrinter = nullptr;         // "自动设置打印机": its check mark is shown here
        QAction* postZeroFill = nullptr;           // "邮政编码自动补0": shown and set here
    };

    DesignerController(const Parts& parts, const Actions& actions, QObject* parent = nullptr);
    ~DesignerController() override;

    FormEditor& editor() { return *m_editor; }
    FormModel& model() { return m_editor->model(); }
    OverlayEditor& overlays() { return *m_overlays; }
    FormCanvasView* view() const { return m_view; }
    DesignerPanel* panel() const { return m_panel; }

    // Tests and the screenshot tool replace the font dialog and the way a content dialog runs
    // (the default is a modal exec()).
    void setFontChooser(FontChooser& chooser) { m_fonts = &chooser; }
    void setDialogRunner(std::function<void(ContentSlotDialog&)> runner) { m_runDialog = std::move(runner); }
    // The same for the note, icon and barcode dialogs.
    void setOverlayDialogRunner(std::function<void(QDialog&)> runner) { m_runOverlayDialog = std::move(runner); }

    // The save command's steps that belong to other parts (grid column settings, note texts),
    // run in the order added, after the parameter file and before the template list.
    void addSaveStep(std::function<void()> step) { m_saveSteps.push_back(std::move(step)); }

public Q_SLOTS:
    // Before another template opens: with unsaved layout edits, asks whether to save them first.
    void offerSave();
    // The content dialog of `group`, with the canvas group re-created afterwards.
    void defineContent(SlotGroup group);
    // The save command ("将设置存盘", "保存数据"). False when it stopped.
    bool save();
    // After a template opened: the whole form from the record.
    void rebuild();
    // "设置留言": the note-count dialog, with the notes created again afterwards.
    void setNoteCount();
    // A double click on note n: "留言内容调整".
    void adjustNote(int n);
    // "设置图标" or a double click on the icon: "图表调整".
    void adjustIcon();
    // "添加条码...": the barcode dialog for a new code at `atMm` on the form (near the top-left
    // corner when none), added as one undo step when the seller accepts it.
    void addBarcode(std::optional<QPointF> atMm = std::nullopt);
    // A double click on barcode `index` or "条码属性...": the same dialog for it.
    void editBarcode(int index);

Q_SIGNALS:
    void statusMessage(const QString& text);

private:
    // The order table's fields for the barcode dialog; empty after a reported failure.
    QStringList barcodeFields();

    Parts m_parts;
    std::unique_ptr<FormEditor> m_editor;
    std::unique_ptr<FontChooser> m_dialogFonts;
    FontChooser* m_fonts = nullptr;
    std::unique_ptr<OverlayEditor> m_overlays;
    FormCanvasView* m_view = nullptr;
    DesignerPanel* m_panel = nullptr;
    std::function<void(ContentSlotDialog&)> m_runDialog;
    std::function<void(QDialog&)> m_runOverlayDialog;
    std::vector<std::function<void()>> m_saveSteps;
};

} // namespace zorvex
