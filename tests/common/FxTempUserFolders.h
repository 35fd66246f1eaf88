// Points the user's folders (home, configuration, data, cache) at a temporary
// folder for the life of the object, so that a test never writes to the real
// home; the previous values come back afterwards.
#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <QtGlobal>

#include <utility>
#include <vector>

class FxTempUserFolders {
public:
    FxTempUserFolders() {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            m_saved.emplace_back(name, qgetenv(name));
            qputenv(name, m_root.filePath(QString::fromLatin1(name)).toLocal8Bit());
        }
    }
    ~FxTempUserFolders() {
        for (const auto& entry : m_saved)
            qputenv(entry.first, entry.second);
    }
    FxTempUserFolders(const FxTempUserFolders&) = delete;
    FxTempUserFolders& operator=(const FxTempUserFolders&) = delete;

    QString Path() const { return m_root.path(); }

private:
    QTemporaryDir m_root;
    std::vector<std::pair<const char*, QByteArray>> m_saved;
};
