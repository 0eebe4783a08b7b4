/*
 * Binds a scrollable set of label and line-edit pairs to the page's Dataset, so the current record
 * is shown and typing writes into it. rebuild() reads the page's edit-field list and asks
 * EntryPanelLayout for the rows and their geometry. It creates one label and one edit box per row,
 * then runs place(), orderTabs() and showValues() in that order; place() runs again on every
 * resize. Dataset signals drive showValues(), and every write goes through write(), which sets
 * m_writing so those signals don't overwrite the box being typed in. The orders panel adds
 * postcode, capitals and photo-path fills on Enter or the browse button.
 */
#include "pages/ui/entry_panel.h"

#include "common/app_dir.h"
#include "common/error.h"
#include "common/prompter.h"
#include "pages/edit_field_list.h"
#include "postal/order_postal_fill.h"
#include "print/capital_amount.h"
#include "storage/dataset.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <algorithm>
#include <utility>

namespace zorvex {

namespace {

const QString ProvinceField = QStringLiteral("省市");
const QString CountyField = QStringLiteral("县市");
const QString AmountField = QStringLiteral("金额小写");
const QString CapitalsField = QStringLiteral("金额大写");

// A null field value becomes an empty QString, so the comparisons in showValues treat it the same
// as an empty box.
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

} // namespace

EntryPanel::EntryPanel(PageKind kind, Dataset& dataset, const AppDir& appDir, Prompter& prompter, QWidget* parent)
    : QScrollArea(parent), m_kind(kind), m_dataset(dataset), m_appDir(appDir), m_prompter(prompter)
{
    setObjectName(kind == PageKind::Orders ? QStringLiteral("khzlPanel") : QStringLiteral("fxrPanel"));
    m_canvas = new QWidget;
    m_canvas->setFont(QFont(QStringLiteral("宋体"), EntryPanelLayout::FontPoints));
    setWidget(m_canvas);
    // The canvas keeps the size place() gives it, so the scroll area scrolls when the laid-out
    // rows are wider or taller than the view.
    setWidgetResizable(false);
    // Only the orders panel gets the memo box and the browse button; on other pages both stay
    // null, and every use checks for that.
    if (kind == PageKind::Orders) {
        m_memo = new QPlainTextEdit(m_canvas);
        m_memo->setObjectName(QStringLiteral("memoBox"));
        m_memo->hide();
        // Tab leaves the memo as it leaves any box; Enter moves on, Ctrl+Enter starts a new line.
        m_memo->setTabChangesFocus(true);
        // The filter sees Enter and Ctrl+Enter before the memo does; eventFilter decides what they
        // do.
        m_memo->installEventFilter(this);
        connect(m_memo, &QPlainTextEdit::textChanged, this, &EntryPanel::typedMemo);
        m_browse = new QToolButton(m_canvas);
        m_browse->setObjectName(QStringLiteral("browsePhoto"));
        m_browse->setText(QStringLiteral("…"));
        m_browse->setToolTip(QStringLiteral("选择图片"));
        m_browse->hide();
        connect(m_browse, &QToolButton::clicked, this, &EntryPanel::browsePhoto);
    }
    // When the dataset opens, the rows are rebuilt only if its field names differ from those last
    // built; reopening with the same fields just refreshes the values and keeps the widgets.
    connect(&m_dataset, &Dataset::opened, this, [this] {
        if (m_dataset.fieldNames() != m_builtFields)
            rebuild();
        else
            showValues();
    });
    connect(&m_dataset, &Dataset::closed, this, &EntryPanel::clear);
    // Moves, state changes, row changes and row updates all redisplay the current record through
    // showValues, which skips the work while the panel is hidden or while a write is under way.
    for (auto signal : {&Dataset::scrolled, &Dataset::stateChanged, &Dataset::rowsChanged})
        connect(&m_dataset, signal, this, &EntryPanel::showValues);
    connect(&m_dataset, &Dataset::rowUpdated, this, &EntryPanel::showValues);
}

EntryPanel::~EntryPanel() = default;

void EntryPanel::setPostalLookups(OrderPostalFill* postal, std::function<QString()> postCodeField)
{
    m_postal = postal;
    m_postCodeField = std::move(postCodeField);
}

template <typename F>
bool EntryPanel::guarded(F&& work)
{
    return showingError(m_prompter, std::forward<F>(work));
}

int EntryPanel::scrollWidth() const
{
    return width();
}

QLineEdit* EntryPanel::editFor(const QString& field) const
{
    // Field names match case-insensitively, and m_edits shares its indices with m_layout.rows, so
    // the row found gives the edit box; the result is null when no row has that field.
    for (int i = 0; i < m_edits.size(); ++i) {
        if (m_layout.rows[i].field.name.compare(field, Qt::CaseInsensitive) == 0)
            return m_edits[i];
    }
    return nullptr;
}

void EntryPanel::clear()
{
    if (m_memo)
        m_memo->hide();
    if (m_browse)
        m_browse->hide();
    qDeleteAll(m_labels);
    m_labels.clear();
    // An edit box may be the one whose Enter led here: it goes once its event is done.
    for (QLineEdit* edit : std::as_const(m_edits)) {
        edit->hide();
        edit->removeEventFilter(this);
        // Disconnecting first stops a late textEdited from calling typed() with an index into the
        // emptied row list.
        edit->disconnect(this);
        edit->deleteLater();
    }
    m_edits.clear();
    // Clearing m_builtFields makes the next opened signal rebuild, even when the fields are the
    // same.
    m_layout = {};
    m_builtFields.clear();
}

void EntryPanel::rebuild()
{
    clear();
    // A closed dataset leaves the panel empty.
    if (!m_dataset.isOpen())
        return;
    const QStringList listed = EditFieldList::read(m_appDir.path(EditFieldList::fileFor(m_kind)));
    // The dataset's fields are combined with the page's edit-field list before layout, and
    // scrollWidth() bounds how wide the boxes may be.
    m_layout = EntryPanelLayout::build(m_kind, EditFieldList::arrange(m_dataset.fields(), listed), scrollWidth());
    // Recorded so that the opened handler can tell whether a reopen needs a rebuild.
    m_builtFields = m_dataset.fieldNames();
    for (const EntryPanelRow& row : std::as_const(m_layout.rows)) {
        auto* label = new QLabel(row.caption, m_canvas);
        m_labels.append(label);
    }
    for (int i = 0; i < m_layout.rows.size(); ++i) {
        auto* edit = new QLineEdit(m_canvas);
        // The field name becomes the box's object name, so the box can be found by field.
        edit->setObjectName(m_layout.rows[i].field.name);
        edit->installEventFilter(this);
        // Each lambda captures its row index i, which stays valid until clear() disconnects the
        // box.
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) { typed(i, text); });
        m_edits.append(edit);
    }
    // place() must run only after both lists are filled, because it indexes m_labels and m_edits
    // by row.
    place();
    for (QLabel* label : std::as_const(m_labels))
        label->show();
    for (int i = 0; i < m_edits.size(); ++i)
        m_edits[i]->setVisible(!m_layout.rows[i].editHidden);
    if (m_memo)
        m_memo->setVisible(m_layout.memoBox.has_value());
    if (m_browse)
        m_browse->setVisible(m_layout.browseButton.has_value());
    // Reapplied because newly created boxes start out writable.
    setReadOnly(m_readOnly);
    orderTabs();
    showValues();
}

