#pragma once

#include "common/app_dir.h"
#include "migrate/migration_report.h"

#include <QString>
#include <functional>

namespace zorvex {

// Moves an existing shop folder (Access databases in data/, set/, danju/, tj/, ts/ and root
// files) into a working folder. The source is only read. The real run builds the new folder
// beside the target, checks it, and only then puts it in the target's place: all or nothing.
// A target that holds the seller's orders or templates is refused; any other target (one
// `zorvex init` or the first start made, with its built-in templates, or one holding senders or
// postal codes) is kept whole beside the new folder under a dated name the report gives.
class ShopMigration {
public:
    ShopMigration(QString sourceRoot, AppDir target);

    // Told what the migration is doing, step by step (a table being read, the files being
    // copied …), on the thread that runs it.
    using Progress = std::function<void(const QString& step)>;
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Reads everything and writes nothing. Throws Error.
    MigrationReport dryRun() const;
    // Migrates; on any failure (Error) the target is as it was.
    MigrationReport run() const;

private:
    struct Database;
    // The shop's three databases, found without regard to letter case, GBK names included.
    QList<Database> findDatabases() const;
    // Refuses a missing source, a target that cannot be written or already holds orders or
    // templates of the seller's.
    QList<Database> checkFolders() const;
    // Reads (targetRoot empty) or builds the whole folder.
    void build(const QList<Database>& databases, const QString& targetRoot, MigrationReport& report) const;
    // Row counts and standard tables of the built folder against what was read.
    void verify(const QString& builtRoot, MigrationReport& report) const;
    // Puts the built folder in the target's place; returns where the old target now is.
    QString place(const QString& builtRoot) const;

    void step(const QString& text) const
    {
        if (m_progress)
            m_progress(text);
    }

    QString m_sourceRoot;
    AppDir m_target;
    Progress m_progress;
};

} // namespace zorvex
