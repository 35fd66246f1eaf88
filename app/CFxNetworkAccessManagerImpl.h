// The process's one HTTP access point over a QNetworkAccessManager: a watchdog
// on every request, one retry through the system proxy after an unknown
// network error or a cancellation, credential prompts for proxies and web
// servers, and the proxy configuration kept in the user's folder.
#pragma once

#include "CFxNetworkAccessManager.h"
#include "CFxNetworkRequestInfo.h"
#include "CFxString.h"

#include <QList>
#include <QNetworkProxy>

#include <functional>
#include <map>

class CFxNetworkReplyTimer;
class QAuthenticator;
class QDomDocument;
class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// The fields of the credentials dialog: filled before it runs, read back when confirmed.
struct CFxCredentialPromptData {
    QString title;
    QString description;
    QString host;
    int port = 0;
    QString username;
    QString password;
    // Dialog type 0 to 4; -1 leaves it unset.
    int type = -1;
};

class CFxNetworkAccessManagerImpl : public CFxNetworkAccessManager {
    Q_OBJECT
public:
    // What the manager needs from the rest of the program; tests replace parts of it.
    struct Environment {
        // Parent of dialogs and message boxes: the main window, or null.
        std::function<QWidget*()> mainWindow;
        // The proxies the operating system offers for a request.
        std::function<QList<QNetworkProxy>(const QNetworkProxyQuery&)> systemProxies;
        // Runs the credentials dialog; server is false for a proxy, true for a web
        // server (which asks only for user name and password). True when confirmed.
        std::function<bool(bool server, CFxCredentialPromptData& data, QWidget* parent)> credentialPrompt;
        // Host name of the product web site, without a scheme.
        std::function<QString()> productHost;
        // The user's application-data folder of this version, created when missing.
        std::function<QString()> userAppDataFolder;
        // Folder of the HTTP disk cache.
        std::function<QString()> cacheFolder;
        // How long a request may run before it is aborted.
        int watchdogMs = 20000;
    };
    static Environment DefaultEnvironment();

    CFxNetworkAccessManagerImpl();
    explicit CFxNetworkAccessManagerImpl(Environment environment);
    ~CFxNetworkAccessManagerImpl() override;

    QNetworkReply* Post(const CFxNetworkRequestInfo& info) override;
    QNetworkReply* Get(const CFxNetworkRequestInfo& info) override;
    QNetworkProxy GetProxy() override;
    void SetProxy(const QNetworkProxy& proxy) override;
    bool CheckConnection() override;

    // The stored proxy: read once at start-up (also installs the disk cache), written once at shutdown.
    void ReadProxyConfig();
    void WriteProxyConfig();
    CFxString GetProxyConfigPath() const;

    bool IsProxyPromptCancelled() const { return m_proxyPromptCancelled; }
    // Qt's manager, made on first use.
    QNetworkAccessManager* GetNetworkManager() { return Manager(); }

    // Proxy type (QNetworkProxy::ProxyType) to dialog type and back; -1 when there is none.
    static int DialogTypeFromProxyType(int proxyType);
    static int ProxyTypeFromDialogType(int dialogType);

public slots:
    void finished(QNetworkReply* pReply);
    void authenticationRequired(QNetworkReply* reply, QAuthenticator* authenticator);
    void proxyAuthenticationRequired(const QNetworkProxy& proxy, QAuthenticator* authenticator);

private:
    struct PendingRequest {
        CFxNetworkRequestInfo info;
        bool retried = false;
    };

    QNetworkAccessManager* Manager();
    QNetworkReply* Send(CFxNetworkRequestInfo info, bool get);
    QNetworkReply* Issue(const CFxNetworkRequestInfo& info);
    void Register(QNetworkReply* reply, const CFxNetworkRequestInfo& info, bool retried);
    void Disarm(QNetworkReply* reply);
    void WaitFor(QNetworkReply* reply);
    bool SwitchToSystemProxy(const QUrl& url);
    void RestoreProxy(const QNetworkProxy& proxy);
    QNetworkReply* ProbeProductHost();
    void ShowConnectionWarning();
    void KeepDamagedProxyFile(const QString& path, const QString& damage);
    QWidget* DialogParent() const;
    bool RunCredentialPrompt(bool server, CFxCredentialPromptData& data);

    Environment m_env;
    QNetworkAccessManager* m_manager = nullptr;
    // The proxy the manager has or takes when it is made; whether it takes the disk cache.
    QNetworkProxy m_proxy;
    // The proxy as read from a file that was damaged or could not be read: the file is written again
    // only once the proxy is changed, so that what it held is not put over with less.
    QNetworkProxy m_proxyOfKeptFile;
    bool m_proxyFileKept = false;
    bool m_cacheConfigured = false;
    QNetworkProxy m_savedProxy;
    std::map<QNetworkReply*, PendingRequest> m_pending;
    std::map<QNetworkReply*, CFxNetworkReplyTimer*> m_watchdogs;
    bool m_proxyPromptCancelled = false;
};
