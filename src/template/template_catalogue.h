#pragma once

#include "template/template_list.h"

#include <QObject>
#include <QString>

#include <functional>

namespace zorvex {

class Prompter;
class TemplateSession;

// The commands of the template catalogue: opening a template on click, by search and at
// start-up, adding, deleting and renaming entries, choosing a background picture, and copying
// parameter files between templates. It owns the list and the selection; the open template lives
// in the TemplateSession. Pasting parameters brings the barcodes of the copied template with them.
// Every command reports its failures through the Prompter and returns
// normally, so callers on the UI thread need no exception handling.
class TemplateCatalogue : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TemplateCatalogue)
public:
    static const QString DefaultFile;
    static const QString PasteWithoutCopyMessage;
    static const QString PictureDialogCaption;
    static const QString PictureDialogFilter;

    TemplateCatalogue(TemplateSession& session, Prompter& prompter, QObject* parent = nullptr);

    const TemplateList& list() const { return m_list; }
    TemplateSession& session() { return m_session; }
    // The entry the context-menu commands act on; -1 for none.
    int selected() const { return m_selected; }
    void select(int index);

    // Start-up: the list from its file (else the built-in one), then the remembered template,
    // the last top-level entry named as in set/moren_xinfeng.
    void loadList();
    void openDefault();
    // The save command writes the list too.
    void saveList();

    // Runs before a template is opened over the open one (the designer offers to save unsaved
    // layout work there).
    void setBeforeOpening(std::function<void()> step) { m_beforeOpening = std::move(step); }

    // A click on the list: opens the selected top-level entry, remembers it as the default and
    // saves the list. Returns false when nothing was opened.
    bool openSelected();
    // Selects and opens the first entry whose name contains `text`.
    void search(const QString& text);

    void addEntry();
    void deleteEntry();
    bool renameEntry(int index, const QString& name);
    void choosePicture();
    void copyParams();
    void pasteParams();
    const QString& copyBuffer() const { return m_copyBuffer; }

Q_SIGNALS:
    void listChanged();
    // The catalogue moved the selection itself (search, start-up, deletion).
    void selectionChanged(int index);
    // A template was opened: bind the current record and rebuild the canvas from the session.
    void templateOpened();

private:
    QString selectedName() const;

    TemplateSession& m_session;
    Prompter& m_prompter;
    TemplateList m_list = TemplateList::builtIn();
    int m_selected = -1;
    QString m_copyBuffer;
    QString m_codesBuffer; // the codes file beside the copied parameter file
    std::function<void()> m_beforeOpening;
};

} // namespace zorvex
