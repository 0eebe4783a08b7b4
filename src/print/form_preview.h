#pragma once

#include "template/print_offsets.h"

#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace zorvex {

class DataModule;
class FormModel;
class Prompter;
class TemplateSession;

// What the form preview shows: the current order's form drawn through the form renderer on a
// page of A4 (turned for feed 1), without the amount digit boxes and with every recipient slot.
class FormPreview {
public:
    static const QString Caption;          // 预览快递单打印效果
    static const QString BadNumberMessage; // 请输入正确数字！
    static constexpr int PageWidthTenths = 2100;
    static constexpr int PageHeightTenths = 2970;
    static constexpr int EmsLimitTenths = 150;

    FormPreview(DataModule& data, TemplateSession& session, FormModel& form);

    // Canvas px per mm the preview reads label positions with: 2.0 for an envelope template
    // (a name with 信封), else 3.78, whatever the canvas uses.
    double canvasPxPerMm() const;
    // The page in 0.1 mm: A4 upright for feed 0, turned for feed 1 or after the EMS picture.
    QSize pageTenths() const;
    void turnForEms() { m_turned = true; }

    PrintOffsets offsets() const { return m_offsets; }
    void setOffsets(PrintOffsets offsets) { m_offsets = offsets; }
    // A typed 左边距 or 上边距: stored when it is a whole number, else false (the last one stays).
    bool setOffsetXText(const QString& text);
    bool setOffsetYText(const QString& text);

    // Binds the current records and draws the form onto the page at `pxPerMm` preview pixels.
    void draw(QPainter& painter, double pxPerMm);

    // Asks a yes/no question in the prompt "提示窗口" (是, 否); true for 是.
    using Question = std::function<bool(const QString& question)>;
    // The EMS form's checks: an offset beyond ±15 mm is offered to be set to −10 (左边距) or
    // −20 (上边距), each change then told through `prompter`. Returns whether anything changed.
    bool checkEmsOffsets(const Question& ask, Prompter& prompter);

    // "第 n 共 N 页" of the order cursor.
    QString pageText() const;

private:
    DataModule& m_data;
    TemplateSession& m_session;
    FormModel& m_form;
    PrintOffsets m_offsets;
    bool m_turned = false;
};

} // namespace zorvex
