#pragma once

#include "print/form_preview.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zorvex {

class DataModule;
class FormEditor;
class Prompter;
class TemplateSession;

// "预览快递单打印效果": the current order's form on a white page, stepping through the orders,
// with live 左边距 and 上边距 (copied into the main window's boxes) and 打印 for print current.
class FormPreviewWindow : public QDialog {
    Q_OBJECT
public:
    FormPreviewWindow(DataModule& data, TemplateSession& session, FormEditor& editor, Prompter& prompter,
                      FormPreview::Question ask, std::function<void()> printCurrent, QWidget* parent = nullptr);

    const QImage& pageImage() const { return m_image; }
    FormPreview& preview() { return m_preview; }
    QLineEdit* offsetXBox() const { return m_offsetX; }
    QLineEdit* offsetYBox() const { return m_offsetY; }
    QString pageText() const;

public Q_SLOTS:
    void redraw();
    void previousRecord();
    void nextRecord();
    void showEmsForm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void offsetEdited();

    DataModule& m_data;
    TemplateSession& m_session;
    FormEditor& m_editor;
    Prompter& m_prompter;
    FormPreview::Question m_ask;
    std::function<void()> m_printCurrent;
    FormPreview m_preview;
    QImage m_image;

    QLabel* m_emsThumb = nullptr;
    QComboBox* m_scale = nullptr;
    QLineEdit* m_offsetX = nullptr;
    QLineEdit* m_offsetY = nullptr;
    QLabel* m_pageLabel = nullptr;
    QWidget* m_emsStrip = nullptr;
    QLabel* m_emsPicture = nullptr;
    QLabel* m_emsAdvice = nullptr;
    QLabel* m_page = nullptr;
};

} // namespace zorvex
