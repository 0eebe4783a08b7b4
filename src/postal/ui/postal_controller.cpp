/*
 * Wires the postal menu actions and the postal page's context menu to OrderPostalFill and
 * PostalImport. Each command over all orders goes through runOverOrders. That shows a modal
 * progress window, mirrors counts to the status bar, reports a cancel or an Error through the
 * prompter, and always requests a rebind. Import asks before replacing existing rows. The
 * zero-fill check mark is set from the template when one opens and written back only on a user
 * click.
 */
#include "postal/ui/postal_controller.h"

#include "common/error.h"
#include "common/prompter.h"
#include "postal/postal_import.h"
#include "postal/ui/address_lookup_dialog.h"
#include "storage/data_module.h"
#include "storage/shop_access.h"
#include "template/template_session.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

namespace zorvex {

namespace {

// A modal progress window with a cancel button; update() returns false once it was cancelled.
class ProgressWindow {
public:
    // A 0–0 range shows a busy indicator until the first update sets the maximum. The 300 ms
    // minimum duration keeps short runs from flashing a window.
    ProgressWindow(const QString& label, QWidget* parent) : m_dialog(label, QStringLiteral("取消"), 0, 0, parent)
    {
        m_dialog.setWindowTitle(QStringLiteral("请稍候"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(300);
    }
    bool update(int done, int total)
    {
        if (m_dialog.maximum() != total)
            m_dialog.setMaximum(total);
        m_dialog.setValue(done);
        // Processing events lets a click on 取消 reach the dialog between batches. wasCanceled then
        // makes update return false, which stops the fill or import.
        QApplication::processEvents();
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

PostalController::PostalController(const Parts& parts, const Actions& actions, QObject* parent)
    : QObject(parent), m_parts(parts), m_actions(actions), m_fill(parts.data, parts.data.addressLookup())
{
    // Missing actions are skipped; each wired action is enabled.
    const auto wire = [this](QAction* action, void (PostalController::*slot)()) {
        if (!action)
            return;
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    wire(actions.fillCitiesFromCodes, &PostalController::fillCitiesFromCodes);
    wire(actions.fillCodesFromCities, &PostalController::fillCodesFromCities);
    wire(actions.addressSettings, &PostalController::openAddressSettings);
    wire(actions.fillCodesFromAddresses, &PostalController::fillCodesFromAddresses);
    if (actions.zeroFill) {
        actions.zeroFill->setEnabled(true);
        // Only the user's click changes the template; showing a template's flag does not.
        connect(actions.zeroFill, &QAction::triggered, this, [this](bool on) {
            // Writes the flag into the open template's record, then asks for a rebind so the shown
            // data follows it.
            m_parts.session.record().setPostZeroFill(on);
            Q_EMIT rebindRequested();
        });
    }
    if (parts.postalPage) {
        // The action is parented to the page, so it is destroyed with it.
        auto* import = new QAction(ImportText, parts.postalPage);
        parts.postalPage->addAction(import);
        parts.postalPage->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(import, &QAction::triggered, this, &PostalController::importTable);
    }
}

PostalController::~PostalController() = default;

AddressLookupSettings& PostalController::settings()
{
    return m_parts.data.addressLookup();
}

void PostalController::loadSettings()
{
    ShopAccess(m_parts.data).loadAddressLookup();
}

QString PostalController::templatePostField() const
{
    return m_parts.session.record().sxrPost().fieldName;
}

void PostalController::runOverOrders(const Command& command)
{
    try {
        ProgressWindow progress(OrderPostalFill::progressText(0), m_parts.window);
        // The progress window lives on this stack frame for the whole command call, so the
        // captured reference stays valid.
        const OrderPostalFill::Outcome outcome = command([&](int done, int total) {
            Q_EMIT statusMessage(OrderPostalFill::progressText(done));
            return progress.update(done, total);
        });
        if (outcome.cancelled)
            m_parts.prompter.message(CancelledMessage);
    } catch (const Error& e) {
        m_parts.prompter.message(e.message());
    }
    // A rebind is requested after success, cancel and error alike, because the fill commands
    // reopen the orders dataset in every case.
    Q_EMIT rebindRequested();
}

void PostalController::fillCitiesFromCodes()
{
    runOverOrders([this](const auto& progress) { return m_fill.fillCitiesFromCodes(templatePostField(), progress); });
}

void PostalController::fillCodesFromCities()
{
    runOverOrders([this](const auto& progress) { return m_fill.fillCodesFromCities(templatePostField(), progress); });
}

void PostalController::fillCodesFromAddresses()
{
    runOverOrders([this](const auto& progress) { return m_fill.fillCodesFromAddresses(templatePostField(), progress); });
}

void PostalController::openAddressSettings()
{
    const Dataset& orders = m_parts.data.orders();
    AddressLookupDialog dialog(settings(), orders.isOpen() ? orders.fieldNames() : QStringList(), m_parts.data.appDir(),
                               m_parts.prompter, m_parts.window);
    // Settings change live in the dialog, so a rebind follows however it was closed.
    dialog.exec();
    Q_EMIT rebindRequested();
}

void PostalController::importTable()
{
    const std::optional<QString> path = m_parts.prompter.openFileName(FileDialogTitle, m_lastFolder, FileFilter);
    if (!path)
        return;
    // The folder is remembered only once a file was actually chosen.
    m_lastFolder = QFileInfo(*path).absolutePath();
    importFile(*path);
}

void PostalController::importFile(const QString& path)
{
    try {
        PostalImport import(m_parts.data);
        const int rows = import.storedRows();
        // Declining the replacement returns silently. run receives replace only when rows were
        // counted here; if rows appear in between, run refuses with its own message.
        if (rows > 0
            && !m_parts.prompter.confirm(QStringLiteral("替换邮政编码表"),
                                         QStringLiteral("邮政编码表中已有%1条记录，用这个文件替换它们吗？").arg(rows),
                                         QStringLiteral("替换"), QStringLiteral("取消")))
            return;
        ProgressWindow progress(PostalImport::CounterText.arg(0), m_parts.window);
        const PostalImport::Outcome outcome = import.run(path, rows > 0, [&](int done, int total) {
            Q_EMIT statusMessage(PostalImport::CounterText.arg(done));
            return progress.update(done, total);
        });
        if (outcome.cancelled) {
            m_parts.prompter.message(CancelledMessage);
            return;
        }
        // The message gives the count and the left-out columns; widened fields are not listed
        // here.
        QString text = PostalImport::DoneMessage.arg(outcome.imported);
        for (const QString& column : outcome.leftOutColumns)
            text += QStringLiteral("\n未导入的列：“%1”").arg(column);
        m_parts.prompter.message(text);
    } catch (const Error& e) {
        m_parts.prompter.message(e.message());
    }
}

void PostalController::templateOpened()
{
    // Keeps the check mark in line with the newly opened template, without writing anything back.
    if (m_actions.zeroFill)
        m_actions.zeroFill->setChecked(m_parts.session.record().postZeroFill());
}

} // namespace zorvex
