/*
 * Adds a child widget covering its canvas parent that paints the form elements and barcodes and
 * turns mouse and key input into editor and barcode calls. The m_barcodes helper is hit-tested
 * first, then the model's topmost movable element, which is driven through FormEditor press,
 * dragTo and release. A single click on a note starts a timer one double-click interval long; if
 * no double click stops it, an in-place text box opens over the note, and its changed text is
 * reported through noteTextEdited when the box loses focus. Double clicks and the context menu
 * emit signals for the controller instead of opening dialogs.
 */
#include "designer/ui/form_canvas_view.h"

#include "designer/form_editor.h"
#include "designer/canvas_marks.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QUndoStack>

#include <utility>

namespace zorvex {

FormCanvasView::FormCanvasView(FormEditor& editor, QWidget* canvas)
    : QWidget(canvas)
    , m_editor(editor)
    , m_barcodes(editor)
{
    setMouseTracking(true);
    // A click gives the canvas the keyboard, for Delete on a selected barcode.
    setFocusPolicy(Qt::ClickFocus);
    // The size is copied once here; the filter on the canvas copies it again on every resize.
    setGeometry(canvas->rect());
    canvas->installEventFilter(this);
    const auto repaint = [this] { update(); };
    connect(&editor.model(), &FormModel::elementsChanged, this, repaint);
    connect(&editor.model(), &FormModel::elementsReplaced, this, repaint);
    connect(&editor.undoStack(), &QUndoStack::indexChanged, this, repaint); // barcodes live outside the model
    // Notes leave the canvas when a template opens or their count changes: an open box goes too.
    connect(&editor.model(), &FormModel::elementsReplaced, this, &FormCanvasView::cancelNoteEdit);
    m_noteClick.setSingleShot(true);
    m_noteClick.setInterval(QApplication::doubleClickInterval());
    // This fires only when no double click stopped the timer within the interval.
    connect(&m_noteClick, &QTimer::timeout, this, [this] { editNote(m_clickedNote); });
}

void FormCanvasView::editNote(int n)
{
    // Any open box is committed first, so at most one exists at a time.
    finishNoteEdit();
    const ElementId id{ElementKind::Note, n};
    // The note may have gone while the timer ran, for example after its count was reduced.
    if (!m_editor.model().contains(id))
        return;
    const FormElement& note = m_editor.model().element(id);
    m_noteEdit = new QPlainTextEdit(this);
    m_noteEdit->setObjectName(QStringLiteral("noteEditor"));
    m_noteEdit->setFont(note.font.toQFont());
    m_noteEdit->setPlainText(note.text);
    m_noteEdit->setGeometry(note.rect());
    m_noteEdit->setFrameShape(QFrame::Box);
    // The filter watches the box for focus loss, which commits, and for Esc, which discards.
    m_noteEdit->installEventFilter(this);
    m_editedNote = n;
    m_noteEdit->show();
    m_noteEdit->setFocus();
    // The sample text 留言n is there to be replaced; a real text is added to.
    if (note.placeholder)
        m_noteEdit->selectAll();
    else
        m_noteEdit->moveCursor(QTextCursor::End);
}

void FormCanvasView::finishNoteEdit()
{
    if (!m_noteEdit)
        return;
    // m_noteEdit is cleared and the filter removed before hide(), which can move focus. The
    // resulting focus-out therefore does not come back into this method, and deleteLater avoids
    // deleting the box while it may still be handling an event.
    QPlainTextEdit* edit = std::exchange(m_noteEdit, nullptr);
    const QString text = edit->toPlainText();
    edit->removeEventFilter(this);
    edit->hide();
    edit->deleteLater();
    // The signal is emitted only when the note still exists and its text really changed; an
    // untouched box sends nothing.
    if (m_editor.model().contains({ElementKind::Note, m_editedNote}) &&
        m_editor.model().element({ElementKind::Note, m_editedNote}).text != text)
        Q_EMIT noteTextEdited(m_editedNote, text);
}

void FormCanvasView::cancelNoteEdit()
{
    if (!m_noteEdit)
        return;
    // Teardown is the same as finishNoteEdit, but the text is never read, so typing is discarded.
    QPlainTextEdit* edit = std::exchange(m_noteEdit, nullptr);
    edit->removeEventFilter(this);
    edit->hide();
    edit->deleteLater();
}

bool FormCanvasView::eventFilter(QObject* watched, QEvent* event)
{
    // There is no return here, so a resize still reaches the note checks and the base filter.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    if (watched == m_noteEdit && event->type() == QEvent::FocusOut)
        finishNoteEdit();
    else if (watched == m_noteEdit && event->type() == QEvent::KeyPress
             && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        cancelNoteEdit();
        // Esc is consumed so the text box never sees it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool FormCanvasView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The tooltip comes from the element under the pointer; an empty hint, or no element
        // there, hides any tooltip that is showing.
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
    // Only while a drag is in progress is the pressed element highlighted.
    if (m_editor.isDragging())
        options.highlighted = m_pressed;
    CanvasMarks::paint(painter, m_editor.model(), m_editor.record(), options);
    // Barcodes are painted after the model so they lie above the labels.
    m_barcodes.paint(painter);
}

std::optional<ElementId> FormCanvasView::movableAt(QPoint pos) const
{
    const auto id = m_editor.model().topmostAt(pos);
    // Only the topmost element is checked, so a non-movable element on top makes nothing under it
    // grabbable.
    return id && FormEditor::isMovable(id->kind) ? id : std::nullopt;
}

void FormCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A press anywhere on the canvas commits an open note box first.
    finishNoteEdit();
    m_pressPoint = event->position().toPoint();
    // Barcodes lie over the labels, so they are grabbed first.
    if (m_barcodes.press(event->position())) {
        // Clearing m_pressed keeps the release from counting this as a click on a note.
        m_pressed.reset();
        update(); // the selection frame
        return;
    }
    m_pressed = movableAt(m_pressPoint);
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

void FormCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    m_barcodes.release();
    m_editor.release();
    // A release counts as a click when it is less than the drag distance away by Manhattan length.
    // With a distance of 10, a release 3 right and 4 down (total 7) counts.
    const bool click = (event->position().toPoint() - m_pressPoint).manhattanLength() < QApplication::startDragDistance();
    // Only a click on a note starts the timer that opens its text box.
    if (click && m_pressed && m_pressed->kind == ElementKind::Note) {
        m_clickedNote = m_pressed->index;
        m_noteClick.start();
    }
    update();
}

void FormCanvasView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_editor.release();
    m_barcodes.release();
    // Stopping the timer makes a double click on a note emit elementDoubleClicked instead of
    // opening the in-place box.
    m_noteClick.stop();
    // As with presses, a barcode under the pointer wins over the elements beneath it.
    if (const std::optional<int> code = m_barcodes.at(event->position())) {
        Q_EMIT barcodeEditRequested(*code);
        return;
    }
    if (const auto id = m_editor.model().topmostAt(event->position().toPoint()))
        Q_EMIT elementDoubleClicked(*id);
    update();
}

} // namespace zorvex

namespace zorvex {

void FormCanvasView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu;
    const QPointF point = event->pos();
    // The barcode entries appear only when the right click is on a barcode; adding a barcode and
    // rescuing content are always offered.
    if (const std::optional<int> code = m_barcodes.at(point)) {
        menu.addAction(QStringLiteral("条码属性..."), this, [this, index = *code] { Q_EMIT barcodeEditRequested(index); });
        menu.addAction(QStringLiteral("删除条码"), this, [this, index = *code] { m_barcodes.remove(index); });
        menu.addSeparator();
    }
    // The click position is converted to millimetres on the form, so a new code starts where the
    // menu was opened.
    menu.addAction(QStringLiteral("添加条码..."), this, [this, point] { Q_EMIT barcodeAddRequested(m_barcodes.toMm(point)); });
    menu.addAction(QStringLiteral("找回画布以外的内容"), this, [this] { m_editor.rescueAll(); });
    menu.exec(event->globalPos());
}

void FormCanvasView::keyPressEvent(QKeyEvent* event)
{
    const std::optional<int> code = m_barcodes.selected();
    // Delete and Backspace remove a barcode only when one is selected; every other key goes to
    // QWidget.
    if (code && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        m_barcodes.remove(*code);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zorvex
