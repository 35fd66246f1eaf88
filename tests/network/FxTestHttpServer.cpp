/*
 * Answers HTTP requests on the loopback address from a table of prepared responses and keeps a
 * list of what it received. A new connection gets its own byte buffer; incoming data is appended
 * there, cut into whole requests, recorded and then answered by path, with 404 for a path without
 * a route. Socket signals drive all of this, so a test must keep the event loop running while a
 * request is under way.
 */
#include "FxTestHttpServer.h"

#include <QTcpSocket>

FxTestHttpServer::FxTestHttpServer() {
    // Port 0 lets the system pick a free port, so several servers can run side by side; Port()
    // tells which one it was.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &FxTestHttpServer::OnNewConnection);
}

FxTestHttpServer::~FxTestHttpServer() {
    // abort() emits disconnected, whose handler removes the socket from m_buffers; the loop
    // therefore runs over the copy that keys() returns.
    for (QTcpSocket* socket : m_buffers.keys())
        socket->abort();
}

FxTestHttpServer::Response FxTestHttpServer::Redirect(int status, const QByteArray& location) {
    Response response;
    response.status = status;
    response.headers.append(qMakePair(QByteArray("Location"), location));
    return response;
}

QUrl FxTestHttpServer::Url(const QString& path) const {
    return QUrl(QStringLiteral("http://%1%2").arg(HostAndPort(), path));
}

QString FxTestHttpServer::HostAndPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(Port());
}

int FxTestHttpServer::CountFor(const QByteArray& path) const {
    int count = 0;
    for (const Request& request : m_requests)
        count += request.path == path ? 1 : 0;
    return count;
}

void FxTestHttpServer::OnNewConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        m_buffers[socket];
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

// Serves every complete request in the buffer; keep-alive connections send several.
void FxTestHttpServer::OnReadyRead(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // Splitting at '\n' leaves a '\r' on the lines, which trimmed() takes off later.
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        Request request;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        // A proxy is sent the absolute URL; the route is its path either way.
        request.path = QUrl(QString::fromLatin1(request.target)).path().toLatin1();
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
        }
        // A request without the header gives 0, so it is complete at the blank line.
        const int length = request.headers.value("content-length").toInt();
        // Nothing has been removed yet, so the head is simply parsed again when more of the body
        // arrives.
        if (buffer.size() < end + 4 + length)
            return;
        request.body = buffer.mid(end + 4, length);
        // What stays in the buffer is the start of the next request.
        buffer.remove(0, end + 4 + length);
        m_requests.append(request);
        Answer(socket, request);
    }
}

void FxTestHttpServer::Answer(QTcpSocket* socket, const Request& request) {
    Response response;
    if (m_routes.contains(request.path))
        response = m_routes.value(request.path);
    else
        response.status = 404;
    // The request is already recorded, so CountFor sees it although the client keeps waiting.
    if (response.silent)
        return;
    QByteArray text = "HTTP/1.1 " + QByteArray::number(response.status) + " Status\r\n";
    for (const auto& header : response.headers)
        text += header.first + ": " + header.second + "\r\n";
    if (response.withoutLength) {
        socket->write(text + "Connection: close\r\n\r\n" + response.body);
        // Closes after the pending bytes are written, which marks the end of the body for the
        // client.
        socket->disconnectFromHost();
        return;
    }
    text += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n" + response.body;
    socket->write(text);
}
