#pragma once

#include "common/app_dir.h"

#include <QString>
#include <QStringList>

namespace zorvex {

// Creates and seeds the working folder: the folders set/ danju/ ts/ tj/ data/, the three
// databases with their standard tables, one order table made from the default set/newtable.txt,
// and ts/start.txt = "0". Only what is missing is created; existing files are never touched,
// so seeding twice changes no byte.
class WorkingFolder {
public:
    static inline const QString DefaultOrderTable = QStringLiteral("淘宝订单");

    explicit WorkingFolder(AppDir appDir) : m_appDir(std::move(appDir)) {}

    // Whether the folder is to be seeded: missing, or there but empty.
    bool isMissingOrEmpty() const;

    // Returns the relative paths it created. Throws Error naming what could not be written.
    QStringList seed();

    // The column list a new order table is made from, one line each, as in set/newtable.txt.
    static QStringList defaultNewTableLines();
    // The statements that make the standard table `table` (用户基本资料, 邮政编码, 序号 with
    // 编号1 = 0, 打印记录) as a new folder has it; empty for any other name.
    static QStringList standardTableStatements(const QString& table);

private:
    void ensureFolder(const QString& relative, QStringList& created);
    void ensureDatabase(const QString& relative, const QStringList& statements, QStringList& created);

    AppDir m_appDir;
};

} // namespace zorvex
