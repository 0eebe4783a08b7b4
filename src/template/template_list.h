#pragma once

#include "common/app_dir.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zorvex {

// The template catalogue's list: entries in display order, each with its depth (0 = a template;
// deeper entries only come from a hand-edited list file and never open). Kept in
// set/xinfeng_TreeView.List as one line per entry, indented by one tab per level.
class TemplateList {
public:
    struct Entry {
        QString name;
        int depth = 0;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    static const QString ListFile;
    static const QString NewEntryName;

    // The entries the program offers when there is no list file.
    static TemplateList builtIn();
    // From the list file when it exists, else the built-in list. Throws Error on an unreadable file.
    static TemplateList load(const AppDir& appDir);
    void save(const AppDir& appDir) const;

    const QList<Entry>& entries() const { return m_entries; }
    int size() const { return int(m_entries.size()); }
    bool isValidIndex(int index) const { return index >= 0 && index < size(); }
    const Entry& at(int index) const { return m_entries.at(index); }
    QStringList topLevelNames() const;

    // Appends "新单据" as the last entry at the level of `selected` (the top level when -1);
    // returns its index.
    int add(int selected);
    // Removes the entry and every entry below it.
    void remove(int index);
    // Renames in place; throws Error with the reason when `name` is not usable as a file name.
    void rename(int index, const QString& name);

    // First entry whose name contains `text` (compared as characters), or -1.
    int find(const QString& text) const;
    // Last top-level entry named exactly `name`, or -1.
    int lastTopLevel(const QString& name) const;

    // A name goes into file names under danju/: it must not be empty, hold a path separator,
    // "..", or a control character, nor start with a space or tab (those read back as depth).
    static bool isValidName(const QString& name);
    static void checkName(const QString& name);

private:
    int endOfSubtree(int index) const;

    QList<Entry> m_entries;
};

} // namespace zorvex
