#pragma once

#include "print/batch_printer.h"
#include "print/batch_worker.h"
#include "print/print_tallies.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace zorvex {

class DataModule;
class FormEditor;
class Prompter;
class TemplateSession;

// 批量打印: prints the open template for all orders, a range of record numbers, the selected
// rows or the current order, on a CUPS printer or into a PDF file. The printing itself is
// BatchPrinter's, on a worker thread for every range but the current record; this window gathers
// the choices, chooses the printer, shows progress and the counts in tj/.
class BatchPrintDialog : public QDialog {
    Q_OBJECT
public:
    struct Parts {
        DataModule& data;
        TemplateSession& session;
        FormEditor& editor;
        Prompter& prompter;
        std::function<QList<int>()> selectedRows; // rows selected in the orders grid
    };

    BatchPrintDialog(const Parts& parts, QWidget* parent = nullptr);
    ~BatchPrintDialog() override;

    // Opens the dialog modally unless 左边距 or 上边距 is not a whole number ("位置校正应该填写数字!").
    static void runModal(const Parts& parts, QWidget* parent);

    // What the dialog does every time it becomes active: feed, automatic set-up (zdse.cfg),
    // printers, counts from the files and the offsets on show.
    void activate();
    void startPrinting();
    void stopPrinting();
    bool isPrinting() const { return m_printing; }

    // Widgets, for the window's tests and screenshots.
    QRadioButton* rangeButton(BatchRange range) const;
    QLineEdit* fromBox() const { return m_from; }
    QLineEdit* toBox() const { return m_to; }
    QSpinBox* copiesBox() const { return m_copies; }
    QCheckBox* pdfBox() const { return m_toPdf; }
    QLineEdit* pdfPathBox() const { return m_pdfPath; }
    QLineEdit* todayBox() const { return m_today; }
    QLineEdit* totalBox() const { return m_total; }
    QLineEdit* workBox() const { return m_work; }
    QLabel* workLabel() const { return m_workLabel; }
    QPushButton* startButton() const { return m_start; }
    // The work status blinks red every 500 ms while a job runs.
    bool isWorkLabelRed() const;

Q_SIGNALS:
    // A job started by 开始打印 has ended and the window shows its outcome.
    void jobFinished();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QWidget* buildPrinterGroup();
    QWidget* buildRangeGroup();
    QWidget* buildParameterGroup();
    void chooseRange();
    void tick();
    void showCounts();
    void setWorkLabel(const QString& text, const QColor& textColor);
    void showProgress(int drawn, int planned);
    // Starts a job of many forms on a worker thread; its end arrives in finish().
    void startWorker(const BatchRequest& request, bool toPdf, const QString& pdfPath, const QString& printerName);
    void finish(const BatchOutcome& outcome, BatchRange range);
    BatchRange chosenRange() const;

    DataModule& m_data;
    TemplateSession& m_session;
    FormEditor& m_editor;
    Prompter& m_prompter;
    std::function<QList<int>()> m_selectedRows;
    PrintTallies m_tallies;
    BatchPrinter m_batch; // 当前记录, one form on this thread
    std::unique_ptr<BatchWorker> m_worker;
    bool m_printing = false;
    int m_printCount = 0;
    bool m_closeWhenDone = false;

    QComboBox* m_printers = nullptr;
    QRadioButton* m_horizontal = nullptr;
    QRadioButton* m_vertical = nullptr;
    QLineEdit* m_offsetX = nullptr;
    QLineEdit* m_offsetY = nullptr;
    QCheckBox* m_toPdf = nullptr;
    QLineEdit* m_pdfPath = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_current = nullptr;
    QRadioButton* m_selected = nullptr;
    QRadioButton* m_span = nullptr;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QSpinBox* m_copies = nullptr;
    QLineEdit* m_today = nullptr;
    QLineEdit* m_total = nullptr;
    QLabel* m_workLabel = nullptr;
    QLineEdit* m_work = nullptr;
    QCheckBox* m_autoSetPrinter = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_continue = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_return = nullptr;
    QTimer* m_blink = nullptr;
};

} // namespace zorvex