void EntryPanel::orderTabs()
{
    // Tab walks the boxes as Enter does: the memo box in its row, the browse button after 照片路径.
    QList<QWidget*> chain;
    for (int i = 0; i < m_edits.size(); ++i) {
        // A hidden row contributes the memo box instead, and only when the layout placed one.
        if (m_layout.rows[i].editHidden) {
            if (m_memo && m_layout.memoBox)
                chain.append(m_memo);
        } else {
            chain.append(m_edits[i]);
        }
        if (i == m_layout.browseRow && m_browse)
            chain.append(m_browse);
    }
    // Consecutive pairs form the chain; with fewer than two widgets, no tab order is set.
    for (int i = 0; i + 1 < chain.size(); ++i)
        QWidget::setTabOrder(chain[i], chain[i + 1]);
}

void EntryPanel::place()
{
    FieldList fields;
    for (const EntryPanelRow& row : std::as_const(m_layout.rows))
        fields.append(row.field);
    // The layout is rebuilt from the current rows' fields at the current width, so a resize
    // reflows the rows without rereading the edit-field list.
    m_layout = EntryPanelLayout::build(m_kind, fields, scrollWidth());
    int right = 0;
    for (int i = 0; i < m_layout.rows.size(); ++i) {
        const EntryPanelRow& row = m_layout.rows[i];
        m_labels[i]->move(row.labelPos);
        m_labels[i]->adjustSize();
        m_edits[i]->setGeometry(row.edit);
        // right tracks the first free pixel column: an edit at x=10 with width 200 has right()
        // 209, which gives 210.
        right = std::max(right, row.edit.right() + 1);
    }
    if (m_memo && m_layout.memoBox) {
        m_memo->setGeometry(*m_layout.memoBox);
        right = std::max(right, m_layout.memoBox->right() + 1);
    }
    if (m_browse && m_layout.browseButton) {
        m_browse->setGeometry(*m_layout.browseButton);
        right = std::max(right, m_layout.browseButton->right() + 1);
    }
    // The canvas is one pixel wider than the rightmost widget and as tall as the layout's content,
    // which sets the scroll range.
    m_canvas->resize(right + 1, m_layout.contentHeight());
}

