/*
 * Rebuilds a FormModel from a TemplateSession. The session's setup resets the model; then the
 * icon, the amount cells, the sender, the recipient and the notes are placed from the record in
 * turn. The icon picture and the note texts are read from files, and their trouble is collected in
 * a FormBuildReport.
 */
#include "form/form_builder.h"

#include "common/error.h"
#include "form/icon_picture.h"
#include "form/note_files.h"
#include "template/template_session.h"

namespace zorvex {

namespace {

// The picture of a shown icon from the setting; a failure keeps the icon's picture.
void loadIconPicture(FormModel& form, const TemplateSession& session, FormBuildReport& report)
{
    // Set before the lookup, so a missing stored path or a failed load still reports the icon as
    // looked up.
    report.iconLookedUp = true;
    try {
        const std::optional<QString> path = IconPicture::storedPath(session.appDir());
        if (!path)
            return;
        form.setImage({ElementKind::Icon, 1}, IconPicture::load(*path));
        report.iconPath = *path;
    } catch (const Error& e) {
        // An Error during the load is turned into a sentence for the user, and the icon keeps the
        // picture it already had.
        report.problems.append(e.message() + QStringLiteral(" 图标保留原来的图片。"));
    }
}

} // namespace

FormSetup FormBuilder::setupOf(const TemplateSession& session)
{
    // A form counts as a remittance form only when a template is open and its name contains "汇款单".
    return FormSetup{CanvasScale{session.displayScale()}, session.canvasSize(),
                     session.isOpen() && session.name().contains(QStringLiteral("汇款单"))};
}

FormBuildReport FormBuilder::build(FormModel& form, const TemplateSession& session)
{
    const TemplateParams& record = session.record();
    // The icon is a fixed child of the canvas: its picture outlives the template shown before.
    const QImage picture = form.element({ElementKind::Icon, 1}).image;
    form.reset(setupOf(session));
    form.setImage({ElementKind::Icon, 1}, picture);
    form.placeIcon(record);
    FormBuildReport report;
    // The picture is looked up only for an open template whose record shows the icon.
    if (record.iconShown() && session.isOpen())
        loadIconPicture(form, session, report);
    form.placeAmountCells(record);
    form.createSender(record);
    form.createRecipient(record);
    form.createNotes(record);
    // This must follow createNotes, since loadNoteTexts counts the notes the model holds now.
    loadNoteTexts(form, session, report);
    return report;
}

void FormBuilder::loadNoteTexts(FormModel& form, const TemplateSession& session, FormBuildReport& report)
{
    if (!session.isOpen())
        return;
    const int count = form.count(ElementKind::Note);
    for (int n = 1; n <= count; ++n) {
        // A note whose file gives no text keeps its "留言n" placeholder; read is handed the report's
        // problem list.
        if (const std::optional<QString> text = NoteFiles::read(session.appDir(), session.name(), n, report.problems)) {
            form.setText({ElementKind::Note, n}, *text);
            report.noteTexts.insert(n, *text);
        }
    }
}


} // namespace zorvex
