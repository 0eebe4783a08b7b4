#include "designer/ui/form_canvas_view.h"

#include "designer/form_editor.h"
#include "designer/canvas_marks.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QUndoStack>

namespace zorvex {

FormCanvasView::FormCanvasView(FormEditor& editor, QWidget* canvas)
    : QWidget(canvas)
    , m_editor(editor)
    , m_barcodes(editor)
{
    setMouseTracking(true);
    setGeometry(canvas->rect());
    canvas->installEventFilter(this);
    const auto repaint = [this] { update(); };
    connect(&editor.model(), &FormModel::elementsChanged, this, repaint);
    connect(&editor.model(), &FormModel::elementsReplaced, this, repaint);
    connect(&editor.undoStack(), &QUndoStack::indexChanged, this, repaint); // barcodes live outside the model
}

bool FormCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

bool FormCanvasView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto id = m_editor.model().topmostAt(help->pos()); id && !m_editor.model().element(*id).hint.isEmpty())
            QToolTip::showText(help->globalPos(), m_editor.model().element(*id).hint, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void FormCanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CanvasPaintOptions options;
    options.labelBackground = palette().color(QPalette::Light);
    if (m_editor.isDragging())
        options.highlighted = m_pressed;
    CanvasMarks::paint(painter, m_editor.model(), m_editor.record(), options);
    m_barcodes.paint(painter);
}

std::optional<ElementId> FormCanvasView::movableAt(QPoint pos) const
{
    const auto id = m_editor.model().topmostAt(pos);
    return id && FormEditor::isMovable(id->kind) ? id : std::nullopt;
}

void FormCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Barcodes lie over the labels, so they are grabbed first.
    if (m_barcodes.press(event->position()))
        return;
    m_pressed = movableAt(event->position().toPoint());
    if (m_pressed)
        m_editor.press(*m_pressed, event->position().toPoint());
    update();
}

void FormCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_barcodes.isDragging()) {
        m_barcodes.dragTo(event->position());
        return;
    }
    if (m_editor.isDragging()) {
        m_editor.dragTo(pos);
        return;
    }
    // A movement over the bare canvas ends any drag; the cursor tells what can be moved.
    setCursor(movableAt(pos) || m_barcodes.at(event->position()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
}

void FormCanvasView::mouseReleaseEvent(QMouseEvent*)
{
    m_barcodes.release();
    m_editor.release();
    update();
}

void FormCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_editor.release();
    if (const auto id = m_editor.model().topmostAt(event->position().toPoint()))
        Q_EMIT elementDoubleClicked(*id);
    update();
}

} // namespace zorvex

namespace zorvex {

void FormCanvasView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu;
    menu.addAction(QStringLiteral("找回画布以外的内容"), this, [this] { m_editor.rescueAll(); });
    menu.exec(event->globalPos());
}

} // namespace zorvex
