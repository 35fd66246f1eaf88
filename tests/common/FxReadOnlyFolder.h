#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

#include <unistd.h>

// Keeps the program from making files in a folder for the life of the object: read-only modes,
// and for root, whom modes do not stop, the immutable attribute.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : m_folder(folder) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        m_immutable = geteuid() == 0 && QProcess::execute("chattr", {"+i", folder}) == 0;
        m_held = geteuid() != 0 || m_immutable;
    }
    ~ReadOnlyFolder() {
        if (m_immutable)
            QProcess::execute("chattr", {"-i", m_folder});
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
    bool Held() const { return m_held; }

private:
    QString m_folder;
    bool m_immutable = false;
    bool m_held = false;
};
