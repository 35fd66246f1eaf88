/*
 * Finds windows by class and title and delivers messages to them, inside this process or, for
 * WM_COPYDATA, over a Unix socket to another one. FindWindowW prefers a local window and otherwise
 * registers the first socket that accepts a connection; SendMessageTimeoutW later resolves that
 * handle to its path and connects afresh. A remote send consists of a request, a reply and a
 * confirmation under one shared deadline. SendMessageA tries the folder picker, then a published
 * local window, then a Qt widget through the native event handlers.
 */
#include "FxWinMessages.h"

#include "FxCopyDataWire.h"
#include "FxNativeWindow.h"
#include "FxOwnFilesQt.h"
#include "FxWinShellFolders.h"
#include "FxWindowDirectory.h"

#include <QAbstractEventDispatcher>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <QDir>
#include <QThread>

#include <chrono>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A connected socket that closes itself.
class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor twice, and by then its number may belong to another
    // open file.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// Refused is kept apart from Failed because FindWindowW removes the socket file only on a refusal.
enum class ConnectResult { Connected, Refused, Failed };

// Connects to a window's socket and makes sure the listener is this user.
ConnectResult ConnectToWindow(const QString& path, int& fdOut) {
    const QByteArray native = path.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The comparison leaves room for the terminating zero, which the zero-initialized address
    // supplies.
    if (native.size() >= static_cast<int>(sizeof(address.sun_path)))
        return ConnectResult::Failed;
    std::memcpy(address.sun_path, native.constData(), native.size());
    // Non-blocking, so that WriteAll and ReadReply can wait in poll, where the deadline applies.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return ConnectResult::Failed;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        // Saved first, because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return error == ECONNREFUSED ? ConnectResult::Refused : ConnectResult::Failed;
    }
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
        credentials.uid != ::geteuid()) {
        ::close(fd);
        return ConnectResult::Failed;
    }
    // Set only on success; from here the caller owns the descriptor and must close it.
    fdOut = fd;
    return ConnectResult::Connected;
}

int MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Clamped at 0 because poll takes a negative timeout as waiting forever. With 0, poll still
    // checks once without waiting.
    return left > 0 ? static_cast<int>(left) : 0;
}

bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // After an interrupting signal the loop computes the remaining time again, so signals do
        // not extend the wait.
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, MillisecondsLeft(deadline));
        // A hang-up or error also counts as ready; the caller's next send or recv then finds out
        // what happened.
        if (ready > 0)
            return (entry.revents & events) != 0 || (entry.revents & (POLLHUP | POLLERR)) != 0;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

