#pragma once

#include "common/app_dir.h"
#include "migrate/migration_report.h"

#include <QString>

namespace zorvex {

// Moves an existing shop folder (Access databases in data/, set/, danju/, tj/, ts/ and root
// files) into a working folder. The source is only read. The real run builds the new folder
// beside the target, checks it, and only then puts it in the target's place: all or nothing.
class ShopMigration {
public:
    ShopMigration(QString sourceRoot, AppDir target);

    // Reads everything and writes nothing. Throws Error.
    MigrationReport dryRun() const;
    // Migrates; on any failure (Error) the target is as it was.
    MigrationReport run() const;

private:
    // Refuses a missing source, a target that cannot be written or already holds orders or templates.
    void checkFolders() const;
    // Reads (targetRoot empty) or builds the whole folder.
    void build(const QString& targetRoot, MigrationReport& report) const;
    // Row counts and standard tables of the built folder against what was read.
    void verify(const QString& builtRoot, MigrationReport& report) const;
    // Puts the built folder in the target's place in one step.
    void place(const QString& builtRoot) const;

    QString m_sourceRoot;
    AppDir m_target;
};

} // namespace zorvex
