/*
 * Builds and drives the modal import dialog. The order table's items sit on the left, one editable
 * number box per CSV column beside them, and the folder's table list, record count and preview on
 * the right. loadTable reads a table, makes the automatic pairing and any remembered one, and
 * rebuilds the boxes. Edits in a box go straight into m_mapping, and box colours and the red notes
 * follow the mapping's pairing kinds. startImport checks the mapping, posts the orders page's
 * pending edit and hands the table and mapping to an ImportWorker, whose signals move the progress
 * bar and finally reopen the orders. While m_importing is set, the inputs are disabled and closing
 * is refused.
 */
#include "import/ui/import_window.h"

#include "common/error.h"
#include "common/prompter.h"
#include "common/screen_centre.h"
#include "import/csv_table_model.h"
#include "import/import_worker.h"
#include "import/order_import.h"
#include "import/remembered_mappings.h"
#include "storage/data_module.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zorvex {

namespace {

// Widths of the two left groups; their scrolled content is made 30 pixels narrower.
constexpr int ItemsWidth = 210;
constexpr int RowsWidth = 250;
const QString BoxStyle = QStringLiteral("QLineEdit { padding: 0px; font-size: 11px; }");
// The colours match the notes in showNotes: yellow for position guesses, blue for synonyms, green
// for remembered boxes.
const QString GuessedBoxStyle = QStringLiteral("QLineEdit { padding: 0px; font-size: 11px; background: #ffe38a; }");
const QString SynonymBoxStyle = QStringLiteral("QLineEdit { padding: 0px; font-size: 11px; background: #bfe0ff; }");
const QString RememberedBoxStyle = QStringLiteral("QLineEdit { padding: 0px; font-size: 11px; background: #c8ecc0; }");

// Labels are 16 pixels high at absolute positions; callers space rows 16 or 18 pixels apart.
QLabel* placeLabel(QWidget* parent, const QString& text, int x, int y, int width)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, y, width, 16);
    return label;
}

// A scrolling group whose content places its children at fixed positions.
QWidget* scrollingContent(QGroupBox* group)
{
    // The content is not resizable, so callers size it themselves and the area scrolls once it
    // outgrows the group. The layout made here is the QVBoxLayout the constructor later inserts
    // the tick box into.
    auto* scroll = new QScrollArea(group);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    scroll->setWidget(content);
    scroll->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(scroll);
    return content;
}

} // namespace

