#pragma once

#include "designer/form_model.h"

namespace zorvex {

class TemplateSession;

// Builds the form of the open template from its record, without the designer: the editor's
// canvas, print current, batch printing, the command line and previews all start from it.
namespace FormBuilder {

// The canvas of the open template: its scale, its size, and whether it is a remittance form
// ("汇款单" in the name), whose amount cells are laid out.
FormSetup setupOf(const TemplateSession& session);

// Every element again from the record: the icon, amount cells, sender and recipient slots with
// their postal digits and capitals, and the notes.
void build(FormModel& form, const TemplateSession& session);

} // namespace FormBuilder

} // namespace zorvex
