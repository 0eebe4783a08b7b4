#pragma once

#include "form/form_model.h"

#include <QMap>
#include <QStringList>

namespace zorvex {

class TemplateSession;

// What building a form found besides the form: the icon picture it loaded, the note texts the
// files gave, and sentences for the user about files it had to pass over.
struct FormBuildReport {
    // Whether the icon was shown, so its picture was looked up, and the file it now shows (empty
    // when none was loaded).
    bool iconLookedUp = false;
    QString iconPath;
    QMap<int, QString> noteTexts; // note n -> text read from its file
    QStringList problems;
};

// Builds the form of the open template from its record, without the designer: the editor's
// canvas, print current, batch printing, the command line and previews all start from it.
namespace FormBuilder {

// The canvas of the open template: its scale, its size, and whether it is a remittance form
// ("汇款单" in the name), whose amount cells are laid out.
FormSetup setupOf(const TemplateSession& session);

// Every element again from the record: the icon, amount cells, sender and recipient slots with
// their postal digits and capitals, and the notes with their texts from the note files. A shown
// icon loads the picture set/tubiaoName names; without one, or when it cannot be decoded, the
// icon keeps the picture it showed before. Never throws for a note or picture file.
FormBuildReport build(FormModel& form, const TemplateSession& session);

// The texts of notes 1..count of the open template from their files into the form.
void loadNoteTexts(FormModel& form, const TemplateSession& session, FormBuildReport& report);

} // namespace FormBuilder

} // namespace zorvex
