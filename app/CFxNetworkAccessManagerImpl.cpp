/*
 * Sends HTTP requests and falls back to the system proxy when they fail in certain ways. Get and
 * Post meet in Send, which issues the request and registers the reply with a watchdog. A request
 * marked to wait is retried inside Send, while the others are retried in the finished slot, which
 * then hands the reply to its receiver. Both ways share the pending map, the watchdog map and the
 * current proxy, which RestoreProxy changes for the manager and the whole application together.
 * ReadProxyConfig loads the stored proxy, and WriteProxyConfig stores whichever proxy is current
 * when it is called.
 */
#include "CFxNetworkAccessManagerImpl.h"

#include "CFxProfileManager.h"
#include "CFxSystemServices.h"

#include "CDaZedProxyDetail.h"
#include "CFxMainFrame.h"
#include "CFxMessageBox.h"
#include "CFxNetworkReply.h"
#include "CFxNetworkReplyTimer.h"
#include "CFxProfileManager.h"
#include "CFxProxyConfigFile.h"
#include "CFxSystemServices.h"
#include "CRaDuvuzarer.h"
#include "CFxUserIO.h"
#include "FxPrivateRuntimeDir.h"
#include "FxSaveFile.h"
#include "FxSettingsSourcesQt.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QStandardPaths>

#include <utility>

namespace {

// Set on the probe of the product host only; requests from callers go out with the headers they
// bring.
const char* const UserAgent = "ZOV Urevovi 1.0";

// Dialog type of each proxy type, indexed by QNetworkProxy::ProxyType.
constexpr int DialogTypeOfProxyType[] = {0, 1, 0, 2, 3, 4};
// Proxy type of each dialog type.
constexpr int ProxyTypeOfDialogType[] = {QNetworkProxy::NoProxy, QNetworkProxy::Socks5Proxy,
                                         QNetworkProxy::HttpProxy, QNetworkProxy::HttpCachingProxy,
                                         QNetworkProxy::FtpCachingProxy};

QString Tr(const char* text) {
    return QCoreApplication::translate("CFxNetworkAccessManagerImpl", text);
}

// Errors after which a request is tried once more through the system proxy.
bool IsRetryable(QNetworkReply::NetworkError error) {
    // Aborting a QNetworkReply ends it with OperationCanceledError, so a request stopped by its
    // watchdog counts as retryable too. Specific errors such as a refused connection or an unknown
    // host do not.
    return error == QNetworkReply::UnknownNetworkError || error == QNetworkReply::OperationCanceledError;
}

// Each field's name, "=", its value; fields joined by "&"; nothing escaped.
QByteArray FormBody(const std::vector<std::pair<CFxString, QByteArray>>& fields) {
    // Fields a with value 1 and b with value 2 give "a=1&b=2"; an empty list gives an empty body.
    // As the values go in unchanged, the caller must have encoded any "&" or "=" they hold.
    QByteArray body;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            body += '&';
        body += fields[i].first.toQString().toLatin1() + '=' + fields[i].second;
    }
    return body;
}

QWidget* MainWindow() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
    return frame ? frame->GetMainWindow() : nullptr;
}

// The proxy dialog: all its fields for a proxy, only user name and password for a web server.
bool RunProxyDetailDialog(bool server, CFxCredentialPromptData& data, QWidget* parent) {
    // The data is written only after the dialog is confirmed, so a cancelled dialog leaves it as
    // it was. The password is not filled in beforehand, even when the caller has one.
    CDaZedProxyDetail dialog(server, parent);
    dialog.setTitle(data.title);
    dialog.setDescription(data.description);
    if (!server) {
        dialog.setHost(data.host);
        dialog.setPort(data.port);
        dialog.setUsername(data.username);
        // A type of -1 has no entry in the dialog, which then keeps its own preset.
        if (data.type >= 0)
            dialog.setType(data.type);
    }
    if (dialog.exec() != 1)
        return false;
    data.username = dialog.getUsername();
    data.password = dialog.getPassword();
    if (!server) {
        data.host = dialog.getHost();
        data.port = dialog.getPort();
        data.type = dialog.getType();
    }
    return true;
}

} // namespace

