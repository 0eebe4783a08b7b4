/*
 * Derives the canvas setup from the open session and rebuilds all form elements from its record.
 */
#include "designer/form_builder.h"

#include "template/template_session.h"

namespace zorvex {

FormSetup FormBuilder::setupOf(const TemplateSession& session)
{
    return FormSetup{CanvasScale{session.displayScale()}, session.canvasSize(),
                     session.isOpen() && session.name().contains(QStringLiteral("汇款单"))};
}

void FormBuilder::build(FormModel& form, const TemplateSession& session)
{
    const TemplateParams& record = session.record();
    // reset comes first so every placement starts from the new scale and size.
    form.reset(setupOf(session));
    form.placeIcon(record);
    form.placeAmountCells(record);
    form.createSender(record);
    form.createRecipient(record);
    form.createNotes(record);
}

} // namespace zorvex
