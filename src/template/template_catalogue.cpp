/*
 * Drives the template list for the views. It loads and saves a TemplateList, tracks one selected
 * entry (-1 for none) and opens the selected top-level entry through TemplateSession. It also
 * copies pictures and parameter files between templates. Failures are shown through the Prompter
 * by showingError() instead of escaping, and signals tell views when the list, the selection or
 * the open template changed. Opening an entry records its name in set/moren_xinfeng, which
 * openDefault() reads back.
 */
#include "template/template_catalogue.h"

#include "barcode/barcode_sidecar.h"
#include "common/error.h"
#include "common/gbk_text_file.h"
#include "common/prompter.h"
#include "template/template_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zorvex {

const QString TemplateCatalogue::DefaultFile = QStringLiteral("set/moren_xinfeng");
const QString TemplateCatalogue::PasteWithoutCopyMessage = QStringLiteral("请先复制单据参数,再粘贴！");
const QString TemplateCatalogue::PictureDialogCaption = QStringLiteral("请选择一个jpg图片文件");
const QString TemplateCatalogue::PictureDialogFilter = QStringLiteral("图片文件(*.jpg)");

namespace {

bool isSameFile(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    // Canonical paths resolve links and "..", so two spellings of one file compare equal; a
    // missing file gives an empty path and counts as different.
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("无法读取文件 %1：%2").arg(path, file.errorString()));
    return file.readAll();
}

// Copies whole and atomically, so a failed copy leaves the target as it was.
void copyOver(const QString& source, const QByteArray& bytes, const QString& target)
{
    // Skipped when source and target are one file, for example pasting a template's parameters
    // onto itself.
    if (isSameFile(source, target))
        return;
    // The target's folder may not exist yet for a new template.
    QDir().mkpath(QFileInfo(target).path());
    writeFileAtomically(target, bytes);
}

} // namespace

