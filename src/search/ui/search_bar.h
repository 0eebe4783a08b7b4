#pragma once

#include "search/page_search.h"

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace zorvex {

class DataModule;
class DataPage;
class Prompter;

// A data page's search bar: "查：", the field box listing the page's fields, and the text box in
// which Enter runs the search. The orders page runs it inside the search wait window and lays
// out its grid afterwards.
class SearchBar : public QWidget {
    Q_OBJECT
public:
    SearchBar(DataPage& page, DataModule& data, Prompter& prompter, QWidget* parent = nullptr);

    QComboBox* fieldBox() const { return m_fieldBox; }
    QLineEdit* textBox() const { return m_textBox; }

    // Runs the search with the boxes' texts; what it came to.
    PageSearch::Outcome runSearch();
    // Start-up: the field box shows the page's remembered field, when there is one.
    void showRememberedField();
    // Fills the field box with the dataset's field names, keeping the text shown.
    void refillFields();

private:
    DataPage& m_page;
    DataModule& m_data;
    PageSearch m_search;
    QComboBox* m_fieldBox = nullptr;
    QLineEdit* m_textBox = nullptr;
};

} // namespace zorvex
