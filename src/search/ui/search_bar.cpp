/*
 * Lets the user run a single-field search on a data page. The field box is filled from the page
 * dataset's field names and refilled when the dataset opens. Enter in the text box calls
 * runSearch, which first settles the page's record and then hands the field list, chosen field and
 * text to PageSearch. After a Found result it reloads the orders layout and shows the stored
 * count.
 */
#include "search/ui/search_bar.h"

#include "pages/ui/data_page.h"
#include "search/ui/search_wait_window.h"
#include "storage/data_module.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace zorvex {

namespace {

QStringList itemsOf(const QComboBox& box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items.append(box.itemText(i));
    return items;
}

} // namespace

SearchBar::SearchBar(DataPage& page, DataModule& data, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_page(page), m_data(data), m_search(data, prompter)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("查：")));
    m_fieldBox = new QComboBox;
    m_fieldBox->setEditable(true);
    m_fieldBox->setInsertPolicy(QComboBox::NoInsert);
    m_fieldBox->setMinimumWidth(100);
    layout->addWidget(m_fieldBox);
    m_textBox = new QLineEdit;
    m_textBox->setMinimumWidth(120);
    layout->addWidget(m_textBox);
    // returnPressed comes only from Enter; other keys just edit the text.
    connect(m_textBox, &QLineEdit::returnPressed, this, &SearchBar::runSearch);
    // Reopening the dataset can change its fields, so the box is refilled then.
    connect(&page.dataset(), &Dataset::opened, this, &SearchBar::refillFields);
    refillFields();
}

void SearchBar::refillFields()
{
    const QStringList names = m_page.dataset().fieldNames();
    // An unchanged list leaves the box alone, along with its current text.
    if (names == itemsOf(*m_fieldBox))
        return;
    const QString shown = m_fieldBox->currentText();
    m_fieldBox->clear();
    m_fieldBox->addItems(names);
    // Index -1 followed by the old text keeps what the user typed, instead of jumping to the first
    // field.
    m_fieldBox->setCurrentIndex(-1);
    m_fieldBox->setEditText(shown);
}

void SearchBar::showRememberedField()
{
    if (const std::optional<QString> field = m_search.rememberedField(m_page.kind()))
        m_fieldBox->setEditText(*field);
}

PageSearch::Outcome SearchBar::runSearch()
{
    const PageKind kind = m_page.kind();
    const QStringList fields = itemsOf(*m_fieldBox);
    const QString field = m_fieldBox->currentText();
    const QString text = m_textBox->text();
    // Asked before the wait window opens, so the question is not hidden behind it.
    if (!m_page.settleRecord())
        return PageSearch::Outcome::Kept;
    // Failed is the result unless the search assigns another.
    auto outcome = PageSearch::Outcome::Failed;
    if (kind == PageKind::Orders)
        SearchWaitWindow::run(this, [&] { outcome = m_search.search(kind, fields, field, text); });
    else
        outcome = m_search.search(kind, fields, field, text);
    // A result other than Found returns before any layout reload or count update.
    if (outcome != PageSearch::Outcome::Found)
        return outcome;
    if (kind == PageKind::Orders)
        m_page.reloadLayout();
    m_page.showStoredCount();
    return outcome;
}

} // namespace zorvex