ImportWindow::ImportWindow(DataModule& data, CsvFolder folder, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_data(data), m_folder(std::move(folder)), m_prompter(prompter),
      m_synonyms(ColumnSynonyms::load(data.appDir()))
{
    setWindowTitle(Caption);
    resize(1000, 660);

    auto* itemsGroup = new QGroupBox(QStringLiteral("数据库标准项目"), this);
    itemsGroup->setFixedWidth(ItemsWidth);
    buildItems(itemsGroup);
    auto* rowsGroup = new QGroupBox(QStringLiteral("导入数据项目"), this);
    rowsGroup->setFixedWidth(RowsWidth);
    m_rowsContent = scrollingContent(rowsGroup);
    m_rememberedBox = new QCheckBox(RememberedMappings::OfferText, rowsGroup);
    m_rememberedBox->setToolTip(QStringLiteral("去掉勾选，改用自动对应"));
    m_rememberedBox->hide();
    // The cast holds because scrollingContent gave rowsGroup a QVBoxLayout. Index 0 puts the tick
    // box above the scrolled rows.
    static_cast<QVBoxLayout*>(rowsGroup->layout())->insertWidget(0, m_rememberedBox);
    connect(m_rememberedBox, &QCheckBox::toggled, this, &ImportWindow::useRemembered);

    auto* body = new QHBoxLayout;
    body->addWidget(itemsGroup);
    body->addWidget(rowsGroup);
    body->addWidget(buildRightSide(), 1);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    m_statusFolder = new QLabel(QDir::toNativeSeparators(m_folder.path()), m_statusBar);
    m_statusCounter = new QLabel(m_statusBar);
    m_statusBar->addWidget(m_statusFolder, 1);
    m_statusBar->addWidget(m_statusCounter, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    layout->addLayout(body, 1);
    layout->addWidget(m_statusBar);

    m_tableList->addItems(m_folder.tables());
    // The window starts empty; the first table loads only after it is shown.
    clearTable();

    move(centredOnScreen(size()));
}

ImportWindow::~ImportWindow()
{
    // The worker goes first, since it works on m_table.
    m_worker.reset();
    // The preview outlives this body (QDialog's destructor hides and deletes it) while the table
    // goes with the members: it must stop reading the table first.
    m_model->setTable(nullptr, 0);
}

void ImportWindow::buildItems(QGroupBox* group)
{
    QWidget* content = scrollingContent(group);
    // With no open order table, the list is empty and only the headings show.
    const QStringList items = m_data.orders().isOpen() ? m_data.orders().fieldNames() : QStringList();
    const QStringList shown = ImportMapping::standardItems(items).mid(0, ImportMapping::MaxItems);
    placeLabel(content, QStringLiteral("序号"), 16, 4, 30);
    placeLabel(content, QStringLiteral("项目名称"), 48, 4, 140);
    for (int n = 1; n <= shown.size(); ++n) {
        placeLabel(content, QString::number(n), 16, 16 * n + 10, 30);
        placeLabel(content, shown[n - 1], 48, 16 * n + 10, 140);
    }
    // Example: 12 items place rows at y = 26 up to 202, and the content height is 16 × 13 + 14 =
    // 222.
    content->resize(ItemsWidth - 30, 16 * (int(shown.size()) + 1) + 14);
}

QWidget* ImportWindow::buildRightSide()
{
    auto* side = new QWidget(this);
    m_tableList = new QListWidget(side);
    m_tableList->setMaximumHeight(110);
    // Only a click loads a table; moving the selection with the keyboard does not emit
    // itemClicked.
    connect(m_tableList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { loadTable(item->text()); });

    m_countBox = new QLineEdit(side);
    m_countBox->setReadOnly(true);
    m_countBox->setMaximumWidth(120);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("记录数"), side));
    countRow->addWidget(m_countBox);
    countRow->addStretch(1);

    m_previewCaption = new QLabel(QStringLiteral("即将导入的数据文件"), side);
    // The model is parented to the window rather than the side widget, and the destructor detaches
    // it from the table.
    m_model = new CsvTableModel(this);
    m_preview = new QTableView(side);
    m_preview->setModel(m_model);
    m_preview->verticalHeader()->setDefaultSectionSize(20);
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* hint = new QLabel(HintText, side);
    hint->setStyleSheet(QStringLiteral("color: red;"));
    hint->setWordWrap(true);
    m_notes = new QLabel(side);
    m_notes->setStyleSheet(QStringLiteral("color: red;"));
    m_notes->setWordWrap(true);

    m_progress = new QProgressBar(side);
    m_importButton = new QPushButton(QStringLiteral("导入数据"), side);
    m_cancelButton = new QPushButton(QStringLiteral("取消导入"), side);
    m_backButton = new QPushButton(QStringLiteral("返回"), side);
    m_cancelButton->setEnabled(false);
    // Neither button becomes the dialog's default, so Enter typed in a pairing box is not taken as
    // a click on them.
    m_importButton->setAutoDefault(false);
    m_backButton->setAutoDefault(false);
    connect(m_importButton, &QPushButton::clicked, this, &ImportWindow::startImport);
    connect(m_cancelButton, &QPushButton::clicked, this, &ImportWindow::requestCancel);
    connect(m_backButton, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_importButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_backButton);

    auto* layout = new QVBoxLayout(side);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("选择数据表"), side));
    layout->addWidget(m_tableList);
    layout->addLayout(countRow);
    layout->addWidget(m_previewCaption);
    layout->addWidget(m_preview, 1);
    layout->addWidget(hint);
    layout->addWidget(m_notes);
    layout->addLayout(buttons);
    return side;
}

void ImportWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once per opening, after the window is painted; message boxes over it do not hide it, so
    // they never come back here and never wipe numbers typed by hand.
    if (!m_shownOnce) {
        m_shownOnce = true;
        QTimer::singleShot(0, this, &ImportWindow::loadFirstTable);
    }
}

void ImportWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A spontaneous hide, such as minimising, keeps the flag set, so restoring the window does not
    // reload the first table.
    if (!event->spontaneous())
        m_shownOnce = false;
}

void ImportWindow::loadFirstTable()
{
    // An empty folder leaves the window blank.
    if (m_tableList->count() == 0)
        return;
    m_tableList->setCurrentRow(0);
    loadTable(m_tableList->item(0)->text());
}

