#include "pages/ui/data_page.h"

#include "pages/dataset_table_model.h"
#include "storage/data_module.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace zorvex {

namespace {

constexpr int LeftPanelWidth = 163;

Dataset& datasetFor(DataPage::Kind kind, DataModule& data)
{
    switch (kind) {
    case DataPage::Kind::Orders: return data.orders();
    case DataPage::Kind::Senders: return data.senders();
    case DataPage::Kind::PrintLog: return data.printLog();
    case DataPage::Kind::Postal: return data.postal();
    }
    return data.orders();
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::StyledPanel);
    label->setMinimumHeight(24);
    return label;
}

} // namespace

DataPage::DataPage(Kind kind, DataModule& data, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_data(data), m_dataset(datasetFor(kind, data))
{
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(buildLeftPanel());

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    rightLayout->addWidget(buildButtonBar());
    m_grid = new QTableView;
    m_model = new DatasetTableModel(m_dataset, this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(kind == Kind::Postal ? QAbstractItemView::SingleSelection
                                                  : QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    rightLayout->addWidget(m_grid, 1);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({LeftPanelWidth, 1000});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(splitter);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != m_dataset.currentRow())
                    m_dataset.moveToRow(current.row());
            });
    connect(&m_dataset, &Dataset::scrolled, this, [this] {
        const int row = m_dataset.currentRow();
        if (row >= 0 && m_grid->currentIndex().row() != row)
            m_grid->setCurrentIndex(m_model->index(row, qMax(0, m_grid->currentIndex().column())));
        refreshCount();
    });
    connect(&m_dataset, &Dataset::rowsChanged, this, &DataPage::refreshCount);
    connect(&m_data, &DataModule::storedCountChanged, this, [this](Dataset* d) {
        if (d == &m_dataset)
            refreshCount();
    });
    refreshCount();
}

QWidget* DataPage::buildLeftPanel()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    if (m_kind == Kind::Orders) {
        auto* split = new QSplitter(Qt::Vertical);
        auto* top = new QWidget;
        auto* topLayout = new QVBoxLayout(top);
        topLayout->setContentsMargins(0, 0, 0, 0);
        topLayout->addWidget(heading(QStringLiteral("数据库表文件")));
        m_tableList = new QListWidget;
        topLayout->addWidget(m_tableList);
        split->addWidget(top);
        auto* bottom = new QWidget;
        auto* bottomLayout = new QVBoxLayout(bottom);
        bottomLayout->setContentsMargins(0, 0, 0, 0);
        bottomLayout->addWidget(heading(QStringLiteral("数据检索列表")));
        bottomLayout->addStretch(1);
        split->addWidget(bottom);
        layout->addWidget(split);
        connect(m_tableList, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { Q_EMIT tableChosen(item->text()); });
    } else {
        layout->addWidget(heading(m_kind == Kind::PrintLog ? QStringLiteral("查询打印列表")
                                                           : QStringLiteral("数据检索列表")));
        layout->addStretch(1);
    }
    panel->setMinimumWidth(0);
    return panel;
}

QWidget* DataPage::buildButtonBar()
{
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    QStringList captions;
    switch (m_kind) {
    case Kind::Orders:
    case Kind::Senders:
        captions = {"添加", "编辑", "删除", "保存", "取消", "查询", "顺序"};
        break;
    case Kind::PrintLog:
        captions = {"添加", "删除", "保存", "取消", "查询", "设置"};
        break;
    case Kind::Postal:
        captions = {"添加", "删除", "保存", "取消", "查询"};
        break;
    }
    // The page commands arrive with the page editing work; until then they are shown disabled.
    for (const QString& caption : captions) {
        auto* button = new QPushButton(caption);
        button->setObjectName(caption);
        button->setEnabled(false);
        layout->addWidget(button);
    }
    layout->addSpacing(12);
    const bool isCountOfPosition = m_kind == Kind::Orders || m_kind == Kind::Senders;
    layout->addWidget(new QLabel(isCountOfPosition ? QStringLiteral("位置") : QStringLiteral("数量")));
    m_countBox = new QLineEdit;
    m_countBox->setReadOnly(true);
    m_countBox->setFixedWidth(110);
    layout->addWidget(m_countBox);
    layout->addStretch(1);
    return bar;
}

void DataPage::setTables(const QStringList& tables)
{
    if (!m_tableList)
        return;
    m_tableList->clear();
    m_tableList->addItems(tables);
}

void DataPage::selectTable(const QString& table)
{
    if (!m_tableList)
        return;
    const auto items = m_tableList->findItems(table, Qt::MatchExactly);
    if (!items.isEmpty())
        m_tableList->setCurrentItem(items.first());
}

QString DataPage::countText() const
{
    return m_countBox->text();
}

void DataPage::refreshCount()
{
    const QString text = m_data.countText(m_dataset);
    if (text == m_countBox->text())
        return;
    m_countBox->setText(text);
    Q_EMIT countTextChanged(text);
}

} // namespace zorvex
