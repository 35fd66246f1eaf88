#include "FxNativeWindow.h"

#include "FxCopyDataWire.h"
#include "FxOwnFilesQt.h"
#include "FxPrivateRuntimeDir.h"
#include "FxWindowDirectory.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <exception>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Connections that may be open at once; more are refused until some finish.
constexpr int kMaxOpenConnections = 16;
// A sender that does not complete its request within this time is dropped.
constexpr int kRequestTimeoutMs = 10000;

std::atomic<unsigned> g_socketSerial{0};

// One request on one connection: the request, the reply, then the sender's
// confirmation that it read the reply before its time-out.
struct Exchange {
    FxCopyDataRequestReader reader;
    QByteArray confirmation;
    bool replied = false;
    bool done = false;

    // Reads what arrived; true once, when the confirmed request is to be handled.
    bool Take(QLocalSocket* socket, QTimer* timer) {
        if (done)
            return false;
        const QByteArray bytes = socket->readAll();
        if (!replied)
            return TakeRequest(socket, timer, bytes);
        confirmation += bytes;
        if (confirmation.size() < kFxCopyDataConfirmationBytes)
            return false;
        done = true;
        timer->stop();
        socket->disconnectFromServer();
        return FxIsCopyDataConfirmation(confirmation);
    }

private:
    bool TakeRequest(QLocalSocket* socket, QTimer* timer, const QByteArray& bytes) {
        const auto state = reader.Feed(bytes);
        if (state == FxCopyDataRequestReader::State::NeedMore)
            return false;
        if (state == FxCopyDataRequestReader::State::Invalid) {
            done = true;
            socket->abort();
            socket->deleteLater();
            return false;
        }
        // Acknowledge receipt at once; the request waits for the confirmation.
        replied = true;
        socket->write(FxEncodeCopyDataReply(0));
        socket->flush();
        timer->start(kRequestTimeoutMs);
        return false;
    }
};

bool PeerIsSameUser(QLocalSocket* socket) {
    ucred credentials{};
    socklen_t length = sizeof(credentials);
    const int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 &&
           credentials.uid == ::geteuid();
}

} // namespace

FxNativeWindow::FxNativeWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

FxNativeWindow::~FxNativeWindow() {
    Unpublish();
}

QString FxNativeWindow::ClassName() {
    return QStringLiteral("QWidget");
}

QByteArray FxNativeWindow::NativeEventType() {
    return QByteArrayLiteral("windows_generic_MSG");
}

LRESULT FxNativeWindow::DispatchNativeMessage(MSG& message) {
    long result = 0;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        if (dispatcher->filterNativeEvent(NativeEventType(), &message, &result))
            return result;
    result = 0;
    if (nativeEvent(NativeEventType(), &message, &result))
        return result;
    return 0; // the default window procedure answers 0 to the messages of this layer
}

bool FxNativeWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowTitleChange || event->type() == QEvent::WinIdChange)
        UpdatePublication();
    return handled;
}

void FxNativeWindow::UpdatePublication() {
    const QString title = windowTitle();
    const bool findable = internalWinId() != 0 && isWindow() && !title.isEmpty();
    if (findable && title == m_publishedTitle && m_handle)
        return;
    Unpublish();
    if (findable)
        Publish(title);
}

void FxNativeWindow::Publish(const QString& title) {
    const QString folder = FxWindowDirectory::SocketFolder(ClassName(), title);
    if (folder.isEmpty() || !FxEnsurePrivateDir(folder))
        return;
    const QString path = folder + QStringLiteral("/%1-%2").arg(::getpid()).arg(++g_socketSerial);
    // A socket of an earlier process that had this id and ended without closing it.
    FxRemoveFileInOwnFolder(path, folder);
    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(path)) {
        delete server;
        return;
    }
    connect(server, &QLocalServer::newConnection, this, &FxNativeWindow::OnNewConnection);
    m_server = server;
    m_socketPath = path;
    m_publishedTitle = title;
    m_handle = FxWindowDirectory::AddLocal(this, ClassName(), title);
}

void FxNativeWindow::Unpublish() {
    if (m_handle)
        FxWindowDirectory::RemoveLocal(m_handle);
    m_handle = nullptr;
    if (m_server) {
        m_server->close(); // removes the socket file
        delete m_server;
        m_server = nullptr;
        // Only when empty: another window of this title may have its socket there.
        FxRemoveOwnFolder(m_socketPath.section(QLatin1Char('/'), 0, -2), FxPrivateRuntimeDir());
    }
    m_socketPath.clear();
    m_publishedTitle.clear();
}

void FxNativeWindow::OnNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_openConnections >= kMaxOpenConnections || !PeerIsSameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_openConnections;
        auto exchange = std::make_shared<Exchange>();
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        timer->start(kRequestTimeoutMs);
        QPointer<FxNativeWindow> self(this);
        connect(socket, &QObject::destroyed, this, [this] { --m_openConnections; });
        auto take = [self, socket, exchange, timer] {
            if (!exchange->Take(socket, timer) || !self)
                return;
            const FxCopyDataRequest request = exchange->reader.Request();
            QMetaObject::invokeMethod(
                self.data(), [self, request] { self->DeliverCopyData(request); }, Qt::QueuedConnection);
        };
        connect(socket, &QLocalSocket::readyRead, socket, take);
        // A sender that wrote its confirmation and hung up at once: its last bytes are
        // read here before the socket goes.
        connect(socket, &QLocalSocket::disconnected, socket, [socket, take] {
            take();
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            take();
    }
}

void FxNativeWindow::DeliverCopyData(const FxCopyDataRequest& request) {
    if (request.message != WM_COPYDATA || !m_handle)
        return;
    QByteArray data = request.data;
    COPYDATASTRUCT record;
    record.dwData = request.dwData;
    record.cbData = static_cast<DWORD>(data.size());
    record.lpData = data.isEmpty() ? nullptr : data.data();
    MSG message;
    message.hwnd = m_handle;
    message.message = WM_COPYDATA;
    message.wParam = request.wParam;
    message.lParam = reinterpret_cast<LPARAM>(&record);
    // The sender has its answer already; a failing handler must not unwind the event loop.
    try {
        DispatchNativeMessage(message);
    } catch (const std::exception& error) {
        qWarning("A message from another process failed: %s", error.what());
    } catch (...) {
        qWarning("A message from another process failed.");
    }
}
