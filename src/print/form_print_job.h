#pragma once

#include "print/page_setup.h"
#include "common/length.h"

#include <QPainter>
#include <QPrinter>
#include <memory>

namespace zorvex {

// One print job of one or more form pages on a prepared QPrinter (CUPS or PDF). The caller
// prepares the printer (preparePrinter, or the printer dialog), then begins, draws each page
// through painter(), and ends the job; a job that is destroyed unended is ended, so forms
// already drawn still print. Throws Error when the job cannot start, and from end() when the
// printing system did not take the job (a queue that refuses jobs or was deleted): such a job
// printed nothing.
class FormPrintJob {
public:
    explicit FormPrintJob(std::unique_ptr<QPrinter> printer);
    ~FormPrintJob();
    FormPrintJob(const FormPrintJob&) = delete;
    FormPrintJob& operator=(const FormPrintJob&) = delete;

    // A printer with high resolution, pointed at `target` with the form's paper.
    static std::unique_ptr<QPrinter> makePrinter(const PrintTarget& target, const QPageLayout* paper);

    QPrinter& printer() { return *m_printer; }
    void begin();
    // Starts the next page (not before the first one).
    void newPage();
    QPainter& painter() { return m_painter; }
    DeviceScale scale() const { return m_scale; }
    // Throws Error naming the printer when CUPS did not take the job.
    void end();
    // Drops the job: nothing of it prints.
    void abort();
    bool isActive() const { return m_painter.isActive(); }
    int pages() const { return m_pages; }

private:
    bool goesToCups() const;

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    DeviceScale m_scale;
    int m_pages = 0;
    int m_jobBefore = 0; // the user's newest CUPS job on the printer before this one
};

} // namespace zorvex
