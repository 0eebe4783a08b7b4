/*
 * Implements the migrate command: it parses --from and --dry-run, runs a ShopMigration against the
 * given working folder, and prints its report. Any Error from the migration becomes a failed exit
 * through the base class's failed().
 */
#include "migrate/migrate_command.h"

#include "common/error.h"
#include "migrate/shop_migration.h"

namespace zorvex {

QString MigrateCommand::usage() const
{
    return QStringLiteral("usage: zorvex migrate --from DIR [--dry-run] [--appdir DIR]\n"
                          "Copies a shop folder's Access databases (data/*.mdb, read with mdbtools), set/, danju/,\n"
                          "tj/, ts/ and root files into the working folder, all or nothing. DIR is only read.\n"
                          "A working folder holding orders or templates of its own is refused; any other existing\n"
                          "working folder is kept beside the new one as FOLDER.backup-DATE-TIME, named in the report.\n"
                          "--dry-run writes nothing and prints what would be copied.\n");
}

int MigrateCommand::execute(const AppDir& appDir, const QStringList& args, QTextStream& out, QTextStream& err)
{
    // --from is declared as taking a value; --dry-run is a bare flag with no value.
    const CommandOptions::Parsed parsed =
        CommandOptions().option(QStringLiteral("--from"), true).flag(QStringLiteral("--dry-run")).parse(args);
    const QString from = parsed.value(QStringLiteral("--from"));
    const bool dryRun = parsed.isSet(QStringLiteral("--dry-run"));
    // An absent or empty --from is a usage error thrown before any folder is touched, outside the
    // try block below, so it is not turned into a failure here.
    if (from.isEmpty())
        throw UsageError::missingValue(QStringLiteral("--from"));
    try {
        const ShopMigration migration(from, appDir);
        // Both runs return the same report form; the dry run reads everything and writes nothing.
        const MigrationReport report = dryRun ? migration.dryRun() : migration.run();
        out << report.text();
    } catch (const Error& e) {
        // The value failed() returns becomes the exit code instead of the exception propagating.
        return failed(err, e.message());
    }
    return 0;
}

} // namespace zorvex
