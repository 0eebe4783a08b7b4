/*
 * Edits the label paper settings: which paper is chosen, its width and height in tenths of a
 * millimetre, the feed direction and the default printer. Names and sizes are read and written
 * through LabelPaperFiles in the application directory. loadPapers() fills the list. choosePaper()
 * shows a paper's size and writes a size file for a paper that has none. save() writes the shown
 * size and the chosen name, and addPaper() appends a new name to the list file. Feed direction and
 * the default printer are written as soon as they change; 确定 closes only after a successful save.
 */
#include "print/ui/paper_dialog.h"

#include "common/prompter.h"
#include "print/label_paper.h"
#include "print/printers.h"
#include "template/template_session.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zorvex {

const QString PaperDialog::Caption = QStringLiteral("选择纸张大小");
const QString PaperDialog::NoListMessage = QStringLiteral("Not");

PaperDialog::PaperDialog(TemplateSession& session, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setWindowTitle(Caption);
    m_upright = new QRadioButton(QStringLiteral("纵向"));
    m_across = new QRadioButton(QStringLiteral("横向"));
    (session.record().feedDirection() == 1 ? m_upright : m_across)->setChecked(true);
    auto* feed = new QHBoxLayout;
    feed->addWidget(m_upright);
    feed->addWidget(m_across);
    feed->addStretch(1);

    m_printers = new QComboBox;
    m_printers->setMinimumWidth(240);
    m_printers->addItems(Printers::available());
    // If the default printer is not among those available, findText gives -1 and no printer is
    // selected.
    m_printers->setCurrentIndex(m_printers->findText(Printers::defaultPrinter()));
    m_papers = new QComboBox;
    m_width = new QSpinBox;
    m_height = new QSpinBox;
    for (QSpinBox* box : {m_width, m_height})
        box->setRange(0, PaperSize::MaxTenths);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("选择打印机"), m_printers);
    form->addRow(QStringLiteral("选择纸张类型"), m_papers);
    form->addRow(QStringLiteral("宽度(0.1毫米)"), m_width);
    form->addRow(QStringLiteral("高度(0.1毫米)"), m_height);
    form->addRow(QStringLiteral("进纸方向"), feed);

    auto* add = new QPushButton(QStringLiteral("添加纸张"));
    auto* saveButton = new QPushButton(QStringLiteral("保存"));
    auto* ok = new QPushButton(QStringLiteral("确定"));
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    // 确定 is left out because it is the default button, so Enter presses it.
    for (QPushButton* button : {add, saveButton, cancel})
        button->setAutoDefault(false);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // Only the button being turned on writes, so one change of direction is one write: 1 for 纵向, 0
    // for 横向.
    connect(m_upright, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_session.record().setFeedDirection(1);
    });
    connect(m_across, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_session.record().setFeedDirection(0);
    });
    // activated is emitted only for user choices, so the setCurrentIndex above does not change the
    // default printer.
    connect(m_printers, &QComboBox::activated, this, [this](int index) {
        showingError(m_prompter, [&] { Printers::setDefaultPrinter(m_printers->itemText(index)); });
    });
    // Only user picks arrive here; loadPapers() calls choosePaper() directly for the starting
    // paper.
    connect(m_papers, &QComboBox::textActivated, this, &PaperDialog::choosePaper);
    connect(add, &QPushButton::clicked, this, &PaperDialog::addPaper);
    connect(saveButton, &QPushButton::clicked, this, &PaperDialog::save);
    // The dialog accepts only when save() returns true, so a failed write keeps it open.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The list is filled once the widgets and connections exist.
    loadPapers();
}

QString PaperDialog::paperName() const
{
    return m_papers->currentText();
}

int PaperDialog::widthTenths() const
{
    return m_width->value();
}

int PaperDialog::heightTenths() const
{
    return m_height->value();
}

