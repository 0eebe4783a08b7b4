#pragma once

#include "common/app_dir.h"
#include "import/import_mapping.h"

#include <QString>
#include <QStringList>

namespace zorvex {

// The pairing an import from the command line uses: `how` is "auto" (names and synonyms, or
// positions for a file of unknown names), "remembered" (the pairing of the last import of the
// same header; an error when there is none), a file of "列名=字段" lines (GBK or UTF-8), or
// empty: the remembered pairing when there is one, else the automatic one.
struct MappingChoice {
    static inline const QString Auto = QStringLiteral("auto");
    static inline const QString Remembered = QStringLiteral("remembered");

    ImportMapping mapping;
    QString synonymsWarning; // the synonym file could not be used
    bool remembered = false; // the remembered pairing was taken

    // Throws Error when `how` cannot be followed.
    static MappingChoice choose(const AppDir& appDir, const QStringList& orderFields, const QStringList& columns,
                                const QString& how);
};

} // namespace zorvex
