#pragma once

#include "pages/field_order_list.h"
#include "pages/page_kind.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace zorvex {

class AppDir;
class Prompter;

// "定义显示的编辑字段数量和顺序": the user picks which fields the page's entry panel shows and
// in which order. 保存 writes the page's edit-field list file and the dialog stays open;
// 返回 or Esc closes it without writing.
class FieldOrderDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString Caption = QStringLiteral("定义显示的编辑字段数量和顺序");
    static inline const QString SearchListFile = QStringLiteral("set/SearchFieldList.dat");

    FieldOrderDialog(PageKind kind, const QStringList& tableFields, const AppDir& appDir, Prompter& prompter,
                     QWidget* parent = nullptr);

    QListWidget* allList() const { return m_allList; }
    QListWidget* chosenList() const { return m_chosenList; }
    QPushButton* button(const QString& caption) const;
    const FieldOrderList& lists() const { return m_lists; }

    void add();
    void chooseAll();
    void moveUp();
    void moveDown();
    void remove();
    void clearChosen();
    void save();

private:
    void showChosen(int selected);
    void apply(const FieldOrderList::Outcome& outcome);

    QString m_path;
    Prompter& m_prompter;
    FieldOrderList m_lists;
    QListWidget* m_allList = nullptr;
    QListWidget* m_chosenList = nullptr;
};

} // namespace zorvex
