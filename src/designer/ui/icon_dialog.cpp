/*
 * Builds the icon dialog over an OverlayEditor and a FormEditor. The size boxes, the "使用图标" check
 * box and the find button change the icon at once through the overlay editor, and the arrow pad
 * moves it through the form editor. Opening calls overlays.openIconDialog, whose returned size
 * seeds both boxes. Every close goes through done, which hands the name box's path to
 * closeIconDialog, so each opening is matched by a closing call.
 */
#include "designer/ui/icon_dialog.h"

#include "common/prompter.h"
#include "common/screen_centre.h"
#include "designer/form_editor.h"
#include "form/icon_picture.h"
#include "designer/overlay_editor.h"
#include "designer/ui/arrow_pad.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace zorvex {

IconDialog::IconDialog(FormEditor& editor, OverlayEditor& overlays, QWidget* parent)
    : QDialog(parent), m_editor(editor), m_overlays(overlays)
{
    setWindowTitle(QStringLiteral("图表调整"));
    setObjectName(QStringLiteral("icon-dialog"));
    const QSize size = overlays.openIconDialog();
    // Both boxes share one factory. With keyboard tracking off, valueChanged fires on arrow steps
    // and finished edits rather than on each keystroke. Either box calls resizeIcon, which reads
    // both boxes.
    const auto sideBox = [this](int value) {
        auto* box = new QSpinBox;
        box->setRange(OverlayEditor::MinBox, OverlayEditor::MaxBox);
        box->setValue(value);
        box->setKeyboardTracking(false);
        connect(box, &QSpinBox::valueChanged, this, &IconDialog::resizeIcon);
        return box;
    };
    m_width = sideBox(size.width());
    m_height = sideBox(size.height());
    m_shown = new QCheckBox(QStringLiteral("使用图标"));
    m_shown->setChecked(overlays.isIconShown());
    // The check box writes straight to the overlay editor; nothing waits for "返回".
    connect(m_shown, &QCheckBox::toggled, this, [this](bool on) { m_overlays.setIconShown(on); });
    m_name = new QLineEdit(overlays.iconPath());
    m_name->setMinimumWidth(260);
    auto* find = new QToolButton;
    find->setText(QStringLiteral("…"));
    find->setToolTip(QStringLiteral("查找图标文件"));
    connect(find, &QToolButton::clicked, this, &IconDialog::findPicture);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("图标宽度")), 0, 0);
    grid->addWidget(m_width, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("高度")), 0, 2);
    grid->addWidget(m_height, 0, 3);
    grid->addWidget(m_shown, 1, 0, 1, 4);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("图标名称")));
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(find);

    auto* pad = new ArrowPad(QStringLiteral("图表位置调整"),
                             [this](QPoint delta) { m_editor.nudge(OverlayEditor::icon(), delta); });
    auto* unit = new QLabel(QStringLiteral("(位置0.26mm)"));
    auto* padRow = new QHBoxLayout;
    padRow->addWidget(pad);
    padRow->addWidget(unit, 0, Qt::AlignBottom);
    padRow->addStretch();

    auto* back = new QPushButton(QStringLiteral("返回"));
    back->setDefault(true);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(padRow);
    layout->addLayout(nameRow);
    layout->addLayout(buttons);
    adjustSize();
    move(twoThirdsAcrossScreen(this->size()));
}

void IconDialog::resizeIcon()
{
    // The raw values are stored first, and only the boxes are then raised to MinIconSide. If
    // MinIconSide is 10 and a width of 4 is typed, setIconSize gets width 4 and the width box then
    // reads 10.
    m_overlays.setIconSize(QSize(m_width->value(), m_height->value()));
    // A side below 10 is raised on the arrows as on the icon.
    const QSize shown(std::max(m_width->value(), int(OverlayEditor::MinIconSide)),
                      std::max(m_height->value(), int(OverlayEditor::MinIconSide)));
    // Blocking both boxes keeps the setValue calls below from emitting valueChanged and entering
    // resizeIcon again.
    const QSignalBlocker w(m_width);
    const QSignalBlocker h(m_height);
    m_width->setValue(shown.width());
    m_height->setValue(shown.height());
}

void IconDialog::findPicture()
{
    // With the name box empty, the file dialog gets an empty folder; otherwise it opens in the
    // folder of the current path, made absolute by QFileInfo.
    const QString folder = m_name->text().isEmpty() ? QString() : QFileInfo(m_name->text()).absolutePath();
    const std::optional<QString> path =
        m_editor.prompter().openFileName(QStringLiteral("查找图标文件"), folder, IconPicture::FileFilter);
    // The name box changes only when a path comes back and chooseIconFile accepts it, so no path
    // or a refused file leaves the old name shown.
    if (path && m_overlays.chooseIconFile(*path))
        m_name->setText(*path);
}

void IconDialog::done(int result)
{
    // Every way out ("返回", Esc, the close box) remembers the picture path, as "返回" does.
    showingError(m_editor.prompter(), [&] { m_overlays.closeIconDialog(m_name->text()); });
    QDialog::done(result);
}

} // namespace zorvex
