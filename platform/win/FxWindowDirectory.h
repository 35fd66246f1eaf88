// The handles of windows: published windows of this process, and windows of
// other processes found through their sockets.
#pragma once

#include "FxWinTypes.h"

#include <QString>

class FxNativeWindow;

class FxWindowDirectory {
public:
    // The folder that holds the sockets of every window with this class and title.
    static QString SocketFolder(const QString& className, const QString& title);

    static HWND AddLocal(FxNativeWindow* window, const QString& className, const QString& title);
    static void RemoveLocal(HWND handle);
    // The first published window of this process with this class and title.
    static HWND FindLocal(const QString& className, const QString& title);
    static FxNativeWindow* LocalWindow(HWND handle);

    // The handle of another process's window behind the socket at `path`.
    static HWND AddRemote(const QString& path);
    // The socket path of a handle from AddRemote, or empty.
    static QString RemotePath(HWND handle);
};
