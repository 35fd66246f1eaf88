// A small HTTP/1.1 server on 127.0.0.1 for the network tests. It answers each
// path from a table, records every request and can act as an HTTP proxy (it
// takes the path of an absolute request target). A route may stay silent.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

class FxTestHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Reads the request and never answers.
        bool silent = false;
        // Sends no Content-Length: the body ends when the connection closes.
        bool withoutLength = false;
    };
    struct Request {
        QByteArray method;
        QByteArray target;
        QByteArray path;
        QByteArray body;
        QMap<QByteArray, QByteArray> headers; // names in lower case
    };

    FxTestHttpServer();
    ~FxTestHttpServer() override;

    void Route(const QByteArray& path, const Response& response) { m_routes[path] = response; }
    static Response Redirect(int status, const QByteArray& location);
    QUrl Url(const QString& path) const;
    quint16 Port() const { return m_server.serverPort(); }
    QString HostAndPort() const;

    const QList<Request>& Requests() const { return m_requests; }
    int CountFor(const QByteArray& path) const;

private:
    void OnNewConnection();
    void OnReadyRead(QTcpSocket* socket);
    void Answer(QTcpSocket* socket, const Request& request);

    QTcpServer m_server;
    QMap<QByteArray, Response> m_routes;
    QMap<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
};
