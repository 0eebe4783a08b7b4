#pragma once

#include <QString>

namespace zorvex {

class DataModule;
class Dialect;

// Order-table files: creating a table from set/newtable.txt and dropping one, on the connection
// the orders dataset uses (the server in server mode), with the order tables re-listed after
// each change. Names are checked first and quoted wherever they go into a statement. Failures
// throw Error with the message the user sees and change nothing.
class TableFiles {
public:
    static inline const QString EmptyName = QStringLiteral("请先输入要建立的表文件名称！");
    static inline const QString NameExists = QStringLiteral("要新建的表文件已经存在！");
    static inline const QString NoSelection = QStringLiteral("请先选择一个表文件！");
    static inline const QString DropCaption = QStringLiteral("提示窗口");
    static inline const QString DropWarning = QStringLiteral("删除表文件将导致 表中的数据全部丢失？");
    static inline const QString DropContinue = QStringLiteral("继续");
    static inline const QString DropCancel = QStringLiteral("取消");
    static inline const QString OpenTable = QStringLiteral("不能删除正在打开状态的表文件！");
    static inline const QString ColumnFile = QStringLiteral("set/newtable.txt");
    // The longest name, in characters, that every engine keeps.
    static constexpr int MaxNameLength = 64;

    explicit TableFiles(DataModule& data) : m_data(data) {}

    // Why `name` cannot name a new table on an engine with `dialect`; empty when it can.
    static QString nameProblem(const QString& name, const Dialect& dialect);

    // The statement that creates `name`: "create Table " and the quoted name, then the lines of
    // set/newtable.txt in order, each declared type as the engine stores it.
    QString createStatement(const QString& name) const;
    // Checks the name (also against the listed tables, letter case ignored), creates the table
    // in one transaction and re-lists the order tables. The open table stays open.
    void create(const QString& name);
    // Drops the listed table `name` (exact spelling) unless it is the open one, and re-lists.
    void drop(const QString& name);

private:
    DataModule& m_data;
};

} // namespace zorvex
