/*
 * Builds the designer's control strip: a column of hints and buttons, a group for form size and
 * offsets, and one check-box group for each slot group. Each spin box is a ClampingSpinBox
 * recorded in m_settingBoxes with its EditorSetting. What the user types or clicks goes straight
 * to the FormEditor (changeSetting, setOffsetTexts, chooseDirection, rescue), and the buttons only
 * emit signals for the controller. The editor's controlsChanged and checkBoxesChanged signals
 * drive showControls and showCheckBoxes, which write values back in a way that does not send them
 * to the editor again.
 */
#include "designer/ui/designer_panel.h"

#include "template/template_params.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvex {

namespace {

// A number box whose typed values are pulled to its limits instead of being refused, and
// which refuses anything that is not a whole number.
class ClampingSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // An empty text or a lone minus sign is Intermediate so the user can go on typing. Any text
    // that parses as a 64-bit integer is Acceptable, even outside the range, because valueFromText
    // pulls it in. For example, typing 99999 into a box whose maximum is 5000 gives 5000, while
    // "1.5" or "abc" is Invalid.
    QValidator::State validate(QString& text, int&) const override
    {
        if (text.isEmpty() || text == QLatin1String("-"))
            return QValidator::Intermediate;
        bool ok = false;
        text.toLongLong(&ok);
        return ok ? QValidator::Acceptable : QValidator::Invalid;
    }
    int valueFromText(const QString& text) const override
    {
        // The clamp is done in qlonglong before narrowing, so a huge typed value such as
        // 3000000000 becomes maximum() instead of wrapping when cast to int.
        return int(std::clamp<qlonglong>(text.toLongLong(), minimum(), maximum()));
    }
};

// Tooltip shared by the digit-spacing boxes of both slot groups.
const QString TenthsHint = QStringLiteral("（单位为1毫米）");

} // namespace

DesignerPanel::DesignerPanel(FormEditor& editor, QWidget* parent)
    : QWidget(parent)
    , m_editor(editor)
{
    // The left column holds, top to bottom: three hint labels, the barcode, note and icon buttons,
    // and a stretch that keeps them at the top.
    auto* captions = new QVBoxLayout;
    for (const QString& text : {QStringLiteral("快递单界面内容"), QStringLiteral("可用鼠标左键拖动位置"),
                                QStringLiteral("双击鼠标左键修改字体名称和大小")})
        captions->addWidget(new QLabel(text));
    // Below the hints, where the panel has room; barcodes belong to neither slot group.
    m_barcode = new QPushButton(QStringLiteral("添加条码..."));
    m_barcode->setToolTip(QStringLiteral("在单据上添加条码或二维码；右键单击条码可修改或删除"));
    m_barcode->setObjectName(QStringLiteral("barcodeButton"));
    // The panel opens no dialog itself; the click is only passed on as barcodeRequested.
    connect(m_barcode, &QPushButton::clicked, this, &DesignerPanel::barcodeRequested);
    captions->addWidget(m_barcode, 0, Qt::AlignLeft);
    // The notes and the icon too: beside the slot groups they made the panel wider than a
    // 1366-pixel screen.
    m_noteCount = new QPushButton(QStringLiteral("设置留言"));
    m_noteCount->setToolTip(QStringLiteral("设置留言数量"));
    m_noteCount->setObjectName(QStringLiteral("noteCountButton"));
    connect(m_noteCount, &QPushButton::clicked, this, &DesignerPanel::noteCountRequested);
    m_icon = new QPushButton(QStringLiteral("设置图标"));
    m_icon->setObjectName(QStringLiteral("iconButton"));
    connect(m_icon, &QPushButton::clicked, this, &DesignerPanel::iconRequested);
    captions->addWidget(m_noteCount, 0, Qt::AlignLeft);
    captions->addWidget(m_icon, 0, Qt::AlignLeft);
    captions->addStretch();

    // From left to right the parts are the captions, the form group, then the buyer and seller
    // groups. Only the two slot groups have stretch 1, so they share any extra width while the
    // first two keep their size hints.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(captions);
    layout->addWidget(buildFormGroup());
    layout->addWidget(buildSlotGroup(SlotGroup::Recipient), 1);
    layout->addWidget(buildSlotGroup(SlotGroup::Sender), 1);

    connect(&editor, &FormEditor::controlsChanged, this, &DesignerPanel::showControls);
    connect(&editor, &FormEditor::checkBoxesChanged, this, &DesignerPanel::showCheckBoxes);
    // Both are called once here so the boxes show the editor's current state before any change
    // signal arrives; the connections above cover only later changes.
    showControls();
    showCheckBoxes();
}