void PaperDialog::loadPapers()
{
    const LabelPaperFiles files(m_session.appDir());
    // Signals from the paper list are held back while it is cleared and refilled.
    const QSignalBlocker quiet(m_papers);
    m_papers->clear();
    const std::optional<QStringList> listed = files.listedNames();
    // Without a list file, the built-in names are offered after the message; the first one's size
    // is shown, or PaperSize's default if it has none, and no file is written.
    if (!listed) {
        m_prompter.message(NoListMessage);
        m_papers->addItems(LabelPaperFiles::BuiltInNames);
        // The paper shown gets its size, never 0 × 0 that a 保存 would write; nothing is saved yet.
        const PaperSize size = files.size(m_papers->currentText()).value_or(PaperSize{});
        m_width->setValue(size.widthTenths);
        m_height->setValue(size.heightTenths);
        return;
    }
    m_papers->addItems(*listed);
    // The thermal label sizes are offered in every list.
    for (const QString& thermal : LabelPaperFiles::ThermalNames) {
        if (!listed->contains(thermal))
            m_papers->addItem(thermal);
    }
    // Without MorenPaper the first listed paper is the one shown.
    if (const std::optional<QString> name = files.startingName())
        choosePaper(*name);
}

void PaperDialog::choosePaper(const QString& name)
{
    const LabelPaperFiles files(m_session.appDir());
    // A name not in the list leaves the selection as it is, but its size is still looked up.
    if (const int index = m_papers->findText(name); index >= 0)
        m_papers->setCurrentIndex(index);
    // There are three cases: a readable size file shows its size; an unreadable one shows the
    // defaults and a message; with no file, NewPaperWidth by DefaultHeight is shown and saved at
    // once, which also records this paper as chosen.
    if (const std::optional<PaperSize> size = files.size(name)) {
        m_width->setValue(size->widthTenths);
        m_height->setValue(size->heightTenths);
        return;
    }
    if (files.hasSizeFile(name)) {
        // A damaged file stays as it is until the user saves sizes of their own.
        m_width->setValue(PaperSize::DefaultWidth);
        m_height->setValue(PaperSize::DefaultHeight);
        m_prompter.message(LabelPaperFiles::BadFileFormat.arg(name));
        return;
    }
    m_width->setValue(LabelPaperFiles::NewPaperWidth);
    m_height->setValue(PaperSize::DefaultHeight);
    save();
}

bool PaperDialog::save()
{
    // The size is written before the chosen name, so a failed size write records no choice; the
    // result is showingError's, which 确定 checks.
    return showingError(m_prompter, [&] {
        const LabelPaperFiles files(m_session.appDir());
        files.saveSize(paperName(), PaperSize{m_width->value(), m_height->value()});
        files.saveChosen(paperName());
    });
}

void PaperDialog::addPaper()
{
    const std::optional<QString> answer =
        m_prompter.inputText(QStringLiteral("输入新纸张名称"), QStringLiteral("纸张名称"), QString());
    // Cancelling or leaving the input empty ends silently; a whitespace-only answer passes this
    // check and becomes empty after trimming, before isValidName judges it.
    if (!answer || answer->isEmpty())
        return;
    const QString name = answer->trimmed();
    if (!LabelPaperFiles::isValidName(name)) {
        m_prompter.message(LabelPaperFiles::BadNameMessage);
        return;
    }
    // Duplicates are checked against the combo, so built-in and thermal names also count as taken.
    if (m_papers->findText(name) >= 0) {
        m_prompter.message(LabelPaperFiles::ExistsMessageFormat.arg(name));
        return;
    }
    showingError(m_prompter, [&] {
        const LabelPaperFiles files(m_session.appDir());
        // A list file keeps its own names: the thermal labels offered beside them are not written into it.
        QStringList names;
        if (const std::optional<QStringList> listed = files.listedNames()) {
            names = *listed;
        } else {
            for (int i = 0; i < m_papers->count(); ++i)
                names.append(m_papers->itemText(i));
        }
        names.append(name);
        files.saveList(names);
        // The new paper gets PaperSize's default size and is added to the combo without being
        // selected.
        files.saveSize(name, PaperSize{});
        m_papers->addItem(name);
        m_prompter.message(LabelPaperFiles::AddedMessage);
    });
}

} // namespace zorvex
