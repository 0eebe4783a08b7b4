#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

namespace zorvex {

// The printer for a job in the window: with the form's paper (automatic set-up) the named
// printer set to it; otherwise, or when there is no printer to set up, the user chooses in the
// printer dialog. Null when the user cancels. Throws Error when the paper cannot be set.
std::unique_ptr<QPrinter> choosePrinter(QWidget* parent, const QString& printerName, const QPageLayout* formPaper);

} // namespace zorvex