QSpinBox* DesignerPanel::addSettingBox(EditorSetting setting, const QString& hint)
{
    // Range and step come from the editor, so the box's limits match what the editor accepts for
    // that setting.
    const SettingRange range = FormEditor::range(setting);
    auto* box = new ClampingSpinBox;
    box->setRange(range.minimum, range.maximum);
    box->setSingleStep(range.step);
    // With keyboard tracking off, valueChanged fires only on Enter, focus loss or the arrows. A
    // half-typed "1" on the way to "150" is therefore never sent.
    box->setKeyboardTracking(false);
    box->setToolTip(hint);
    // This is connected after setRange, so pulling the initial value into range does not reach the
    // editor as a change.
    connect(box, &QSpinBox::valueChanged, this, [this, setting](int value) { m_editor.changeSetting(setting, value); });
    // The box is recorded with its setting so settingBox and showControls can find it later.
    m_settingBoxes.append({setting, box});
    return box;
}

QWidget* DesignerPanel::buildFormGroup()
{
    auto* group = new QGroupBox(QStringLiteral("快递单参数调整(单位0.1mm)"));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("长度")), 0, 0);
    grid->addWidget(addSettingBox(EditorSetting::FormLength, QString()), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("高度")), 1, 0);
    grid->addWidget(addSettingBox(EditorSetting::FormHeight, QString()), 1, 1);

    auto* offsetCaption = new QLabel(QStringLiteral("打印内容整体偏移时 位置调整"));
    offsetCaption->setStyleSheet(QStringLiteral("color: red"));
    grid->addWidget(offsetCaption, 2, 0, 1, 2);
    m_offsetX = new QLineEdit;
    m_offsetX->setToolTip(QStringLiteral("水平方向整体移动距离，向左移动数值变小，向右数值变大（单位为0.1毫米）"));
    m_offsetY = new QLineEdit;
    m_offsetY->setToolTip(QStringLiteral("垂直方向整体移动距离，向上移动数值变小，向下数值变大（单位为0.1毫米）"));
    grid->addWidget(new QLabel(QStringLiteral("左边距")), 3, 0);
    grid->addWidget(m_offsetX, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("上边距")), 4, 0);
    grid->addWidget(m_offsetY, 4, 1);
    // Either edit sends both texts together, so the editor always gets the pair. textEdited fires
    // only for user typing, not for the setText calls in showControls.
    const auto offsetsEdited = [this] { m_editor.setOffsetTexts(m_offsetX->text(), m_offsetY->text()); };
    connect(m_offsetX, &QLineEdit::textEdited, this, offsetsEdited);
    connect(m_offsetY, &QLineEdit::textEdited, this, offsetsEdited);

    // The feed direction is chosen in the print dialog; here it is only kept, hidden.
    auto* directionLabel = new QLabel(QStringLiteral("进纸方向"));
    m_horizontal = new QRadioButton(QStringLiteral("水平"));
    m_vertical = new QRadioButton(QStringLiteral("垂直"));
    // The label and buttons still get grid cells, so showing them later needs no layout change.
    for (QWidget* w : std::initializer_list<QWidget*>{directionLabel, m_horizontal, m_vertical})
        w->hide();
    grid->addWidget(directionLabel, 5, 0);
    grid->addWidget(m_horizontal, 5, 1);
    grid->addWidget(m_vertical, 5, 2);
    // Only a user's click chooses a direction (and sets autoSetPrinter); showing one does not.
    connect(m_horizontal, &QRadioButton::clicked, this, [this] { m_editor.chooseDirection(0); });
    connect(m_vertical, &QRadioButton::clicked, this, [this] { m_editor.chooseDirection(1); });
    return group;
}

