/*
 * Builds the barcode dialog from a start element, the order fields and the form size in
 * millimetres, then reads an element back from its widgets. element() copies the start element and
 * overwrites only what the dialog shows. accept() passes that element and the form size to
 * BarcodeElementRules::problem and closes only when no problem comes back; otherwise the red label
 * shows the reason until a watched input changes. showKind enables just the size boxes that apply
 * to the chosen code type.
 */
#include "designer/ui/barcode_element_dialog.h"

#include "common/screen_centre.h"
#include "designer/barcode_element_rules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zorvex {

namespace {

// Decimals and range are set before the value, so the start value is rounded to those decimals and
// clamped into the range by the spin box.
QDoubleSpinBox* mmBox(BarcodeElementRules::Range range, int decimals, double step, double value)
{
    auto* box = new QDoubleSpinBox;
    box->setRange(range.minimum, range.maximum);
    box->setDecimals(decimals);
    box->setSingleStep(step);
    box->setSuffix(QStringLiteral(" 毫米"));
    box->setValue(value);
    return box;
}

} // namespace

BarcodeElementDialog::BarcodeElementDialog(Purpose purpose, const BarcodeElement& start, const QStringList& fields,
                                           QSizeF formMm, QWidget* parent)
    : QDialog(parent), m_start(start), m_formMm(formMm)
{
    setWindowTitle(purpose == Purpose::Add ? QStringLiteral("添加条码") : QStringLiteral("条码属性"));
    setObjectName(QStringLiteral("barcode-element-dialog"));

    m_type = new QComboBox;
    m_type->addItem(QStringLiteral("Code 128 条码"), int(BarcodeType::Code128));
    m_type->addItem(QStringLiteral("二维码"), int(BarcodeType::Qr));
    // Any type other than Qr selects index 0, the Code 128 item.
    m_type->setCurrentIndex(start.type == BarcodeType::Qr ? 1 : 0);

    m_useField = new QRadioButton(QStringLiteral("订单字段"));
    m_useText = new QRadioButton(QStringLiteral("固定文字"));
    auto* source = new QButtonGroup(this);
    source->addButton(m_useField);
    source->addButton(m_useText);
    m_field = new QComboBox;
    m_field->addItems(fields);
    // A field the element prints that the list lacks is appended so setCurrentText can select it;
    // if no item matches, the current index is left unchanged.
    if (!start.field.isEmpty() && !fields.contains(start.field))
        m_field->addItem(start.field);
    m_field->setCurrentText(start.field);
    m_text = new QLineEdit(start.text.value_or(QString()));
    m_text->setPlaceholderText(QStringLiteral("例如 店铺网址或退货地址"));
    m_text->setMinimumWidth(240);
    (start.text ? m_useText : m_useField)->setChecked(true);
    // Only m_useField's toggled is connected, because in the exclusive group both buttons flip
    // together and one signal covers both directions.
    const auto showSource = [this] {
        m_field->setEnabled(m_useField->isChecked());
        m_text->setEnabled(m_useText->isChecked());
    };
    connect(m_useField, &QRadioButton::toggled, this, showSource);
    showSource();

    m_module = mmBox(BarcodeElementRules::ModuleMm, 2, 0.01, start.moduleMm);
    m_height = mmBox(BarcodeElementRules::HeightMm, 1, 1, start.heightMm);
    m_size = mmBox(BarcodeElementRules::SizeMm, 1, 1, start.sizeMm);
    m_rotation = new QComboBox;
    for (const int degrees : {0, 90, 180, 270})
        m_rotation->addItem(QStringLiteral("%1°").arg(degrees), degrees);
    m_rotation->setCurrentIndex(m_rotation->findData(start.rotation));
    m_humanReadable = new QCheckBox(QStringLiteral("在条码下方印出文字"));
    m_humanReadable->setChecked(start.humanReadable);
    // The place may lie anywhere a form can reach; whether the code fits is checked on "确定".
    m_x = mmBox({0.0, BarcodeElementRules::SizeMm.maximum * 5}, 1, 1, start.xMm);
    m_y = mmBox({0.0, BarcodeElementRules::SizeMm.maximum * 5}, 1, 1, start.yMm);

    auto* sourceGrid = new QGridLayout;
    sourceGrid->addWidget(m_useField, 0, 0);
    sourceGrid->addWidget(m_field, 0, 1);
    sourceGrid->addWidget(m_useText, 1, 0);
    sourceGrid->addWidget(m_text, 1, 1);
    auto* sourceGroup = new QGroupBox(QStringLiteral("印什么"));
    sourceGroup->setLayout(sourceGrid);

    auto* sizes = new QFormLayout;
    sizes->addRow(QStringLiteral("模块宽度"), m_module);
    sizes->addRow(QStringLiteral("条高"), m_height);
    sizes->addRow(QStringLiteral("二维码边长"), m_size);
    sizes->addRow(QStringLiteral("旋转"), m_rotation);
    sizes->addRow(QString(), m_humanReadable);
    auto* place = new QHBoxLayout;
    place->addWidget(new QLabel(QStringLiteral("左")));
    place->addWidget(m_x);
    place->addWidget(new QLabel(QStringLiteral("上")));
    place->addWidget(m_y);
    sizes->addRow(QStringLiteral("位置"), place);
    auto* sizeGroup = new QGroupBox(QStringLiteral("尺寸和位置"));
    sizeGroup->setLayout(sizes);

    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("barcode-problem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #c00000"));
    // Hidden until accept() finds a problem.
    m_problem->hide();

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // As the default button, 确定 is what Enter triggers, so Enter runs the same rules check.
    ok->setDefault(true);
    // accepted goes to the overriding accept(), which checks the rules first, rather than straight
    // to QDialog::accept.
    connect(buttons, &QDialogButtonBox::accepted, this, &BarcodeElementDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(new QLabel(QStringLiteral("类型")));
    typeRow->addWidget(m_type, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(typeRow);
    layout->addWidget(sourceGroup);
    layout->addWidget(sizeGroup);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);

    connect(m_type, &QComboBox::currentIndexChanged, this, &BarcodeElementDialog::showKind);
    // The first call sets the enabled boxes for the start type; the connection above keeps them in
    // step with later choices.
    showKind();
    // A reason shown for earlier values goes as soon as one of them changes.
    const auto changed = [this] { m_problem->hide(); };
    for (QComboBox* box : {m_type, m_field, m_rotation})
        connect(box, &QComboBox::currentIndexChanged, this, changed);
    for (QDoubleSpinBox* box : {m_module, m_height, m_size, m_x, m_y})
        connect(box, &QDoubleSpinBox::valueChanged, this, changed);
    connect(m_useField, &QRadioButton::toggled, this, changed);
    connect(m_text, &QLineEdit::textChanged, this, changed);
    adjustSize();
    // Room for a two-line reason without the dialog growing under the seller's pointer.
    setMinimumWidth(std::max(width(), 420));
    move(twoThirdsAcrossScreen(size()));
}

