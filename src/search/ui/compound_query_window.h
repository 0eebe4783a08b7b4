#pragma once

#include "search/compound_query_run.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QStatusBar;

namespace zorvex {

// "综合查询窗口": five condition rows over the active page's fields, run with "查询" while the
// window stays open. Every time it is shown the rows start afresh from the page's fields.
class CompoundQueryWindow : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("综合查询窗口");
    static inline const QString FillFromFirst = QStringLiteral("查询内容必须从第一个开始填写！");

    struct RowBoxes {
        QComboBox* open = nullptr;
        QComboBox* field = nullptr;
        QComboBox* condition = nullptr;
        QLineEdit* content = nullptr;
        QComboBox* close = nullptr;
        QComboBox* relation = nullptr; // null on row 1
    };

    CompoundQueryWindow(CompoundQuery::Scope scope, DataModule& data, Prompter& prompter, QWidget* parent = nullptr);

    const RowBoxes& row(int index) const { return m_rows.at(index); }
    QLineEdit* countBox() const { return m_count; }
    QStatusBar* statusBar() const { return m_status; }
    QList<CompoundRow> rows() const;
    // Fills the rows from the page's fields, as on every opening.
    void fillRows();
    // "查询".
    void runQuery();

Q_SIGNALS:
    // A query ran on a page whose current record is bound to the template.
    void queried();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CompoundQuery::Scope m_scope;
    DataModule& m_data;
    CompoundQueryRun m_run;
    QList<RowBoxes> m_rows;
    QLineEdit* m_count = nullptr;
    QStatusBar* m_status = nullptr;
};

} // namespace zorvex
