/*
 * Menu command that asks for a CSV file and checks that the order table is open. It then shows the
 * import window modally over the chosen file's folder.
 */
#include "import/ui/import_controller.h"

#include "common/prompter.h"
#include "import/ui/import_window.h"
#include "storage/data_module.h"

#include <QFileInfo>
#include <QWidget>

namespace zorvex {

ImportController::ImportController(DataModule& data, Prompter& prompter, QWidget* window)
    : QObject(window), m_data(data), m_prompter(prompter), m_window(window)
{
}

void ImportController::run()
{
    const std::optional<QString> file = m_prompter.openFileName(FileDialogTitle, m_lastFolder, FileFilter);
    if (!file)
        return;
    if (!m_data.orders().isOpen()) {
        m_prompter.message(QStringLiteral("请先打开订单表！"));
        return;
    }
    // Kept so that the next file dialog opens in the folder chosen last.
    m_lastFolder = QFileInfo(*file).absolutePath();
    // The window offers every table of the folder, not only the file chosen.
    ImportWindow window(m_data, CsvFolder(m_lastFolder), m_prompter, m_window);
    window.exec();
}

} // namespace zorvex
