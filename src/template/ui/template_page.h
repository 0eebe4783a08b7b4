#pragma once

#include <QWidget>

class QLineEdit;
class QVBoxLayout;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;

namespace zorvex {

class TemplateCanvas;
class TemplateCatalogue;
class TemplateSession;

// Page "快递单设置": the canvas of the open template on the left, the template catalogue (caption,
// search box, list) on the right. A thin view: every command goes to the TemplateCatalogue,
// which reports failures through its Prompter; the page redraws from the TemplateSession.
class TemplatePage : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplatePage)
public:
    TemplatePage(TemplateSession& session, TemplateCatalogue& catalogue, QWidget* parent = nullptr);

    // The start-up step: the list from its file, then the remembered template.
    void openDefaultTemplate();
    TemplateCanvas* canvas() const { return m_canvas; }
    // A widget shown under the canvas (the designer's editor controls).
    void setCanvasFooter(QWidget* footer);

public Q_SLOTS:
    // Canvas size and picture from the session, then the canvas centred in the visible area.
    void showOpenTemplate();

private:
    void rebuildTree();
    void showSelection(int index);
    void onItemChanged(QTreeWidgetItem* item);
    void showContextMenu(const QPoint& pos);
    static int indexOf(const QTreeWidgetItem* item);

    TemplateSession& m_session;
    TemplateCatalogue& m_catalogue;
    TemplateCanvas* m_canvas = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QVBoxLayout* m_canvasColumn = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    QTreeWidget* m_templateTree = nullptr;
    bool m_rebuilding = false;
};

} // namespace zorvex
