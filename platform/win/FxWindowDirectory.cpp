/*
 * Keeps one process-wide table of window handles, where a handle is a number that stands for a
 * local window object or for a socket path. Both kinds draw on the same counter, so a handle is in
 * one map at most and a lookup of the other kind comes back empty. Table accesses share one mutex,
 * which does not cover what a caller does with a returned pointer.
 */
#include "FxWindowDirectory.h"

#include "FxPrivateRuntimeDir.h"

#include <QMap>

#include <mutex>

namespace {

struct LocalEntry {
    FxNativeWindow* window;
    QString className;
    QString title;
};

struct Directory {
    std::mutex mutex;
    uintptr_t nextId = 0x10000;
    QMap<uintptr_t, LocalEntry> local;
    QMap<uintptr_t, QString> remote;
    QMap<QString, uintptr_t> remoteByPath;

    // Call with the mutex held. The counter moves first, so the handles run 0x10004, 0x10008 and
    // so on.
    HWND NewHandle() {
        nextId += 4;
        return reinterpret_cast<HWND>(nextId);
    }
};

Directory& Dir() {
    static Directory* directory = new Directory; // outlives every static destructor
    return *directory;
}

uintptr_t Id(HWND handle) {
    return reinterpret_cast<uintptr_t>(handle);
}

} // namespace

QString FxWindowDirectory::SocketFolder(const QString& className, const QString& title) {
    const QString runtime = FxPrivateRuntimeDir();
    if (runtime.isEmpty())
        return QString();
    // The newline keeps the parts apart: without it, class "ab" with title "c" and class "a" with
    // title "bc" would share a key.
    return runtime + QStringLiteral("/win-") + FxNameKey(className + QLatin1Char('\n') + title);
}

HWND FxWindowDirectory::AddLocal(FxNativeWindow* window, const QString& className, const QString& title) {
    Directory& dir = Dir();
    std::lock_guard<std::mutex> lock(dir.mutex);
    const HWND handle = dir.NewHandle();
    dir.local.insert(Id(handle), LocalEntry{window, className, title});
    return handle;
}

void FxWindowDirectory::RemoveLocal(HWND handle) {
    Directory& dir = Dir();
    std::lock_guard<std::mutex> lock(dir.mutex);
    dir.local.remove(Id(handle));
}

HWND FxWindowDirectory::FindLocal(const QString& className, const QString& title) {
    Directory& dir = Dir();
    std::lock_guard<std::mutex> lock(dir.mutex);
    for (auto it = dir.local.cbegin(); it != dir.local.cend(); ++it)
        if (it->className == className && it->title == title)
            return reinterpret_cast<HWND>(it.key());
    return nullptr;
}

FxNativeWindow* FxWindowDirectory::LocalWindow(HWND handle) {
    Directory& dir = Dir();
    std::lock_guard<std::mutex> lock(dir.mutex);
    auto it = dir.local.constFind(Id(handle));
    // The directory does not own the window, so RemoveLocal has to come before the window is
    // destroyed.
    return it == dir.local.cend() ? nullptr : it->window;
}

HWND FxWindowDirectory::AddRemote(const QString& path) {
    Directory& dir = Dir();
    std::lock_guard<std::mutex> lock(dir.mutex);
    // A known path gets its first handle again, so handles of one path compare equal.
    auto known = dir.remoteByPath.constFind(path);
    if (known != dir.remoteByPath.cend())
        return reinterpret_cast<HWND>(*known);
    const HWND handle = dir.NewHandle();
    dir.remote.insert(Id(handle), path);
    dir.remoteByPath.insert(path, Id(handle));
    return handle;
}

QString FxWindowDirectory::RemotePath(HWND handle) {
    Directory& dir = Dir();
    std::lock_guard<std::mutex> lock(dir.mutex);
    return dir.remote.value(Id(handle));
}