bool WriteAll(int fd, const QByteArray& bytes, Clock::time_point deadline) {
    int written = 0;
    while (written < bytes.size()) {
        // A send may take only part: of 100 bytes it may accept 60, and the next round sends 40
        // from offset 60. MSG_NOSIGNAL turns a closed peer into an error return instead of a
        // SIGPIPE that could end the process.
        const ssize_t n = ::send(fd, bytes.constData() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        if (!WaitFor(fd, POLLOUT, deadline))
            return false;
    }
    return true;
}

bool ReadReply(int fd, Clock::time_point deadline, LRESULT& result) {
    QByteArray reply;
    while (reply.size() < kFxCopyDataReplyBytes) {
        char buffer[kFxCopyDataReplyBytes];
        // Asks only for the missing bytes, so the buffer cannot overflow. A result of 0 means the
        // peer closed before the reply was complete.
        const ssize_t n = ::recv(fd, buffer, kFxCopyDataReplyBytes - reply.size(), 0);
        if (n > 0) {
            reply.append(buffer, static_cast<int>(n));
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return false;
        if (!WaitFor(fd, POLLIN, deadline))
            return false;
    }
    return FxDecodeCopyDataReply(reply, result);
}

LRESULT SendToLocalWindow(FxNativeWindow* window, HWND handle, UINT message, WPARAM wParam, LPARAM lParam,
                          DWORD_PTR* result) {
    // The message is dispatched by a direct call, so it has to happen on the window's own thread;
    // other threads are refused, not queued.
    if (window->thread() != QThread::currentThread()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    MSG msg;
    msg.hwnd = handle;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    const LRESULT answer = window->DispatchNativeMessage(msg);
    if (result)
        *result = static_cast<DWORD_PTR>(answer);
    // 1 means delivered. The window's own answer, which may be 0, travels separately through
    // result.
    return 1;
}

LRESULT SendCopyDataToRemote(const QString& path, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                             DWORD_PTR* result) {
    const auto* record = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // Checked before the size is cast to int below. A null lpData is accepted only together with a
    // size of 0.
    if (!record || record->cbData > kFxMaxCopyDataBytes || (record->cbData && !record->lpData)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Fixed once for all three steps: if sending uses 300 of 1000 ms, the reply and the
    // confirmation share the remaining 700.
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int fd = -1;
    if (ConnectToWindow(path, fd) != ConnectResult::Connected) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Socket socket(fd);
    FxCopyDataRequest request;
    request.wParam = wParam;
    request.dwData = static_cast<DWORD>(record->dwData);
    request.data = QByteArray(static_cast<const char*>(record->lpData), static_cast<int>(record->cbData));
    LRESULT answer = 0;
    // The confirmation tells the receiver that we still wait: only then does it handle
    // the request. After a time-out we go on alone, and the request must stay unhandled.
    if (!WriteAll(socket.Fd(), FxEncodeCopyDataRequest(request), deadline) ||
        !ReadReply(socket.Fd(), deadline, answer) ||
        !WriteAll(socket.Fd(), FxEncodeCopyDataConfirmation(), deadline)) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    // Reached only after the confirmation was sent; a failed send leaves the caller's value
    // untouched.
    if (result)
        *result = static_cast<DWORD_PTR>(answer);
    return 1;
}

QString FromWide(const char16_t* text) {
    return text ? QString::fromUtf16(text) : QString();
}

} // namespace

HWND FindWindowW(const char16_t* className, const char16_t* windowName) {
    // A null class stands for this program's own window class, but a null or empty title is
    // refused below and does not match every window.
    const QString cls = className ? FromWide(className) : FxNativeWindow::ClassName();
    const QString title = FromWide(windowName);
    if (cls != FxNativeWindow::ClassName() || title.isEmpty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (HWND local = FxWindowDirectory::FindLocal(cls, title))
        return local;
    const QString folder = FxWindowDirectory::SocketFolder(cls, title);
    if (folder.isEmpty())
        return nullptr;
    const QDir dir(folder);
    // QDir::System is needed because sockets are not regular files. Sorting by name makes the
    // choice repeatable when several sockets exist.
    for (const QString& name : dir.entryList(QDir::System | QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        int fd = -1;
        // This connection only probes for a listener and carries no data.
        switch (ConnectToWindow(path, fd)) {
        case ConnectResult::Connected:
            ::close(fd);
            return FxWindowDirectory::AddRemote(path);
        case ConnectResult::Refused:
            FxRemoveFileInOwnFolder(path, folder); // left behind by a process that ended
            break;
        // Other errors do not prove that the owner is gone, so the file stays.
        case ConnectResult::Failed:
            break;
        }
    }
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
}

LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeoutMs,
                            DWORD_PTR* result) {
    // The timeout applies to remote sends only; a local dispatch runs until the window returns.
    if (FxNativeWindow* local = FxWindowDirectory::LocalWindow(window))
        return SendToLocalWindow(local, window, message, wParam, lParam, result);
    const QString path = FxWindowDirectory::RemotePath(window);
    if (path.isEmpty()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Other messages have no wire form here, and their lParam could be a pointer that means
    // nothing in another process.
    if (message != WM_COPYDATA) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    return SendCopyDataToRemote(path, wParam, lParam, timeoutMs, result);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT answer = 0;
    if (FxFolderPickerMessage(window, message, wParam, lParam, answer))
        return answer;
    if (FxNativeWindow* published = FxWindowDirectory::LocalWindow(window)) {
        DWORD_PTR result = 0;
        SendToLocalWindow(published, window, message, wParam, lParam, &result);
        // The delivery status is not passed on: a window on another thread gives 0 here, with the
        // last error set.
        return static_cast<LRESULT>(result);
    }
    QWidget* widget = window ? QWidget::find(static_cast<WId>(reinterpret_cast<uintptr_t>(window))) : nullptr;
    if (!widget) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (widget->thread() != QThread::currentThread()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    long result = 0;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(widget->thread());
    // The dispatcher's application-wide filters come first; the window's own handler sees the
    // message only if none of them took it.
    if (dispatcher && dispatcher->filterNativeEvent(FxNativeWindow::NativeEventType(), &msg, &result))
        return result;
    // Cleared because a filter that declined the message may still have written a value.
    result = 0;
    QWindow* native = widget->windowHandle();
    if (native &&
        QWindowSystemInterface::handleNativeEvent(native, FxNativeWindow::NativeEventType(), &msg, &result))
        return result;
    return 0; // the default window procedure answers 0 to the messages of this layer
}
