/*
 * Holds the catalogue as a flat list of name and depth pairs, where an entry's subtree is the run
 * of deeper entries that follows it. load and save convert between the list and the GBK list file,
 * with depth written as leading tabs. add, remove and rename edit only the in-memory list; writing
 * it out is left to the caller. isValidName guards every name that later becomes part of a file
 * name, and rename applies it through checkName before anything changes.
 */
#include "template/template_list.h"

#include "common/error.h"
#include "common/gbk_text_file.h"

#include <QDir>
#include <QFileInfo>

namespace zorvex {

const QString TemplateList::ListFile = QStringLiteral("set/xinfeng_TreeView.List");
const QString TemplateList::NewEntryName = QStringLiteral("新单据");

// This is the fallback when no list file exists. Every built-in entry is at depth 0.
TemplateList TemplateList::builtIn()
{
    TemplateList list;
    for (const char16_t* name : {u"特快专递", u"京城快递", u"包裹单新", u"大田快递", u"国际特快", u"快递包裹单", u"圆通快递",
                                  u"热敏标签100×150", u"热敏标签100×180"})
        list.m_entries.append({QString::fromUtf16(name), 0});
    return list;
}

TemplateList TemplateList::load(const AppDir& appDir)
{
    const QString path = appDir.path(ListFile);
    if (!QFileInfo::exists(path))
        return builtIn();
    TemplateList list;
    for (const QString& line : GbkText::readLines(path)) {
        // Leading tabs and spaces each count as one level. For example, "\t\t 大田快递" loads as depth
        // 3 with name "大田快递". save writes tabs only, so any spaces come back as tabs.
        qsizetype depth = 0;
        while (depth < line.size() && (line.at(depth) == u'\t' || line.at(depth) == u' '))
            ++depth;
        list.m_entries.append({line.mid(depth), int(depth)});
    }
    return list;
}

void TemplateList::save(const AppDir& appDir) const
{
    QStringList lines;
    // For example, a depth-2 entry "国际特快" is written as "\t\t国际特快".
    for (const Entry& entry : m_entries)
        lines.append(QString(entry.depth, u'\t') + entry.name);
    const QString path = appDir.path(ListFile);
    // mkpath creates the set directory when it is missing, so the write can succeed.
    QDir().mkpath(QFileInfo(path).path());
    GbkText::writeLines(path, lines);
}

QStringList TemplateList::topLevelNames() const
{
    QStringList names;
    for (const Entry& entry : m_entries) {
        if (entry.depth == 0)
            names.append(entry.name);
    }
    return names;
}

int TemplateList::add(int selected)
{
    // Any invalid index, including -1 for no selection, appends the new entry at the top level.
    if (!isValidIndex(selected)) {
        m_entries.append({NewEntryName, 0});
        return size() - 1;
    }
    const int depth = m_entries.at(selected).depth;
    // The parent's subtree ends at the first later entry that is shallower than the selected one.
    int insertAt = selected + 1;
    while (insertAt < size() && m_entries.at(insertAt).depth >= depth)
        ++insertAt;
    m_entries.insert(insertAt, {NewEntryName, depth});
    return insertAt;
}

void TemplateList::remove(int index)
{
    if (!isValidIndex(index))
        return;
    // endOfSubtree gives one past the last deeper entry, so the entry and all its children go in
    // one call.
    m_entries.remove(index, endOfSubtree(index) - index);
}

void TemplateList::rename(int index, const QString& name)
{
    if (!isValidIndex(index))
        return;
    checkName(name);
    m_entries[index].name = name;
}

int TemplateList::find(const QString& text) const
{
    // Empty text finds nothing rather than matching the first entry.
    if (text.isEmpty())
        return -1;
    for (int i = 0; i < size(); ++i) {
        if (m_entries.at(i).name.contains(text))
            return i;
    }
    return -1;
}

int TemplateList::lastTopLevel(const QString& name) const
{
    // Scanning from the end makes duplicate names resolve to the last top-level match.
    for (int i = size() - 1; i >= 0; --i) {
        if (m_entries.at(i).depth == 0 && m_entries.at(i).name == name)
            return i;
    }
    return -1;
}

bool TemplateList::isValidName(const QString& name)
{
    // A leading space or tab would be read back by load as depth, which would move the entry and
    // shorten its name.
    if (name.isEmpty() || name.startsWith(u' ') || name.startsWith(u'\t'))
        return false;
    // ".." is rejected anywhere in the name, so "a..b" fails too.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        // A control character such as a newline would split the entry across two lines of the list
        // file.
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

void TemplateList::checkName(const QString& name)
{
    if (!isValidName(name))
        throw Error(QStringLiteral("单据名称“%1”不能用作文件名：名称不能为空，不能含有 /、\\、.. 或控制字符，也不能以空格或制表符开头。").arg(name));
}

int TemplateList::endOfSubtree(int index) const
{
    const int depth = m_entries.at(index).depth;
    int end = index + 1;
    // Only strictly deeper entries belong to the subtree, so the next sibling at the same depth
    // ends it. This differs from the >= test in add.
    while (end < size() && m_entries.at(end).depth > depth)
        ++end;
    return end;
}

} // namespace zorvex