void EntryPanel::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // Catches up on the values skipped while the panel was hidden.
    if (m_stale)
        showValues();
}

void EntryPanel::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Edit widths follow the scroll box's width.
    if (!m_edits.isEmpty())
        place();
}

void EntryPanel::showValues()
{
    // Entering edit state announces itself before the typed value is in the buffer.
    if (m_writing)
        return;
    // A hidden panel catches up when it is shown, so long runs over the records stay fast.
    m_stale = !isVisible();
    if (m_stale)
        return;
    // m_showing tells typedMemo that the textChanged raised by setPlainText is a display, not
    // typing, so the text is not written back; QLineEdit::setText does not raise textEdited, so
    // the edit boxes need no such flag.
    m_showing = true;
    for (int i = 0; i < m_edits.size(); ++i) {
        const QString text = m_dataset.isOpen() ? textOf(m_dataset.value(m_layout.rows[i].field.name)) : QString();
        // Text is set only when it differs, so a refresh that brings the same value keeps the
        // box's cursor and selection.
        if (m_edits[i]->text() != text)
            m_edits[i]->setText(text);
    }
    if (m_memo && m_layout.memoBox) {
        const QString text = m_dataset.isOpen() ? textOf(m_dataset.value(EntryPanelLayout::MemoField)) : QString();
        if (m_memo->toPlainText() != text)
            m_memo->setPlainText(text);
    }
    m_showing = false;
}

void EntryPanel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (QLineEdit* edit : std::as_const(m_edits))
        edit->setReadOnly(readOnly);
    if (m_memo)
        m_memo->setReadOnly(readOnly);
    if (m_browse)
        m_browse->setEnabled(!readOnly);
}

void EntryPanel::focusFirst()
{
    focusRow(0);
}

void EntryPanel::focusRow(int row)
{
    // Out-of-range rows, including row 0 on an empty panel, do nothing.
    if (row < 0 || row >= m_edits.size())
        return;
    QWidget* target = m_edits[row];
    // Focus for a hidden row goes to the memo box when it is visible, and otherwise nowhere.
    if (m_layout.rows[row].editHidden)
        target = m_memo && m_memo->isVisibleTo(m_canvas) ? static_cast<QWidget*>(m_memo) : nullptr;
    if (!target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    // What the clerk types next replaces the box's text (a default 0, the record before's value)
    // instead of being appended to it.
    if (auto* line = qobject_cast<QLineEdit*>(target))
        line->selectAll();
    ensureWidgetVisible(target);
}

bool EntryPanel::write(const QString& field, const QVariant& value)
{
    // A read-only panel, or a field the dataset lacks, is refused without a message.
    if (m_readOnly || !m_dataset.hasField(field))
        return false;
    // m_writing stays set through edit() and setValue(), so the signals they raise don't make
    // showValues overwrite the boxes while typing; if either throws, guarded shows the error and
    // the result is false.
    m_writing = true;
    const bool written = guarded([&] {
        m_dataset.edit();
        m_dataset.setValue(field, value);
    });
    m_writing = false;
    return written;
}

void EntryPanel::typed(int row, const QString& text)
{
    const QString& field = m_layout.rows[row].field.name;
    if (!write(field, text)) {
        // Refused (no record to edit): the box shows the record again.
        showValues();
        return;
    }
    // The postcode field's name is asked for on each keystroke; it is compared case-insensitively,
    // and only on the orders page.
    const QString postField = m_postCodeField ? m_postCodeField() : QString();
    if (m_kind == PageKind::Orders && !postField.isEmpty() && field.compare(postField, Qt::CaseInsensitive) == 0)
        postCodeTyped(text);
}

void EntryPanel::typedMemo()
{
    if (m_showing || !m_layout.memoBox)
        return;
    if (!write(EntryPanelLayout::MemoField, m_memo->toPlainText()))
        showValues();
}

void EntryPanel::postCodeTyped(const QString& text)
{
    m_typedPostCode = text;
    if (!m_postal)
        return;
    // The typed code is in the record already, so the lookup's save keeps every character.
    bool filled = false;
    // A failed lookup shows its error and leaves filled false, so recordChanged is raised only
    // when a city was filled.
    guarded([&] { filled = m_postal->fillCityFromCode(text); });
    if (filled)
        Q_EMIT recordChanged();
}

bool EntryPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both the main Return key and the keypad Enter key count.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == m_memo) {
                // Ctrl+Enter inserts a newline and is swallowed even when the memo is read-only,
                // so it never moves on to the next box.
                if (key->modifiers() & Qt::ControlModifier) {
                    if (!m_memo->isReadOnly())
                        m_memo->insertPlainText(QStringLiteral("\n"));
                    return true;
                }
                // Plain Enter in the memo moves on as if pressed in the row it stands in; with no
                // such row, the key goes to the memo itself.
                if (const int row = memoRow(); row >= 0) {
                    enterPressed(row);
                    return true;
                }
                return false;
            }
            // Any other watched object is looked up among the edit boxes; a miss gives -1 and
            // falls through to the base filter.
            const int row = int(m_edits.indexOf(static_cast<QLineEdit*>(watched)));
            if (row >= 0) {
                enterPressed(row);
                return true;
            }
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

