#pragma once

#include "form/form_model.h"
#include "template/template_params.h"

#include <QString>
#include <QStringList>

namespace zorvex {

class Prompter;

// The logic of the content dialogs "订单打印字段选择" (recipient) and "通讯单据用户字段选择"
// (sender): the table's fields on the left, the template's slot fields on the right,
// the postal-code field and spacing, and for the recipient the alignment of each slot place.
// It works on the record in memory: alignments are stored the moment they are chosen, the rest
// by store() ("保存"). Messages go through the Prompter; rows are 0-based, -1 for none.
class ContentSlotEditor {
public:
    static const QString RecipientCaption;
    static const QString SenderCaption;
    static const QString ChooseLeftMessage;
    static const QString ChooseRightMessage;
    static const QString AtTopMessage;
    static const QStringList Alignments;
    static constexpr int RecipientSlotsStored = 30;
    // Sender entries 51..60 of the record belong to the capital characters.
    static constexpr int SenderSlotsStored = TemplateParams::SenderSlotEntries;
    static constexpr int SpacingMinimum = 0;
    static constexpr int SpacingMaximum = 1000;
    static constexpr int SpacingStep = 2;

    ContentSlotEditor(SlotGroup group, TemplateParams& record, QStringList tableFields, Prompter& prompter);

    SlotGroup group() const { return m_group; }
    QString caption() const;
    bool hasAlignment() const { return m_group == SlotGroup::Recipient; }

    const QStringList& available() const { return m_available; }
    const QStringList& chosen() const { return m_chosen; }
    const QString& postalField() const { return m_postal; }
    int spacing() const { return m_spacing; }
    int availableRow() const { return m_availableRow; }
    int chosenRow() const { return m_chosenRow; }
    const QString& alignmentShown() const { return m_alignmentShown; }

    void selectAvailable(int row);
    // Also shows the alignment stored for that place.
    void selectChosen(int row);

    void add();          // "添加", or a double click in the left list
    void addAll();       // "全选"
    void moveUp();       // "上移"
    void moveDown();     // "下移"
    void remove();       // "删除"
    void removeAll();    // "全删除"
    void takePostal();   // "↓"
    void clearPostal();  // "↑"
    void setSpacing(int tenths);
    // Stores the alignment for the selected place at once; places above 60 have none.
    void chooseAlignment(const QString& alignment);
    // "保存": slot fields (the first 30 recipient or 50 sender), count, postal field, spacing.
    void store();

private:
    SlotGroup m_group;
    TemplateParams& m_record;
    Prompter& m_prompter;
    QStringList m_available;
    QStringList m_chosen;
    QString m_postal;
    int m_spacing = 0;
    int m_availableRow = -1;
    int m_chosenRow = -1;
    QString m_alignmentShown;
};

} // namespace zorvex
