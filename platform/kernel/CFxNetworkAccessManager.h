// The process's one HTTP access point, as the kernel sees it. The program
// implements it and hands it out through the system services.
#pragma once

#include <QObject>

class QNetworkProxy;
class QNetworkReply;
struct CFxNetworkRequestInfo;

class CFxNetworkAccessManager : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Both return the reply of the last attempt, or null when no request could be issued.
    virtual QNetworkReply* Post(const CFxNetworkRequestInfo& info) = 0;
    virtual QNetworkReply* Get(const CFxNetworkRequestInfo& info) = 0;
    virtual QNetworkProxy GetProxy() = 0;
    // Makes the proxy the manager's and the application-wide proxy.
    virtual void SetProxy(const QNetworkProxy& proxy) = 0;
    // Whether the product web host can be reached; tells the user when not.
    virtual bool CheckConnection() = 0;
};
