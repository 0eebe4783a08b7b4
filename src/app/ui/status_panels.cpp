/*
 * Lays out the eight status-bar labels in a row, giving seven of them fixed widths while panel 1
 * takes the rest, and refreshes the date and time panels once a second. setCount grows the count
 * panel as needed, and panelText and panelWidth read panels by index.
 */
#include "app/ui/status_panels.h"

#include "common/date_formats.h"
#include "pages/ui/count_width.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace zorvex {

// Panel 1's zero is never read, and panel 3's 80 is only a minimum.
const int StatusPanels::FixedWidths[PanelCount] = {50, 0, 80, 80, 46, 78, 46, 70};

StatusPanels::StatusPanels(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QStringList texts = {QStringLiteral("提示"), QString(), QStringLiteral("记录号/总数"), QString(),
                               QStringLiteral("日期"), QString(), QStringLiteral("时间"), QString()};
    for (int i = 0; i < PanelCount; ++i) {
        auto* label = new QLabel(texts[i], this);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setMinimumWidth(0);
        if (i == 0 || i == 2)
            label->setAlignment(Qt::AlignCenter);
        if (i == 3)
            label->setFixedWidth(qMax(FixedWidths[i], countPanelWidth(label, QString())));
        else if (i != 1)
            label->setFixedWidth(FixedWidths[i]);
        else
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Panel 1 stretches: it always gets the width the seven fixed panels leave.
        layout->addWidget(label, i == 1 ? 1 : 0);
        m_panels.append(label);
    }
    setFixedHeight(22);
    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &StatusPanels::tick);
    m_clock->start();
    // Called once here so the date and time show before the first one-second timeout.
    tick();
}

void StatusPanels::tick()
{
    m_panels[5]->setText(todayShort());
    m_panels[7]->setText(nowLongTime());
}

void StatusPanels::setMessage(const QString& text) { m_panels[1]->setText(text); }
void StatusPanels::setCount(const QString& text)
{
    QLabel* panel = m_panels[3];
    const int width = countPanelWidth(panel, text);
    // The panel only grows. Example: at width 80, a text needing 95 makes it 95, and a later
    // shorter text keeps 95.
    if (width > panel->width())
        panel->setFixedWidth(width);
    panel->setText(text);
}

int StatusPanels::countPanelWidth(const QLabel* panel, const QString& text)
{
    return countTextWidth(panel->fontMetrics(), text) + 2 * panel->frameWidth();
}
// QList::value gives nullptr for an index outside 0 to 7, so an empty text or a width of 0 comes
// back.
QString StatusPanels::panelText(int panel) const { return m_panels.value(panel) ? m_panels[panel]->text() : QString(); }
int StatusPanels::panelWidth(int panel) const { return m_panels.value(panel) ? m_panels[panel]->width() : 0; }

} // namespace zorvex
