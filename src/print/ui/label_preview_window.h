#pragma once

#include "print/label_printer.h"
#include "print/label_sheet.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QSpinBox;

namespace zorvex {

class DataModule;
class FormModel;
class Prompter;
class TemplateSession;

// "打印预览窗口": the orders as labels on sheets of the label paper in use, page by page, with
// printing of the page shown (打印) or of every page (a click on 比例). The order cursor is
// where it was when the window closes.
class LabelPreviewWindow : public QDialog {
    Q_OBJECT
public:
    static const QString Caption;

    LabelPreviewWindow(DataModule& data, TemplateSession& session, FormModel& form, Prompter& prompter,
                       PrintOffsets offsets, QWidget* parent = nullptr);

    int page() const { return m_page; }
    int pageCount() const { return m_sheet ? m_sheet->pages() : 0; }
    const std::optional<LabelSheet>& sheet() const { return m_sheet; }
    // The page shown, as drawn on screen.
    const QImage& pageImage() const { return m_image; }

public Q_SLOTS:
    void previousPage();
    void nextPage();
    void printPage();
    void printAllPages();
    void choosePaper();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();
    void redraw();
    double pxPerMm() const;

    DataModule& m_data;
    TemplateSession& m_session;
    FormModel& m_form;
    Prompter& m_prompter;
    PrintOffsets m_offsets;
    LabelPrinter m_printer;
    PaperSize m_paper;
    std::optional<LabelSheet> m_sheet;
    int m_page = 1;
    QImage m_image;

    QLabel* m_scaleLabel = nullptr;
    QComboBox* m_scale = nullptr;
    QLabel* m_pageLabel = nullptr;
    QSpinBox* m_pageNumberMm = nullptr;
    QLabel* m_sheetView = nullptr;
};

} // namespace zorvex
