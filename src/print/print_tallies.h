#pragma once

#include "common/app_dir.h"

#include <QDate>
#include <QString>

namespace zorvex {

// The running counts of printed forms: tj/yyyy-mm-dd.txt for the day and tj/heji.txt for all
// time, one decimal line each. Counts are added to the files when each job ends, so what a job
// printed is never lost to a closed dialog; the dialog's boxes only show the files.
class PrintTallies {
public:
    explicit PrintTallies(AppDir appDir) : m_appDir(std::move(appDir)) {}

    QString dailyPath(const QDate& day) const;
    QString totalPath() const;

    // A missing, empty or unreadable file, or one whose first line is not a count, counts 0.
    static qint64 readCount(const QString& path);
    qint64 daily(const QDate& day) const { return readCount(dailyPath(day)); }
    qint64 total() const { return readCount(totalPath()); }

    // Adds `forms` to the day's file and to the total, each rewritten whole and atomically.
    // Creates tj/ when missing. Throws Error when a file cannot be written.
    void add(int forms, const QDate& day) const;

    // zdse.cfg whose first line is exactly "1" switches automatic printer set-up on.
    static bool autoSetPrinterForced(const AppDir& appDir);

private:
    AppDir m_appDir;
};

} // namespace zorvex
