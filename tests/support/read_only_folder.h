#pragma once

#include <QString>
#include <QStringList>

namespace zorvex::test {

// While one lives, the folder `root` and everything in it cannot be written by this process:
// every file and folder loses its write permission, and a process running as root (whom
// permissions do not stop) acts as the unprivileged user "nobody" (the folder and the folders
// above it are opened for reading to let that user in). Everything is given back at the end.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString root);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    QString m_root;
    QStringList m_paths;
    bool m_switchedUser = false;
};

} // namespace zorvex::test
