#pragma once

#include <QDialog>

class QComboBox;
class QRadioButton;
class QSpinBox;

namespace zorvex {

class Prompter;
class TemplateSession;

// "选择纸张大小": the label paper in use (set/paperList, set/MorenPaper, set/P.p), the feed
// direction of the open template and the default printer.
class PaperDialog : public QDialog {
    Q_OBJECT
public:
    static const QString Caption;
    static const QString NoListMessage; // Not

    PaperDialog(TemplateSession& session, Prompter& prompter, QWidget* parent = nullptr);

    QString paperName() const;
    int widthTenths() const;
    int heightTenths() const;

public Q_SLOTS:
    void loadPapers();
    void choosePaper(const QString& name);
    bool save();
    void addPaper();

private:
    TemplateSession& m_session;
    Prompter& m_prompter;
    QRadioButton* m_upright = nullptr;
    QRadioButton* m_across = nullptr;
    QComboBox* m_printers = nullptr;
    QComboBox* m_papers = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
};

} // namespace zorvex