void BarcodeElementDialog::showKind()
{
    // Choosing Qr disables the module-width and bar-height boxes and enables the side length;
    // disabled boxes still feed their values into element().
    const bool qr = m_type->currentData().toInt() == int(BarcodeType::Qr);
    m_module->setEnabled(!qr);
    m_height->setEnabled(!qr);
    m_size->setEnabled(qr);
}

BarcodeElement BarcodeElementDialog::element() const
{
    // Starting from a copy keeps every member the dialog does not show.
    BarcodeElement e = m_start;
    e.type = BarcodeType(m_type->currentData().toInt());
    // Exactly one source is kept: fixed text stores the text, even when empty, and clears the
    // field; the field choice resets the text.
    if (m_useText->isChecked()) {
        e.text = m_text->text();
        e.field.clear();
    } else {
        e.text.reset();
        e.field = m_field->currentText();
    }
    e.moduleMm = m_module->value();
    e.heightMm = m_height->value();
    e.sizeMm = m_size->value();
    e.rotation = m_rotation->currentData().toInt();
    e.humanReadable = m_humanReadable->isChecked();
    e.xMm = m_x->value();
    e.yMm = m_y->value();
    return e;
}

void BarcodeElementDialog::accept()
{
    // An empty optional means the element passes on this form, and only then does the dialog close
    // as Accepted.
    const std::optional<QString> problem = BarcodeElementRules::problem(element(), m_formMm);
    if (!problem) {
        QDialog::accept();
        return;
    }
    // The dialog stays open, and any watched input hides the reason again.
    m_problem->setText(*problem);
    m_problem->show();
}

} // namespace zorvex