QWidget* DesignerPanel::buildSlotGroup(SlotGroup slotGroup)
{
    const bool recipient = slotGroup == SlotGroup::Recipient;
    auto* group = new QGroupBox(recipient ? QStringLiteral("买家数据打印选项") : QStringLiteral("卖家数据打印选项"));
    auto* grid = new QGridLayout(group);
    QList<QCheckBox*>& boxes = recipient ? m_recipientBoxes : m_senderBoxes;
    const int count = recipient ? FormEditor::RecipientCheckBoxes : FormEditor::SenderCheckBoxes;
    // Four columns for the buyer's sixteen, three for the seller's twelve: both groups four rows high.
    const int columns = recipient ? 4 : 3;
    for (int number = 1; number <= count; ++number) {
        auto* box = new QCheckBox;
        box->setToolTip(QStringLiteral("内容无法显示时，单击这里"));
        // A click only asks the editor to rescue that slot; the box's check state is never read
        // here.
        connect(box, &QCheckBox::clicked, this, [this, slotGroup, number] { m_editor.rescue(slotGroup, number); });
        // Box n, counted from 1, goes to row (n-1)/columns and column (n-1)%columns. For example,
        // buyer box 6 with 4 columns lands at row 1, column 1.
        grid->addWidget(box, (number - 1) / columns, (number - 1) % columns);
        boxes.append(box);
    }
    // This is ceiling division for the row after the boxes: 16 boxes in 4 columns and 12 boxes in
    // 3 columns both give row 4.
    const int row = (count + columns - 1) / columns;
    auto* define = new QPushButton(QStringLiteral("定义选项"));
    define->setToolTip(recipient ? QStringLiteral("定义收信人打印内容") : QStringLiteral("定义发信人打印内容"));
    connect(define, &QPushButton::clicked, this, [this, slotGroup] { Q_EMIT defineContentRequested(slotGroup); });
    (recipient ? m_defineRecipient : m_defineSender) = define;

    auto* row2 = new QHBoxLayout;
    row2->addWidget(define);
    row2->addWidget(new QLabel(QStringLiteral("邮码间距")));
    // The buyer group gets SxrPostSpacing and AmountBoxSpacing, the seller group only
    // FxrPostSpacing. AmountBoxSpacing therefore has exactly one box.
    row2->addWidget(addSettingBox(recipient ? EditorSetting::SxrPostSpacing : EditorSetting::FxrPostSpacing, TenthsHint));
    if (recipient) {
        row2->addWidget(new QLabel(QStringLiteral("金额间距")));
        row2->addWidget(addSettingBox(EditorSetting::AmountBoxSpacing, TenthsHint));
    }
    row2->addStretch();
    grid->addLayout(row2, row, 0, 1, columns);
    return group;
}

QSpinBox* DesignerPanel::settingBox(EditorSetting setting) const
{
    // A linear search over the registered boxes; a setting without a box gives nullptr.
    for (const auto& [s, box] : m_settingBoxes) {
        if (s == setting)
            return box;
    }
    return nullptr;
}

QCheckBox* DesignerPanel::checkBox(SlotGroup group, int number) const
{
    // Numbers start at 1. QList::value returns nullptr for an index out of range, so number 0, or
    // 17 in the buyer group, gives nullptr.
    return (group == SlotGroup::Recipient ? m_recipientBoxes : m_senderBoxes).value(number - 1);
}

QPushButton* DesignerPanel::defineButton(SlotGroup group) const
{
    return group == SlotGroup::Recipient ? m_defineRecipient : m_defineSender;
}

void DesignerPanel::showControls()
{
    for (const auto& [setting, box] : m_settingBoxes) {
        // The blocker keeps setValue from calling changeSetting, so showing a value never stores
        // it.
        const QSignalBlocker blocker(box);
        box->setValue(m_editor.shownValue(setting));
    }
    // This dereferences without a check, relying on the buyer group built in the constructor
    // having registered AmountBoxSpacing.
    settingBox(EditorSetting::AmountBoxSpacing)->setEnabled(m_editor.isAmountSpacingEnabled());
    // setText is skipped when the text is the same, because it would move the cursor of an edit
    // the user is typing in to the end.
    if (m_offsetX->text() != m_editor.offsetXText())
        m_offsetX->setText(m_editor.offsetXText());
    if (m_offsetY->text() != m_editor.offsetYText())
        m_offsetY->setText(m_editor.offsetYText());
    const QSignalBlocker h(m_horizontal);
    const QSignalBlocker v(m_vertical);
    // Any feed direction other than 1 is shown as horizontal.
    const bool vertical = m_editor.record().feedDirection() == 1;
    m_vertical->setChecked(vertical);
    m_horizontal->setChecked(!vertical);
}

void DesignerPanel::showCheckBoxes()
{
    for (SlotGroup group : {SlotGroup::Recipient, SlotGroup::Sender}) {
        const QList<SlotCheckBox> states = m_editor.checkBoxes(group);
        const QList<QCheckBox*>& boxes = group == SlotGroup::Recipient ? m_recipientBoxes : m_senderBoxes;
        // Only as many boxes as both lists cover are updated. Extra states are ignored, and extra
        // boxes keep their last caption and enabled state.
        for (qsizetype i = 0; i < boxes.size() && i < states.size(); ++i) {
            boxes[i]->setText(states[i].caption);
            boxes[i]->setEnabled(states[i].enabled);
        }
    }
}

} // namespace zorvex
