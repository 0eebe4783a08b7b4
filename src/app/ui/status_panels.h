#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QTimer;

namespace zorvex {

// The main window's eight status-bar panels: "提示", messages, "记录号/总数", the active page's
// count, "日期", the date, "时间", the time. Panel 1 takes the width the others leave, and a
// one-second clock fills the date and time.
class StatusPanels : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelCount = 8;
    static const int FixedWidths[PanelCount]; // panel 1's entry is unused

    explicit StatusPanels(QWidget* parent = nullptr);

    void setMessage(const QString& text);
    void setCount(const QString& text);
    QString panelText(int panel) const;
    int panelWidth(int panel) const;
    void tick();

private:
    // Panel 3's width: the largest count of the pages fits, and `text` too.
    static int countPanelWidth(const QLabel* panel, const QString& text);

    QList<QLabel*> m_panels;
    QTimer* m_clock = nullptr;
};

} // namespace zorvex