int EntryPanel::memoRow() const
{
    // The first editHidden row is taken as the memo's row.
    for (int i = 0; i < m_layout.rows.size(); ++i) {
        if (m_layout.rows[i].editHidden)
            return i;
    }
    return -1;
}

void EntryPanel::enterPressed(int row)
{
    // Enter on the last row, even if its box is hidden, goes to enterOnLast instead of moving
    // focus.
    if (row == m_edits.size() - 1) {
        enterOnLast();
        return;
    }
    const QString field = m_layout.rows[row].field.name;
    const QString text = m_edits[row]->text();
    // On the orders page, Enter on 省市 or 县市 stores the text for the postal lookups, and Enter on
    // 县市 also tries to fill the postcode.
    if (m_kind == PageKind::Orders) {
        if (field == ProvinceField)
            m_lastShengShi = text;
        if (field == CountyField) {
            m_lastXianShi = text;
            fillPostCodeFromCity();
        }
    }
    focusRow(row + 1);
    // Enter on 金额小写 writes 金额大写 after focus has already moved to the next row.
    if (m_kind == PageKind::Orders && field == AmountField)
        writeCapitals();
}

void EntryPanel::enterOnLast()
{
    // atEnd is decided before next() runs: it holds in insert state or on the last row, so with 5
    // records row 4 gives 4 >= 4.
    const bool atEnd = m_dataset.state() == Dataset::State::Insert || m_dataset.currentRow() >= m_dataset.recordCount() - 1;
    // If next() throws, the error is shown and neither the add command nor the focus change
    // happens.
    if (!guarded([this] { m_dataset.next(); }))
        return;
    // A new record is added only at the end and only when the page gave an add command; after a
    // successful next(), focus always returns to the first box.
    if (atEnd && m_add) {
        m_add();
        showValues();
    }
    focusFirst();
}

void EntryPanel::fillPostCodeFromCity()
{
    const QString postField = m_postCodeField ? m_postCodeField() : QString();
    // Nothing happens without lookups, without the postcode field in the dataset, or when
    // read-only.
    if (!m_postal || postField.isEmpty() || !m_dataset.hasField(postField) || m_readOnly)
        return;
    // A postcode already in the record is never overwritten.
    if (!textOf(m_dataset.value(postField)).isEmpty())
        return;
    std::optional<PostalRow> row;
    // A lookup that throws or finds no row leaves the postcode empty.
    if (!guarded([&] { row = m_postal->showCity(m_lastShengShi, m_lastXianShi); }) || !row)
        return;
    if (write(postField, row->code)) {
        showValues();
        Q_EMIT recordChanged();
    }
}

void EntryPanel::writeCapitals()
{
    if (!m_dataset.hasField(AmountField))
        return;
    // The amount is read from the record, so it is the value just typed; any message from the
    // conversion is shown, and the capitals are still written.
    const CapitalAmount::Text capitals = CapitalAmount::forAmount(textOf(m_dataset.value(AmountField)));
    if (!capitals.message.isEmpty())
        m_prompter.message(capitals.message);
    if (write(CapitalsField, capitals.capitals)) {
        showValues();
        Q_EMIT recordChanged();
    }
}

void EntryPanel::browsePhoto()
{
    if (m_readOnly || !m_dataset.hasField(EntryPanelLayout::PhotoField))
        return;
    // A cancelled or empty choice writes nothing.
    const std::optional<QString> path = m_prompter.openFileName(QStringLiteral("打开"), QString(), PhotoFilter);
    if (!path || path->isEmpty())
        return;
    // The absolute path of the chosen file is what goes into the record.
    if (!write(EntryPanelLayout::PhotoField, QFileInfo(*path).absoluteFilePath()))
        return;
    // A refused save leaves the path in the record to correct; the message says why.
    if (guarded([this] { m_dataset.post(); }))
        Q_EMIT recordChanged();
    // The values are shown whether or not the post succeeded, so the boxes match the record.
    showValues();
}

} // namespace zorvex
