#pragma once

#include "storage/address_lookup_settings.h"
#include "postal/order_postal_fill.h"

#include <QObject>
#include <functional>

class QAction;
class QWidget;

namespace zorvex {

class DataModule;
class Prompter;
class TemplateSession;

// Puts the postal codes into the main window: the four 查询 commands over the orders, the
// address lookup settings window, "邮政编码自动补0" and the postal page's "导入邮政编码表".
// Binding itself fills the postal digits from the address, with the settings kept here. Long commands show progress with a
// cancel button; every failure is shown through the Prompter.
class PostalController : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostalController)
public:
    static inline const QString ImportText = QStringLiteral("导入邮政编码表...");
    static inline const QString FileDialogTitle = QStringLiteral("请选择邮政编码文件");
    static inline const QString FileFilter = QStringLiteral("邮政编码文件(*.csv)");
    static inline const QString CancelledMessage = QStringLiteral("处理已取消，数据没有改变。");

    struct Parts {
        DataModule& data;
        TemplateSession& session;
        Prompter& prompter;
        QWidget* window;     // parent of the windows this opens
        QWidget* postalPage; // gets the import command in its context menu
    };
    struct Actions {
        QAction* fillCitiesFromCodes = nullptr; // "根据邮政编码划分省市"
        QAction* fillCodesFromCities = nullptr; // "由省市、县市查询邮政编码"
        QAction* addressSettings = nullptr;     // "设置自动查询邮政编码"
        QAction* fillCodesFromAddresses = nullptr; // "自动查询邮编并保存"
        QAction* zeroFill = nullptr;            // "邮政编码自动补0"
    };

    PostalController(const Parts& parts, const Actions& actions, QObject* parent = nullptr);
    ~PostalController() override;

    // The window's address lookup settings, which binding uses; they live on the DataModule.
    AddressLookupSettings& settings();
    OrderPostalFill& fill() { return m_fill; }
    // Reads searchPost.dat again.
    void loadSettings();

    void fillCitiesFromCodes();
    void fillCodesFromCities();
    void fillCodesFromAddresses();
    void openAddressSettings();
    // Asks for a file and imports it; a table with rows is replaced only after a confirmation.
    void importTable();
    void importFile(const QString& path);
    // The zero-fill check mark follows the template just opened.
    void templateOpened();

Q_SIGNALS:
    // Text for the second status-bar panel.
    void statusMessage(const QString& text);
    // Orders or the zero-fill flag changed: the form should show them again.
    void rebindRequested();

private:
    using Command = std::function<OrderPostalFill::Outcome(const OrderPostalFill::Progress&)>;
    void runOverOrders(const Command& command);
    QString templatePostField() const;

    Parts m_parts;
    Actions m_actions;
    OrderPostalFill m_fill;
    QString m_lastFolder;
};

} // namespace zorvex