CFxNetworkAccessManagerImpl::Environment CFxNetworkAccessManagerImpl::DefaultEnvironment() {
    Environment env;
    env.mainWindow = MainWindow;
    env.systemProxies = [](const QNetworkProxyQuery& query) {
        return QNetworkProxyFactory::systemProxyForQuery(query);
    };
    env.credentialPrompt = RunProxyDetailDialog;
    env.productHost = [] { return CRaDuvuzarer().getUrl(); };
    // The proxy settings live in the application-data folder of the profiles' version, below the
    // settings folder; without one they are not kept anywhere else.
    env.userAppDataFolder = [] {
        CFxSystemServices* services = GetFxSystemServices();
        CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
        return profiles ? profiles->GetUserAppDataFolder(true).toQString() : QString();
    };
    // What was downloaded tells where the user went: the cache is the user's only.
    env.cacheFolder = [] {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        // The folder is made private before its path is handed out, so the cache does not start
        // writing into it earlier.
        FxMakePrivatePath(folder);
        return folder;
    };
    return env;
}

CFxNetworkAccessManagerImpl::CFxNetworkAccessManagerImpl()
    : CFxNetworkAccessManagerImpl(DefaultEnvironment()) {}

// An environment passed in must set systemProxies and productHost, which are called unchecked; an
// empty std::function would throw. The main window, prompt and folder functions may be left empty.
CFxNetworkAccessManagerImpl::CFxNetworkAccessManagerImpl(Environment environment)
    : m_env(std::move(environment)) {}

// Qt's manager loads the network bearer plug-ins and starts their thread when it is made: it is
// made for the first request, not at start-up, and takes the stored proxy and the disk cache then.
QNetworkAccessManager* CFxNetworkAccessManagerImpl::Manager() {
    if (m_manager)
        return m_manager;
    m_manager = new QNetworkAccessManager;
    connect(m_manager, &QNetworkAccessManager::finished, this, &CFxNetworkAccessManagerImpl::finished);
    connect(m_manager, &QNetworkAccessManager::authenticationRequired, this,
            &CFxNetworkAccessManagerImpl::authenticationRequired);
    connect(m_manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            &CFxNetworkAccessManagerImpl::proxyAuthenticationRequired);
    // A proxy read or set before the manager existed was kept in m_proxy and takes effect here.
    m_manager->setProxy(m_proxy);
    if (m_cacheConfigured) {
        // The manager owns the cache, as its parent and through setCache, so it is not deleted
        // separately.
        auto* cache = new QNetworkDiskCache(m_manager);
        cache->setCacheDirectory(m_env.cacheFolder ? m_env.cacheFolder() : QString());
        m_manager->setCache(cache);
    }
    return m_manager;
}

CFxNetworkAccessManagerImpl::~CFxNetworkAccessManagerImpl() {
    // Deleting the manager can end replies that are still running; without the disconnect their
    // signals would reach this object while it is being destroyed.
    if (m_manager)
        disconnect(m_manager, nullptr, this, nullptr);
    for (auto& entry : m_watchdogs) {
        // The watchdogs refer to replies that the manager owns, so they are stopped and deleted
        // before it.
        entry.second->Disarm();
        delete entry.second;
    }
    m_watchdogs.clear();
    delete m_manager;
}

int CFxNetworkAccessManagerImpl::DialogTypeFromProxyType(int proxyType) {
    // Proxy type 3, HttpProxy, gives dialog type 2, and ProxyTypeFromDialogType(2) leads back to
    // HttpProxy. DefaultProxy and NoProxy both give 0, so a default proxy comes back from the
    // dialog as NoProxy.
    return proxyType >= 0 && proxyType <= 5 ? DialogTypeOfProxyType[proxyType] : -1;
}