void ImportWindow::loadTable(const QString& table)
{
    // Clicks are ignored during an import, when the table list is also disabled.
    if (table.isEmpty() || m_importing)
        return;
    // Cleared first, so a table that fails to load leaves no stale rows, count or preview behind.
    clearTable();
    if (!showingError(m_prompter, [&] { m_table = std::make_unique<CsvTable>(m_folder.load(table)); }))
        return;
    // The synonyms warning is shown once per window, after the first table that loads.
    if (!m_synonyms.warning.isEmpty()) {
        m_prompter.message(m_synonyms.warning);
        m_synonyms.warning.clear();
    }
    m_automatic = ImportMapping(m_data.orders().fieldNames(), m_table->columns, m_synonyms.synonyms);
    m_remembered = RememberedMappings(m_data.appDir()).offer(m_automatic);
    m_mapping = m_remembered.value_or(m_automatic);
    {
        // Blocked so that setting the tick does not run useRemembered and build the rows a second
        // time.
        const QSignalBlocker quiet(m_rememberedBox);
        m_rememberedBox->setChecked(m_remembered.has_value());
    }
    m_rememberedBox->setVisible(m_remembered.has_value());
    // The preview shows at most MaxColumns columns; showNotes names the columns beyond that limit.
    m_model->setTable(m_table.get(), ImportMapping::MaxColumns);
    m_preview->setEnabled(true);
    m_previewCaption->setEnabled(true);
    m_countBox->setText(QString::number(m_table->rowCount()));
    buildRows();
    showNotes();
}

void ImportWindow::clearTable()
{
    // The model lets go of the table before the table is freed.
    m_model->setTable(nullptr, 0);
    m_table.reset();
    m_mapping = ImportMapping();
    m_remembered.reset();
    m_rememberedBox->hide();
    m_preview->setEnabled(false);
    m_previewCaption->setEnabled(false);
    m_countBox->clear();
    buildRows();
    showNotes();
}