TemplateCatalogue::TemplateCatalogue(TemplateSession& session, Prompter& prompter, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_prompter(prompter)
{
}

void TemplateCatalogue::select(int index)
{
    // Any index out of range means no selection.
    m_selected = m_list.isValidIndex(index) ? index : -1;
}

void TemplateCatalogue::loadList()
{
    // A failed load is reported and leaves the previous list in place, yet the selection is still
    // reset and listChanged still fires.
    showingError(m_prompter, [&] { m_list = TemplateList::load(m_session.appDir()); });
    m_selected = -1;
    Q_EMIT listChanged();
}

void TemplateCatalogue::openDefault()
{
    std::optional<QString> name;
    if (!showingError(m_prompter, [&] { name = GbkText::readFirstLine(m_session.appDir().path(DefaultFile)); }))
        return;
    // An unreadable file has been reported already; a missing first line or an empty name simply
    // opens nothing.
    if (!name || name->isEmpty())
        return;
    // Equal entries name the same files; the last one ends up selected.
    const int index = m_list.lastTopLevel(*name);
    // The recorded name may no longer be in the list.
    if (index < 0)
        return;
    select(index);
    Q_EMIT selectionChanged(index);
    // Opening also writes the same name back to the default file.
    openSelected();
}

void TemplateCatalogue::saveList()
{
    showingError(m_prompter, [&] { m_list.save(m_session.appDir()); });
}

bool TemplateCatalogue::openSelected()
{
    // Entries below the top level never open.
    if (!m_list.isValidIndex(m_selected) || m_list.at(m_selected).depth != 0)
        return false;
    const QString name = m_list.at(m_selected).name;
    // Called before the session opens the new name, even when that open then fails.
    if (m_beforeOpening)
        m_beforeOpening();
    std::optional<QString> pictureProblem;
    // A failed open returns false before templateOpened fires and before the default file is
    // touched; a picture problem is only a message, and the template still opens.
    if (!showingError(m_prompter, [&] { pictureProblem = m_session.open(name); }))
        return false;
    if (pictureProblem)
        m_prompter.message(*pictureProblem);
    Q_EMIT templateOpened();
    // Failures here are reported but do not undo the open, so the result stays true.
    showingError(m_prompter, [&] {
        const QString defaultPath = m_session.appDir().path(DefaultFile);
        QDir().mkpath(QFileInfo(defaultPath).path());
        GbkText::writeValue(defaultPath, name);
        m_list.save(m_session.appDir());
    });
    return true;
}

void TemplateCatalogue::search(const QString& text)
{
    // A negative index means no match, and the selection stays as it was.
    const int index = m_list.find(text);
    if (index < 0)
        return;
    select(index);
    Q_EMIT selectionChanged(index);
    openSelected();
}

void TemplateCatalogue::addEntry()
{
    // Inserts relative to the current selection, which may be -1.
    m_list.add(m_selected);
    Q_EMIT listChanged();
}

void TemplateCatalogue::deleteEntry()
{
    if (!m_list.isValidIndex(m_selected))
        return;
    m_list.remove(m_selected);
    // Indexes shift after a removal, so the selection is dropped instead of pointing at another
    // entry.
    m_selected = -1;
    Q_EMIT listChanged();
    Q_EMIT selectionChanged(-1);
}

bool TemplateCatalogue::renameEntry(int index, const QString& name)
{
    // A refused rename throws; showingError shows the reason and gives false.
    const bool renamed = showingError(m_prompter, [&] { m_list.rename(index, name); });
    // Also after a refusal, so a view that already shows the new text shows the old one again.
    Q_EMIT listChanged();
    return renamed;
}

void TemplateCatalogue::choosePicture()
{
    const QString name = selectedName();
    // A null name means nothing is selected.
    if (name.isNull())
        return;
    const std::optional<QString> chosen = m_prompter.openFileName(
        PictureDialogCaption, m_session.appDir().path(QStringLiteral("danju")), PictureDialogFilter);
    if (!chosen)
        return;
    const bool copied = showingError(m_prompter, [&] {
        TemplateList::checkName(name);
        // Only a picture that decodes may replace the old one.
        TemplateSession::loadPicture(*chosen);
        copyOver(*chosen, readWholeFile(*chosen), m_session.picturePath(name));
    });
    // Reopens the template so the session loads the new picture.
    if (copied)
        openSelected();
}

void TemplateCatalogue::copyParams()
{
    const QString name = selectedName();
    if (name.isNull())
        return;
    // Copying from an unusable entry clears both buffers, so the next paste asks for a copy first.
    const bool usable = TemplateList::isValidName(name) && QFileInfo::exists(m_session.paramsPath(name));
    // The buffers hold paths, not contents, so a paste reads the source files as they are at paste
    // time.
    m_copyBuffer = usable ? m_session.paramsPath(name) : QString();
    m_codesBuffer = usable ? BarcodeSidecar::path(m_session.appDir(), name) : QString();
}

void TemplateCatalogue::pasteParams()
{
    const QString name = selectedName();
    if (name.isNull())
        return;
    if (m_copyBuffer.isEmpty()) {
        m_prompter.message(PasteWithoutCopyMessage);
        return;
    }
    showingError(m_prompter, [&] {
        TemplateList::checkName(name);
        const QByteArray bytes = readWholeFile(m_copyBuffer);
        // A short file would leave a template that no longer opens.
        TemplateParams::fromBytes(bytes, m_copyBuffer);
        // The barcodes are part of the layout: the target gets the source's, or none. A codes
        // file that cannot be used stops the paste before anything is written.
        const QString codesTarget = BarcodeSidecar::path(m_session.appDir(), name);
        std::optional<QByteArray> codes;
        if (QFileInfo::exists(m_codesBuffer)) {
            codes = readWholeFile(m_codesBuffer);
            BarcodeSidecar::fromJson(*codes, m_codesBuffer);
        }
        // Both sources have been read and checked above, so writing starts only once nothing more
        // can fail on reading.
        copyOver(m_copyBuffer, bytes, m_session.paramsPath(name));
        if (codes)
            copyOver(m_codesBuffer, *codes, codesTarget);
        else if (QFileInfo::exists(codesTarget) && !QFile::remove(codesTarget))
            throw Error(QStringLiteral("无法删除文件 %1").arg(codesTarget));
    });
}

QString TemplateCatalogue::selectedName() const
{
    // Null rather than empty when nothing is selected; callers test isNull().
    return m_list.isValidIndex(m_selected) ? m_list.at(m_selected).name : QString();
}

} // namespace zorvex