int CFxNetworkAccessManagerImpl::ProxyTypeFromDialogType(int dialogType) {
    return dialogType >= 0 && dialogType <= 4 ? ProxyTypeOfDialogType[dialogType] : -1;
}

QNetworkReply* CFxNetworkAccessManagerImpl::Post(const CFxNetworkRequestInfo& info) {
    return Send(info, false);
}

QNetworkReply* CFxNetworkAccessManagerImpl::Get(const CFxNetworkRequestInfo& info) {
    return Send(info, true);
}

QNetworkReply* CFxNetworkAccessManagerImpl::Send(CFxNetworkRequestInfo info, bool get) {
    // The info is this method's own copy; recording the verb in it lets Issue repeat the same kind
    // of request on a retry, here or in finished.
    info.get = get;
    QNetworkReply* reply = Issue(info);
    if (!reply)
        return nullptr;
    // Registration comes before any event is processed, so the finished slot finds the entry when
    // the reply ends.
    Register(reply, info, false);
    // A request that does not wait returns its first reply at once. If finished retries it, the
    // receiver gets a different reply object, so callers should not rely on this pointer being the
    // one delivered.
    if (!info.wait)
        return reply;

    WaitFor(reply);
    if (!IsRetryable(reply->error()))
        return reply;
    // Taken after the wait, because a proxy prompt answered meanwhile may have changed the proxy;
    // the prompt may also have been cancelled by then, which rules out the retry.
    const QNetworkProxy previous = Manager()->proxy();
    if (m_proxyPromptCancelled || !SwitchToSystemProxy(info.request.url()))
        return reply;
    QNetworkReply* retry = Issue(info);
    if (!retry)
        return nullptr;
    // Marked as retried, though for waiting requests the finished slot only removes the entry and
    // stops the watchdog.
    Register(retry, info, true);
    WaitFor(retry);
    // A system proxy that worked stays in use for later requests; one that failed is replaced by
    // the previous proxy. The failed retry is still returned, so the caller can read its error.
    if (retry->error() != QNetworkReply::NoError) {
        RestoreProxy(previous);
        ShowConnectionWarning();
    }
    return retry;
}

QNetworkReply* CFxNetworkAccessManagerImpl::Issue(const CFxNetworkRequestInfo& info) {
    if (info.get)
        return Manager()->get(info.request);
    return Manager()->post(info.request, FormBody(info.formFields));
}

void CFxNetworkAccessManagerImpl::Register(QNetworkReply* reply, const CFxNetworkRequestInfo& info,
                                           bool retried) {
    m_pending[reply] = PendingRequest{info, retried};
    // A finished reply that its receiver deleted can leave its address to a new one.
    CFxNetworkReplyTimer*& watchdog = m_watchdogs[reply];
    // Finished replies keep their stopped watchdog in the map. When a new reply gets the same
    // address, the old watchdog is deleted here first; for a new address the entry is null and the
    // delete does nothing.
    delete watchdog;
    watchdog = new CFxNetworkReplyTimer(reply, m_env.watchdogMs);
}

void CFxNetworkAccessManagerImpl::Disarm(QNetworkReply* reply) {
    auto it = m_watchdogs.find(reply);
    if (it != m_watchdogs.end())
        it->second->Disarm();
}