void ImportWindow::buildRows()
{
    // Every direct child, labels included, is deleted and rebuilt, so m_boxes stays index-aligned
    // with m_mapping's rows.
    qDeleteAll(m_rowsContent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_boxes.clear();
    placeLabel(m_rowsContent, QStringLiteral("对应号"), 12, 4, 50)->show();
    placeLabel(m_rowsContent, QStringLiteral("项目名称"), 64, 4, 160)->show();
    for (int row = 0; row < m_mapping.rowCount(); ++row) {
        // Rows are 18 pixels apart: row 0 sits at 26 and row 2 at 62, and the content height is 18
        // × rows + 30.
        const int y = 18 * row + 26;
        auto* box = new QLineEdit(m_rowsContent);
        // Two typed characters; a pairing with item 100 or later still shows whole.
        box->setMaxLength(qMax(2, int(m_mapping.box(row).size())));
        box->setText(m_mapping.box(row));
        box->setGeometry(20, y, 18, 16);
        // textEdited does not fire for the setText above, only for typing. Each keystroke updates
        // the mapping and the box's colour at once.
        connect(box, &QLineEdit::textEdited, this, [this, row](const QString& text) {
            m_mapping.setBox(row, text);
            markBox(row);
        });
        m_boxes.append(box);
        markBox(row);
        box->show();
        placeLabel(m_rowsContent, m_mapping.columnName(row), 64, y, 160)->show();
    }
    m_rowsContent->resize(RowsWidth - 30, 18 * m_mapping.rowCount() + 30);
}

void ImportWindow::markBox(int row)
{
    QLineEdit* box = m_boxes.at(row);
    switch (m_mapping.pairing(row)) {
    case ImportMapping::Pairing::Position:
        box->setStyleSheet(GuessedBoxStyle);
        box->setToolTip(QStringLiteral("列名没有对上，按位置猜测的对应号，请核对"));
        break;
    case ImportMapping::Pairing::Synonym:
        box->setStyleSheet(SynonymBoxStyle);
        box->setToolTip(QStringLiteral("按淘宝的列名对应到“%1”").arg(m_mapping.fieldOf(row)));
        break;
    case ImportMapping::Pairing::Remembered:
        box->setStyleSheet(RememberedBoxStyle);
        box->setToolTip(QStringLiteral("上次导入时的对应号"));
        break;
    // Every other pairing kind gets the plain style and no tooltip, clearing any earlier colour.
    default:
        box->setStyleSheet(BoxStyle);
        box->setToolTip(QString());
    }
}

void ImportWindow::useRemembered(bool use)
{
    if (!m_remembered || m_importing)
        return;
    // Toggling drops any hand edits, because the boxes are rebuilt from the stored remembered or
    // automatic mapping.
    m_mapping = use ? *m_remembered : m_automatic;
    buildRows();
    showNotes();
}

void ImportWindow::showNotes()
{
    QStringList notes;
    const auto any = [this](ImportMapping::Pairing kind) {
        for (int row = 0; row < m_mapping.rowCount(); ++row) {
            if (m_mapping.pairing(row) == kind)
                return true;
        }
        return false;
    };
    if (any(ImportMapping::Pairing::Position))
        notes.append(QStringLiteral("黄色的对应号是按位置猜测的，请核对。"));
    if (any(ImportMapping::Pairing::Synonym))
        notes.append(QStringLiteral("蓝色的对应号是按淘宝的列名对应的。"));
    if (any(ImportMapping::Pairing::Remembered))
        notes.append(QStringLiteral("绿色的对应号是上次导入时填写的。"));
    if (!m_mapping.leftOutColumns().isEmpty())
        notes.append(QStringLiteral("第%1列以后的列不能导入：%2")
                         .arg(ImportMapping::MaxColumns + 1)
                         .arg(m_mapping.leftOutColumns().join(QStringLiteral("、"))));
    if (!m_mapping.leftOutItems().isEmpty())
        notes.append(QStringLiteral("超过%1个项目，这些字段不能导入：%2")
                         .arg(ImportMapping::MaxItems)
                         .arg(m_mapping.leftOutItems().join(QStringLiteral("、"))));
    if (m_table && !m_table->linesWithExtraCells.isEmpty()) {
        QStringList lines;
        for (int line : m_table->linesWithExtraCells)
            lines.append(QString::number(line));
        notes.append(QStringLiteral("这些行多出的单元格不会导入：第%1行").arg(lines.join(QStringLiteral("、"))));
    }
    if (m_table && !m_table->shortRows.isEmpty()) {
        QStringList lines;
        // At most ten line numbers are listed; 12 short rows give ten numbers followed by "…".
        for (auto it = m_table->shortRows.cbegin(); it != m_table->shortRows.cend() && lines.size() < 10; ++it)
            lines.append(QString::number(m_table->rowLines.value(it.key())));
        if (m_table->shortRows.size() > lines.size())
            lines.append(QStringLiteral("…"));
        notes.append(QStringLiteral("这些行的单元格比列名少（文件可能没有下载完整），导入会被拒绝：第%1行").arg(lines.join(QStringLiteral("、"))));
    }
    m_notes->setText(notes.join(u'\n'));
    // The label takes no space when there is nothing to say.
    m_notes->setVisible(!notes.isEmpty());
}

QString ImportWindow::counterText() const
{
    return m_statusCounter->text();
}

QString ImportWindow::notesText() const
{
    return m_notes->text();
}

void ImportWindow::startImport()
{
    if (m_importing)
        return;
    if (!m_table) {
        m_prompter.message(NoTableMessage);
        return;
    }
    // A refused mapping is explained, and nothing is posted or started.
    if (const std::optional<QString> refusal = m_mapping.refusal()) {
        m_prompter.message(*refusal);
        return;
    }
    // A record being edited on the orders page is saved on its own, before the import.
    if (!showingError(m_prompter, [this] { m_data.orders().post(); }))
        return;
    // The maximum is at least 1, so an empty table shows a normal bar rather than Qt's busy
    // indicator for the range 0 to 0.
    m_progress->setRange(0, qMax(1, m_table->rowCount()));
    m_progress->setValue(0);
    m_statusCounter->setText(OrderImport::CounterText.arg(0));
    // Importing is switched on before the worker exists, so the table list and boxes are already
    // disabled when it starts.
    setImporting(true);
    m_worker = std::make_unique<ImportWorker>(m_data, *m_table, m_mapping);
    connect(m_worker.get(), &ImportWorker::progressed, this, &ImportWindow::showProgress);
    connect(m_worker.get(), &ImportWorker::finished, this, &ImportWindow::importFinished);
    m_worker->start();
}

void ImportWindow::requestCancel()
{
    // This only asks the worker to stop; the window stays in importing mode until importFinished
    // runs.
    if (m_worker)
        m_worker->cancel();
}

void ImportWindow::showProgress(int done, int total)
{
    m_statusCounter->setText(OrderImport::CounterText.arg(done));
    // The worker's total replaces the row count set at the start, again at least 1.
    m_progress->setMaximum(qMax(1, total));
    m_progress->setValue(done);
}

void ImportWindow::importFinished(const QString& message)
{
    // The worker is freed before the orders reopen. A reopen error is shown, but the window still
    // leaves importing mode and then shows the worker's message.
    m_worker.reset();
    // The rows went in through the worker's own connection; the orders page reads them afresh.
    showingError(m_prompter, [this] { m_data.reopenOrders(); });
    setImporting(false);
    m_prompter.message(message);
}

void ImportWindow::setImporting(bool importing)
{
    m_importing = importing;
    m_cancelButton->setEnabled(importing);
    // The tick box is not in this list; useRemembered checks m_importing instead.
    for (QWidget* w : {static_cast<QWidget*>(m_importButton), static_cast<QWidget*>(m_backButton),
                       static_cast<QWidget*>(m_tableList), m_rowsContent})
        w->setEnabled(!importing);
}

void ImportWindow::reject()
{
    // Escape and any other reject are ignored while importing.
    if (!m_importing)
        QDialog::reject();
}

void ImportWindow::closeEvent(QCloseEvent* event)
{
    // The title-bar close is refused while importing.
    if (m_importing)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

} // namespace zorvex
