#pragma once

#include "search/page_search.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace zorvex {

class DataModule;
class Prompter;

// "单项内容查询": the orders' single-field search in a dialog that stays open for further
// searches. It shows the number found in "符合条件数量" and reports every search that found
// records, so the window can bind the current record to the template again.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("单项内容查询");

    SearchDialog(DataModule& data, Prompter& prompter, QWidget* parent = nullptr);

    QComboBox* fieldBox() const { return m_fieldBox; }
    QLineEdit* textBox() const { return m_textBox; }
    QLineEdit* countBox() const { return m_countBox; }

    PageSearch::Outcome runSearch();

Q_SIGNALS:
    void searched();

protected:
    void showEvent(QShowEvent* event) override;

private:
    DataModule& m_data;
    PageSearch m_search;
    QComboBox* m_fieldBox = nullptr;
    QLineEdit* m_textBox = nullptr;
    QLineEdit* m_countBox = nullptr;
};

} // namespace zorvex
