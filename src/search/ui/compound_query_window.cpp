/*
 * Lays out the compound query dialog by fixed geometry: headings, RowCount condition rows, a
 * read-only count, three buttons and a status bar. showEvent calls fillRows each time the dialog
 * appears, which resets the rows to the active page's fields. runQuery gathers rows() into
 * CompoundRow values and passes them to the CompoundQueryRun member. It then shows the count that
 * comes back and emits queried, except for the PrintLog and Postal scopes.
 */
#include "search/ui/compound_query_window.h"

#include "common/screen_centre.h"
#include "storage/data_module.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace zorvex {

namespace {

// Height shared by the combo boxes and line edits of each row.
constexpr int BoxHeight = 20;

// The boxes are editable with NoInsert, so the user can type a value that is not in the list
// without it being added to the list.
QComboBox* comboAt(QWidget* parent, int x, int y, int width, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setGeometry(x, y, width, BoxHeight);
    return box;
}

void headingAt(QWidget* parent, const QString& text, int x, int width)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, 10, width, 18);
}

} // namespace

CompoundQueryWindow::CompoundQueryWindow(CompoundQuery::Scope scope, DataModule& data, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_scope(scope), m_data(data), m_run(data, prompter)
{
    setWindowTitle(Caption);
    setModal(true);
    headingAt(this, QStringLiteral("括号1"), 8, 64);
    headingAt(this, QStringLiteral("字段名称"), 80, 120);
    headingAt(this, QStringLiteral("条件"), 208, 120);
    headingAt(this, QStringLiteral("查询内容"), 332, 180);
    headingAt(this, QStringLiteral("括号2"), 524, 64);
    headingAt(this, QStringLiteral("与前一个条件关系"), 596, 120);
    for (int i = 1; i <= CompoundQuery::RowCount; ++i) {
        // Rows are 28 pixels apart under the headings at y 10: row 1 sits at y 36 and row 2 at y
        // 64.
        const int y = 28 * i + 8;
        RowBoxes row;
        row.open = comboAt(this, 8, y, 64, CompoundQuery::openBracketChoices());
        row.field = comboAt(this, 80, y, 120, {});
        row.condition = comboAt(this, 208, y, 120, CompoundQuery::conditions());
        row.content = new QLineEdit(this);
        row.content->setGeometry(332, y, 180, BoxHeight);
        row.close = comboAt(this, 524, y, 64, CompoundQuery::closeBracketChoices());
        // A bracket typed is that bracket: completing "(" to the first choice "(((((" would
        // put brackets in the statement the user never typed.
        row.open->setCompleter(nullptr);
        row.close->setCompleter(nullptr);
        if (i > 1) {
            // Only rows after the first get a relation box, since row 1 has no condition before
            // it. rows() supplies Both in its place.
            row.relation = comboAt(this, 596, y, 100, {CompoundQuery::Both, CompoundQuery::Either});
            // Not editable, so the relation is always one of the two choices.
            row.relation->setEditable(false);
        }
        m_rows.append(row);
    }
    // With RowCount 5 this is 28 × 6 + 16 = 184. The last row starts at y 148 and ends at 168,
    // leaving 16 pixels of space.
    const int below = 28 * (CompoundQuery::RowCount + 1) + 16;
    auto* countLabel = new QLabel(QStringLiteral("符合条件记录数量"), this);
    countLabel->setGeometry(8, below + 2, 120, BoxHeight);
    m_count = new QLineEdit(QStringLiteral("0"), this);
    m_count->setReadOnly(true);
    m_count->setGeometry(130, below, 120, BoxHeight + 4);
    const QList<QPair<QString, int>> buttons = {{QStringLiteral("查询"), 420}, {QStringLiteral("取消"), 510}, {QStringLiteral("返回"), 600}};
    for (const auto& [caption, x] : buttons) {
        auto* b = new QPushButton(caption, this);
        // With no auto-default button, Enter in a box does not press one of the buttons.
        b->setAutoDefault(false);
        b->setGeometry(x, below, 80, 26);
        if (caption == QStringLiteral("查询"))
            connect(b, &QPushButton::clicked, this, &CompoundQueryWindow::runQuery);
        else if (caption == QStringLiteral("返回"))
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
    }
    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    auto* hint = new QLabel(FillFromFirst);
    // An empty label with no stretch comes first, and the hint takes the rest of the bar.
    m_status->addWidget(new QLabel, 0);
    m_status->addWidget(hint, 1);
    // The height adds 40 pixels for the button row and 24 for the status bar, which fills the last
    // 24 pixels. With below 184 the height is 248 and the bar starts at y 224.
    const int height = below + 40 + 24;
    m_status->setGeometry(0, height - 24, 716, 24);
    setFixedSize(716, height);
    move(centredOnScreen(size()));
}

void CompoundQueryWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Filling after the base showEvent makes every showing start from the page's current fields
    // and blank inputs.
    fillRows();
}

void CompoundQueryWindow::fillRows()
{
    // The field list comes from the dataset of the page that the scope belongs to.
    const QStringList fields = pageDataset(CompoundQuery::pageOf(m_scope), m_data).fieldNames();
    for (int i = 0; i < m_rows.size(); ++i) {
        RowBoxes& row = m_rows[i];
        // Index -1 and empty edit text leave the bracket boxes blank rather than showing their
        // first choice.
        row.open->setCurrentIndex(-1);
        row.open->setEditText({});
        row.field->clear();
        row.field->addItems(fields);
        // Row i starts on the i-th field. With 3 fields, rows 4 and 5 start with no field.
        row.field->setCurrentIndex(i < fields.size() ? i : -1);
        row.condition->setCurrentIndex(0);
        row.content->clear();
        row.close->setCurrentIndex(-1);
        row.close->setEditText({});
        if (row.relation)
            row.relation->setCurrentIndex(0);
    }
    m_count->setText(QStringLiteral("0"));
}

QList<CompoundRow> CompoundQueryWindow::rows() const
{
    QList<CompoundRow> out;
    for (const RowBoxes& row : m_rows) {
        out.append({row.open->currentText(), row.field->currentText(), row.condition->currentText(),
                    row.content->text(), row.close->currentText(),
                    row.relation ? row.relation->currentText() : CompoundQuery::Both});
    }
    return out;
}

void CompoundQueryWindow::runQuery()
{
    const std::optional<int> count = m_run.run(m_scope, rows());
    // An empty result leaves the count box and the signal untouched.
    if (!count)
        return;
    m_count->setText(QString::number(*count));
    // queried is not emitted for the print log and postal scopes.
    if (m_scope != CompoundQuery::Scope::PrintLog && m_scope != CompoundQuery::Scope::Postal)
        Q_EMIT queried();
}

} // namespace zorvex
