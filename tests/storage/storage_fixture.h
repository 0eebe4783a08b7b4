#pragma once

#include "common/app_dir.h"
#include "storage/databases.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace zorvex::test {

// A freshly seeded working folder in a temporary directory, with its databases open.
class SeededFolder {
public:
    // `orderDatabase`, when given, is copied over the seeded order database before it opens.
    explicit SeededFolder(const QString& orderDatabase = {});
    const AppDir& appDir() const { return m_appDir; }
    Databases& databases() { return *m_databases; }
    // Runs statements on the order database; fails the test on an error.
    void exec(const QStringList& statements);

private:
    QTemporaryDir m_dir;
    AppDir m_appDir;
    std::unique_ptr<Databases> m_databases;
};

} // namespace zorvex::test
