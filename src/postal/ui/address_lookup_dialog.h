#pragma once

#include "common/app_dir.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace zorvex {

class Prompter;
struct AddressLookupSettings;

// "设置查询邮编字段": the order field that holds the address ("查询字段") and the switch
// "使用此功能". Changes take effect at once for this run; "返回" also writes searchPost.dat.
class AddressLookupDialog : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddressLookupDialog)
public:
    AddressLookupDialog(AddressLookupSettings& settings, const QStringList& orderFields, AppDir appDir,
                        Prompter& prompter, QWidget* parent = nullptr);

    QComboBox* fieldBox() const { return m_fieldBox; }
    QCheckBox* useBox() const { return m_useBox; }
    // "返回": writes the file and closes. Throws nothing; a failed write is shown.
    void returnAndSave();

private:
    AddressLookupSettings& m_settings;
    AppDir m_appDir;
    Prompter& m_prompter;
    QComboBox* m_fieldBox = nullptr;
    QCheckBox* m_useBox = nullptr;
};

} // namespace zorvex