// Waits without blocking the thread: events, timers and other replies go on meanwhile.
void CFxNetworkAccessManagerImpl::WaitFor(QNetworkReply* reply) {
    // Other slots, including finished and the authentication prompts, can run inside this loop, so
    // callers must expect the proxy and the maps to have changed when it returns. The flag for
    // more events makes it sleep between events instead of spinning.
    while (reply->isRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool CFxNetworkAccessManagerImpl::SwitchToSystemProxy(const QUrl& url) {
    // Only the first proxy offered is tried; the others in the list are ignored. An empty list
    // leaves the current proxy untouched.
    const QList<QNetworkProxy> proxies =
        m_env.systemProxies(QNetworkProxyQuery(url, QNetworkProxyQuery::UrlRequest));
    if (proxies.isEmpty())
        return false;
    RestoreProxy(proxies.front());
    return true;
}

void CFxNetworkAccessManagerImpl::RestoreProxy(const QNetworkProxy& proxy) {
    // Storing the value first means that a manager created by the next line already starts with
    // it. Despite the name, this also sets new proxies, for SetProxy, the system proxy and the
    // answered prompt.
    m_proxy = proxy;
    Manager()->setProxy(proxy);
    QNetworkProxy::setApplicationProxy(proxy);
}

void CFxNetworkAccessManagerImpl::finished(QNetworkReply* pReply) {
    // Replies that were not registered, such as those of ProbeProductHost, are ignored here, as
    // their caller waits for them itself.
    auto it = m_pending.find(pReply);
    if (!pReply || it == m_pending.end())
        return;
    // Copied because erasing the map entry below would destroy the original, while the request and
    // receiver are still needed.
    const PendingRequest entry = it->second;
    // The entry goes before the receiver runs: the receiver may issue new requests.
    m_pending.erase(it);
    Disarm(pReply);
    // Send is still waiting for this reply and handles the retry and the result itself, so the
    // receiver is not called.
    if (entry.info.wait)
        return;

    if (IsRetryable(pReply->error()) && !entry.retried) {
        // Kept in a member because the retry ends in a later call of this slot, which needs it to
        // go back if the retry fails too.
        m_savedProxy = Manager()->proxy();
        if (!m_proxyPromptCancelled && SwitchToSystemProxy(entry.info.request.url())) {
            if (QNetworkReply* retry = Issue(entry.info)) {
                Register(retry, entry.info, true);
                // The receiver is not told of the first failure; it hears only of the retry, once
                // that finishes.
                return;
            }
            // No retry could be issued: the receiver hears of the first reply.
            RestoreProxy(m_savedProxy);
        }
    } else if (entry.retried && pReply->error() != QNetworkReply::NoError) {
        RestoreProxy(m_savedProxy);
    }
    if (entry.info.receiver)
        entry.info.receiver->ReplyFinished(pReply);
}

QNetworkProxy CFxNetworkAccessManagerImpl::GetProxy() {
    // Once the manager exists its own proxy is the answer, so a change made directly on it through
    // GetNetworkManager is seen as well.
    return m_manager ? m_manager->proxy() : m_proxy;
}

void CFxNetworkAccessManagerImpl::SetProxy(const QNetworkProxy& proxy) {
    RestoreProxy(proxy);
}

QNetworkReply* CFxNetworkAccessManagerImpl::ProbeProductHost() {
    QNetworkRequest request(QUrl(QStringLiteral("http://%1/").arg(m_env.productHost())));
    request.setRawHeader("User-Agent", UserAgent);
    QNetworkReply* reply = Manager()->get(request);
    if (!reply)
        return nullptr;
    // Not registered, but bounded all the same: a host that never answers must not hold the caller.
    CFxNetworkReplyTimer guard(reply, m_env.watchdogMs);
    WaitFor(reply);
    return reply;
}

bool CFxNetworkAccessManagerImpl::CheckConnection() {
    const QNetworkProxy previous = Manager()->proxy();
    QNetworkReply* reply = ProbeProductHost();
    if (!reply)
        return false;
    if (reply->error() == QNetworkReply::NoError)
        return true;
    // The second probe runs only if the system offers a proxy and no proxy prompt was cancelled.
    // If it succeeds, the system proxy stays in force; otherwise the earlier proxy returns and the
    // user is warned.
    if (!m_proxyPromptCancelled && SwitchToSystemProxy(reply->url())) {
        QNetworkReply* retry = ProbeProductHost();
        if (retry && retry->error() == QNetworkReply::NoError)
            return true;
    }
    RestoreProxy(previous);
    ShowConnectionWarning();
    return false;
}

void CFxNetworkAccessManagerImpl::ShowConnectionWarning() {
    CFxMessageBox::warning(
        FxBox::NetworkUnreachable, DialogParent(), Tr("Network Access Manager"),
        Tr("Warning: Unable to send requests to the website. This can be caused by a proxy server or your "
           "firewall. If you are using some proxy server you can set up the details in Options -> System "
           "Options -> General -> Proxy server settings."),
        QMessageBox::Ok, QMessageBox::NoButton);
}

QWidget* CFxNetworkAccessManagerImpl::DialogParent() const {
    return m_env.mainWindow ? m_env.mainWindow() : nullptr;
}

bool CFxNetworkAccessManagerImpl::RunCredentialPrompt(bool server, CFxCredentialPromptData& data) {
    // Without a prompt function this counts as cancelled, so a proxy request then also sets
    // m_proxyPromptCancelled.
    return m_env.credentialPrompt && m_env.credentialPrompt(server, data, DialogParent());
}

void CFxNetworkAccessManagerImpl::proxyAuthenticationRequired(const QNetworkProxy& proxy,
                                                              QAuthenticator* authenticator) {
    // The flag belongs to the timer class, not to one timer, so it holds for the watchdogs of all
    // replies. Each way out of this method has to clear it again.
    CFxNetworkReplyTimer::SetProxyPromptOpen(true);
    // Stored credentials are used without asking, but only if both are there; a user name alone
    // still opens the dialog, with that name filled in.
    if (!proxy.password().isEmpty() && !proxy.user().isEmpty()) {
        authenticator->setUser(proxy.user());
        authenticator->setPassword(proxy.password());
        CFxNetworkReplyTimer::SetProxyPromptOpen(false);
        return;
    }
    CFxCredentialPromptData data;
    data.title = Tr("Proxy Authentication Required");
    data.description = Tr("Connect to proxy server");
    data.host = proxy.hostName();
    data.port = proxy.port();
    data.username = proxy.user();
    data.type = DialogTypeFromProxyType(proxy.type());
    if (RunCredentialPrompt(false, data)) {
        authenticator->setUser(data.username);
        authenticator->setPassword(data.password);
        // Starts from the manager's current proxy, so that settings the dialog does not show are
        // carried over.
        QNetworkProxy updated = Manager()->proxy();
        updated.setHostName(data.host);
        updated.setPort(static_cast<quint16>(data.port));
        updated.setUser(data.username);
        updated.setPassword(data.password);
        const int type = ProxyTypeFromDialogType(data.type);
        // An unset dialog type maps to -1, and the proxy then keeps the type it had.
        if (type >= 0)
            updated.setType(static_cast<QNetworkProxy::ProxyType>(type));
        // Besides answering this one request, the confirmed data becomes the current proxy, so
        // later requests use it and WriteProxyConfig can store it.
        RestoreProxy(updated);
    } else {
        // Nothing in this class clears the flag again: for the rest of the object's life, failed
        // requests are no longer retried through the system proxy.
        m_proxyPromptCancelled = true;
    }
    CFxNetworkReplyTimer::SetProxyPromptOpen(false);
}

void CFxNetworkAccessManagerImpl::authenticationRequired(QNetworkReply* reply,
                                                         QAuthenticator* authenticator) {
    CFxCredentialPromptData data;
    data.title = Tr("Authentication Required");
    // The address is escaped so that characters such as "<" or "&" in it are shown as text and not
    // taken as markup.
    data.description =
        Tr("Specify username and password for \"%1\".").arg(reply->url().toString().toHtmlEscaped());
    if (RunCredentialPrompt(true, data)) {
        // These credentials go to the authenticator alone; unlike those for a proxy, they are not
        // kept here. Cancelling leaves the authenticator unfilled and has no effect on later
        // prompts.
        authenticator->setUser(data.username);
        authenticator->setPassword(data.password);
    }
}

// Empty without a folder to keep it in: the file is then neither read nor written.
CFxString CFxNetworkAccessManagerImpl::GetProxyConfigPath() const {
    const QString folder = m_env.userAppDataFolder ? m_env.userAppDataFolder() : QString();
    if (folder.isEmpty())
        return CFxString();
    return CFxString(folder + QDir::separator() + QStringLiteral("ProxyServerConfig.xml"));
}

void CFxNetworkAccessManagerImpl::ReadProxyConfig() {
    const QString path = GetProxyConfigPath().toQString();
    FxNoteSettingsSource(path, FxSettingsSourceKind::kFile, "proxy");
    QNetworkProxy proxy;
    QString damage;
    // Reset first, so that a repeated read does not carry over the result of an earlier one.
    m_proxyFileKept = false;
    // A read can succeed and still report damage; the proxy is then used as far as it could be
    // read, and the file is set aside as well.
    if (CFxProxyConfigFile::Read(path, proxy, &damage)) {
        m_proxy = proxy;
        if (m_manager)
            m_manager->setProxy(proxy);
        if (!damage.isEmpty())
            KeepDamagedProxyFile(path, damage);
    } else if (QFileInfo(path).exists() || QFileInfo(path).isSymLink()) {
        m_proxyFileKept = true;
        CFxUserIO::WriteNotice(CFxString(Tr("Proxy settings file %1 cannot be read (%2); no stored proxy serves "
                                            "this session, and the file is left as it is.")
                                             .arg(QDir::toNativeSeparators(path),
                                                  FxWhyUnreadable(path, FxSettingsSourceKind::kFile))));
    }
    // Remembered for WriteProxyConfig, which compares it with the proxy current at that time to
    // tell whether anything changed.
    m_proxyOfKeptFile = m_proxy;
    // The cache is installed once. Without a manager only the flag is set, and Manager() adds the
    // cache when it creates one; with a manager already made, the lines below do it now.
    if (std::exchange(m_cacheConfigured, true) || !m_manager)
        return;
    auto* cache = new QNetworkDiskCache(m_manager);
    cache->setCacheDirectory(m_env.cacheFolder ? m_env.cacheFolder() : QString());
    m_manager->setCache(cache);
}

// A damaged proxy file is named and kept beside itself; what it still gives serves.
void CFxNetworkAccessManagerImpl::KeepDamagedProxyFile(const QString& path, const QString& damage) {
    m_proxyFileKept = true;
    const QString kept = path + QStringLiteral(".bad");
    // Kept whole also when flooded (up to the settings files' cap); the copy replaces an earlier one
    // in one step.
    constexpr qint64 kMaxKeptBytes = 64 * 1024 * 1024;
    // A failed copy does not stop the start-up; the notice then simply leaves out the part that
    // names the copy.
    const bool copied = FxCopyWholeFile(path, kept, kMaxKeptBytes, true);
    CFxUserIO::WriteNotice(CFxString(
        Tr("Proxy settings file %1 is damaged (%2); %3what it still gives serves, and it is written again once "
           "the proxy is changed.")
            .arg(QDir::toNativeSeparators(path), damage,
                 copied ? Tr("it is kept as %1; ").arg(QDir::toNativeSeparators(kept)) : QString())));
}

void CFxNetworkAccessManagerImpl::WriteProxyConfig() {
    const QString path = GetProxyConfigPath().toQString();
    // A kept file is left alone while the proxy equals the one noted at reading. A system proxy
    // adopted after a failed request counts as a change, and so the file is then written.
    if (path.isEmpty() || (m_proxyFileKept && GetProxy() == m_proxyOfKeptFile))
        return;
    CFxProxyConfigFile::Write(path, GetProxy());
}
