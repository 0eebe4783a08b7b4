#pragma once

#include <QTableView>

namespace zorvex {

// A page's grid. Ctrl+Delete asks the page to delete the current record (with the page's
// confirmation) instead of acting on its own.
class RecordGrid : public QTableView {
    Q_OBJECT
public:
    explicit RecordGrid(QWidget* parent = nullptr);

    // Commits and closes the editor open on the current cell, if any, as leaving it would.
    void commitOpenEditor();

Q_SIGNALS:
    void deleteCurrentRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zorvex
