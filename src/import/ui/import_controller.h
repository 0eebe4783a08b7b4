#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace zorvex {

class DataModule;
class Prompter;

// The menu command "导入淘宝订单数据": asks for a CSV file and opens the import window over
// the file's folder, modally, for the order table open on the orders page.
class ImportController : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImportController)
public:
    static inline const QString FileDialogTitle = QStringLiteral("请选择一个淘宝数据文件");
    static inline const QString FileFilter = QStringLiteral("淘宝数据文件(*.csv)");

    // `window` parents this controller and the import window.
    ImportController(DataModule& data, Prompter& prompter, QWidget* window);

    void run();

private:
    DataModule& m_data;
    Prompter& m_prompter;
    QWidget* m_window;
    QString m_lastFolder;
};

} // namespace zorvex
