#pragma once

#include "common/app_dir.h"

#include <QDialog>

class QCheckBox;

namespace zorvex {

// "如何使用淘宝订单数据": how to export the marketplace order report and import it. Every click
// on "下次登录不提示" writes ts/start.txt anew: "1" when ticked, "0" when not.
class StartTipDialog : public QDialog {
    Q_OBJECT
public:
    StartTipDialog(const AppDir& appDir, QWidget* parent = nullptr);

    // True when ts/start.txt asks for the tip; a missing or empty file counts as "0" and is
    // written back.
    static bool shouldShow(const AppDir& appDir);

    QCheckBox* dontShowBox() const { return m_dontShow; }

private:
    AppDir m_appDir;
    QCheckBox* m_dontShow = nullptr;
};

} // namespace zorvex
