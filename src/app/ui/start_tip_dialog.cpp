/*
 * Decides whether the start tip shows, from the first line of ts/start.txt read and written as GBK
 * text, and builds the tip dialog with its checkbox. Read and write failures are caught
 * everywhere, so a folder that cannot be read or written never stops start-up.
 */
#include "app/ui/start_tip_dialog.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zorvex {

namespace {

const QString StartTipPath = QStringLiteral("ts/start.txt");

} // namespace

bool StartTipDialog::shouldShow(const AppDir& appDir)
{
    const QString path = appDir.path(StartTipPath);
    std::optional<QString> first;
    try {
        // A read error is treated the same as a missing or empty first line.
        first = GbkText::readFirstLine(path);
    } catch (const Error&) {
        first = QString(); // unreadable counts as empty
    }
    // With no value, "0" is written so the next start finds an explicit answer, and the tip shows.
    if (!first || first->isEmpty()) {
        try {
            GbkText::writeValue(path, QStringLiteral("0"));
        } catch (const Error&) {
            // A read-only folder: the tip is still shown, nothing else is lost.
        }
        return true;
    }
    // Only exactly "0" shows the tip; "1" or any other text hides it.
    return *first == QLatin1String("0");
}

StartTipDialog::StartTipDialog(const AppDir& appDir, QWidget* parent)
    : QDialog(parent), m_appDir(appDir)
{
    setWindowTitle(QStringLiteral("如何使用淘宝订单数据"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QStringLiteral(
        "<h3>把淘宝订单导入 Zorvex</h3>"
        "<ol>"
        "<li>登录淘宝卖家中心，打开“已卖出的宝贝”。</li>"
        "<li>选好时间范围，点“批量导出”，生成订单报表后下载 CSV 文件。</li>"
        "<li>回到 Zorvex，选择菜单 数据 → “导入淘宝订单数据”，选中下载的 CSV 文件。</li>"
        "<li>核对 CSV 列和订单字段的对应关系，点导入；订单出现在“订单数据”页。</li>"
        "<li>在“快递单设置”页选好快递单，按 F9 打印当前订单，或用“批量打印现成快递单”。</li>"
        "</ol>"), this);
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    layout->addWidget(text);

    auto* bottom = new QHBoxLayout;
    m_dontShow = new QCheckBox(QStringLiteral("下次登录不提示"), this);
    bottom->addWidget(m_dontShow);
    bottom->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("关闭提示"), this);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // QCheckBox::clicked fires only on user clicks, so building the dialog writes nothing.
    connect(m_dontShow, &QCheckBox::clicked, this, [this](bool ticked) {
        try {
            GbkText::writeValue(m_appDir.path(StartTipPath), ticked ? QStringLiteral("1") : QStringLiteral("0"));
        } catch (const Error&) {
            // The choice cannot be kept in a read-only folder; the tip simply shows again.
        }
    });
    resize(520, 300);
}

} // namespace zorvex
