#pragma once

#include <QString>

namespace zorvex {

// The working folder (AppDir) and the one resolver for every path under it. Relative paths may
// use `/` or `\`, doubled separators name the same file, and each name is matched against what
// exists without regard to letter case (`set/tubiaoName` and `set/tubiaoname` are one file).
class AppDir {
public:
    AppDir() = default;
    explicit AppDir(QString root);

    // The working folder to use: `explicitDir` when given, else $ZORVEX_HOME, else the
    // executable's folder when it holds `data/`, else $XDG_DATA_HOME/zorvex (~/.local/share/zorvex).
    static AppDir locate(const QString& explicitDir = {});

    const QString& root() const { return m_root; }
    bool exists() const;
    // Whether this process may create and change files in the folder and its data/ folder
    // (the databases' journals live beside them), judged by the effective user.
    bool isWritable() const;

    // Absolute path of `relative`: existing components are found case-insensitively; missing
    // ones keep the spelling given, so new files get the program's own spelling.
    QString path(const QString& relative) const;
    bool fileExists(const QString& relative) const;

private:
    QString m_root;
};

} // namespace zorvex
