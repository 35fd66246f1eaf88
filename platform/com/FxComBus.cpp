#include "FxComBus.h"

#include "FxAtlConnections.h"
#include "FxBusProxyDispatch.h"
#include "FxClassObjects.h"
#include "FxErrorDescription.h"
#include "FxGuid.h"
#include "FxHeldInput.h"
#include "FxRunningObjects.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {

constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = MakeHResult(0x80080005);
constexpr DISPID kPropertyPutArgument = -3;

FxComBus* g_bus = nullptr;
FxComBus::NoticeHook g_notice;
FxComBus::AbandonedCallHook g_abandoned;
FxComBus::ServeHook g_serve;

// Releases held back before they are sent at once.
constexpr int kMaxWaitingReleases = 256;
// How long a release waits for others to leave with it.
constexpr int kReleaseGatherMs = 20;

// libdbus's "no time-out" for a call.
constexpr int kNoTimeout = 0x7fffffff;

// The longest words of a failure a client gets, in characters.
constexpr int kMaxFailureWords = 4096;

// A frame of one text: the words of a failure.
QByteArray TextFrame(const QString& text) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.utf16()), UINT(text.size()));
    const QByteArray frame = FxBusValueCodec(nullptr, nullptr).Encode({&value});
    VariantClear(&value);
    return frame;
}

// The interface as introspection shows it: the members of every object path, and those of the
// root path that hand out objects.
const char kIntrospection[] = R"(<interface name="org.tarvekqt.Com.Object">
  <method name="GetIDsOfNames">
    <arg name="name" type="s" direction="in"/>
    <arg name="hresult" type="i" direction="out"/>
    <arg name="dispid" type="i" direction="out"/>
  </method>
  <method name="Invoke">
    <arg name="dispid" type="i" direction="in"/>
    <arg name="flags" type="u" direction="in"/>
    <arg name="arguments" type="ay" direction="in"/>
    <arg name="byReference" type="au" direction="in"/>
    <arg name="hresult" type="i" direction="out"/>
    <arg name="result" type="ay" direction="out"/>
    <arg name="byReferenceValues" type="ay" direction="out"/>
    <arg name="argumentError" type="u" direction="out"/>
  </method>
  <method name="QueryInterface">
    <arg name="iid" type="s" direction="in"/>
    <arg name="hresult" type="i" direction="out"/>
  </method>
  <method name="Advise">
    <arg name="iid" type="s" direction="in"/>
    <arg name="sink" type="ay" direction="in"/>
    <arg name="hresult" type="i" direction="out"/>
    <arg name="cookie" type="u" direction="out"/>
  </method>
  <method name="Unadvise">
    <arg name="iid" type="s" direction="in"/>
    <arg name="cookie" type="u" direction="in"/>
    <arg name="hresult" type="i" direction="out"/>
    <arg name="cookie" type="u" direction="out"/>
  </method>
  <method name="Release">
    <arg name="hresult" type="i" direction="out"/>
  </method>
  <method name="ReleaseObjects">
    <arg name="paths" type="as" direction="in"/>
    <arg name="hresult" type="i" direction="out"/>
  </method>
  <method name="GetActiveObject">
    <arg name="clsid" type="s" direction="in"/>
    <arg name="hresult" type="i" direction="out"/>
    <arg name="busName" type="s" direction="out"/>
    <arg name="path" type="s" direction="out"/>
  </method>
  <method name="CreateInstance">
    <arg name="clsid" type="s" direction="in"/>
    <arg name="iid" type="s" direction="in"/>
    <arg name="hresult" type="i" direction="out"/>
    <arg name="busName" type="s" direction="out"/>
    <arg name="path" type="s" direction="out"/>
  </method>
</interface>
)";

QString ClsidDigits(REFCLSID clsid) {
    QString text = FxGuidToString(clsid);
    text.remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('-'));
    return QStringLiteral("C") + text.toUpper();
}

bool IsInt(const QVariant& value) {
    return value.userType() == QMetaType::Int;
}
bool IsUInt(const QVariant& value) {
    return value.userType() == QMetaType::UInt;
}
bool IsText(const QVariant& value) {
    return value.userType() == QMetaType::QString;
}
bool IsBytes(const QVariant& value) {
    return value.userType() == QMetaType::QByteArray;
}

// The program and its arguments of a LocalServer32 value: a path in double
// quotes, or the first word.
QStringList SplitCommand(const QString& commandLine) {
    return QProcess::splitCommand(commandLine);
}

// Asks the bus for a name, queued behind a program that holds it and never handed over to a
// later one, without waiting for the answer: start-up publishes several names, and each answer
// is a round trip to the bus. The bus handles one connection's requests in order, so every later
// call of this program finds the name asked for; the answer (owner now, or waiting in the queue
// until the first program lets the name go) changes nothing here.
void RequestQueuedName(QDBusConnectionInterface& bus, const QString& name) {
    const uint queueWithoutReplacement = 0; // no "allow replacement", "replace" or "do not queue"
    bus.asyncCall(QStringLiteral("RequestName"), name, queueWithoutReplacement);
}

} // namespace

const char* const FxComBus::kInterface = "org.tarvekqt.Com.Object";
const char* const FxComBus::kRootPath = "/org/tarvekqt/Com";

FxComBus::FxComBus(const QDBusConnection& connection)
    : m_connection(connection), m_uniqueName(connection.baseService()) {
    m_holderWatcher = new QDBusServiceWatcher(this);
    m_holderWatcher->setConnection(m_connection);
    m_holderWatcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_holderWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &FxComBus::OnHolderLeft);
    m_peerWatcher = new QDBusServiceWatcher(this);
    m_peerWatcher->setConnection(m_connection);
    m_peerWatcher->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_peerWatcher, &QDBusServiceWatcher::serviceUnregistered, this, &FxComBus::OnPeerLeft);
    m_launcher = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

FxComBus::~FxComBus() {
    FxClearVariants(&m_afterReply);
    for (Exported& exported : m_exported)
        for (const Holder& holder : exported.holders)
            for (int i = 0; i < holder.count; ++i)
                exported.object->Release();
}

FxComBus::Holder* FxComBus::Exported::Find(const QString& name) {
    for (Holder& holder : holders)
        if (holder.name == name)
            return &holder;
    return nullptr;
}

bool FxComBus::Start() {
    return Start(QDBusConnection::sessionBus());
}

bool FxComBus::Start(const QDBusConnection& connection) {
    if (g_bus)
        return true;
    if (!connection.isConnected())
        return false;
    auto* bus = new FxComBus(connection);
    if (!bus->m_connection.registerVirtualObject(QLatin1String(kRootPath), bus, QDBusConnection::SubPath)) {
        delete bus;
        return false;
    }
    g_bus = bus;
    FxSetActiveObjectObserver([](REFCLSID clsid, IUnknown*, bool registered) {
        if (g_bus)
            g_bus->PublishRunning(clsid, registered);
    });
    FxSetClassObjectObserver([](REFCLSID clsid, DWORD context, bool registered) {
        if (g_bus && (context & CLSCTX_LOCAL_SERVER))
            g_bus->PublishClass(clsid, registered);
    });
    FxSetRemoteActiveObjectLookup([](REFCLSID clsid, IUnknown** object) {
        return g_bus ? g_bus->RemoteActiveObject(clsid, object) : MK_E_UNAVAILABLE;
    });
    FxSetRemoteClassFactory([](REFCLSID clsid, REFIID iid, void** object) {
        return g_bus ? g_bus->RemoteCreateInstance(clsid, iid, object) : REGDB_E_CLASSNOTREG;
    });
    for (const CLSID& clsid : FxRegisteredClassObjects(CLSCTX_LOCAL_SERVER))
        bus->PublishClass(clsid, true);
    for (const CLSID& clsid : FxActiveObjectClasses())
        bus->PublishRunning(clsid, true);
    return true;
}

void FxComBus::Stop() {
    if (!g_bus)
        return;
    FxSetActiveObjectObserver(nullptr);
    FxSetClassObjectObserver(nullptr);
    FxSetRemoteActiveObjectLookup(nullptr);
    FxSetRemoteClassFactory(nullptr);
    g_bus->FlushReleases();
    g_bus->m_connection.unregisterObject(QLatin1String(kRootPath), QDBusConnection::UnregisterTree);
    FxComBus* bus = g_bus;
    g_bus = nullptr;
    delete bus;
}

FxComBus* FxComBus::Instance() {
    return g_bus;
}

void FxComBus::SetNoticeHook(NoticeHook hook) {
    g_notice = std::move(hook);
}

void FxComBus::SetServeHook(ServeHook hook) {
    g_serve = std::move(hook);
}

void FxComBus::SetAbandonedCallHook(AbandonedCallHook hook) {
    g_abandoned = std::move(hook);
}

void FxComBus::WatchPeer(const QString& name) {
    if (!name.isEmpty() && !m_peerWatcher->watchedServices().contains(name))
        m_peerWatcher->addWatchedService(name);
}

void FxComBus::OnPeerLeft(const QString& name) {
    // A well-known name may come back with another owner; a unique name never does.
    if (name.startsWith(QLatin1Char(':')))
        m_peerWatcher->removeWatchedService(name);
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it)
        if (it.key().startsWith(name + QLatin1Char('/')))
            it->dropped = true;
    emit PeerLeft(name);
}

QString FxComBus::RunningName(REFCLSID clsid) {
    return QStringLiteral("org.tarvekqt.Com.Running.") + ClsidDigits(clsid);
}

QString FxComBus::ClassName(REFCLSID clsid) {
    return QStringLiteral("org.tarvekqt.Com.Class.") + ClsidDigits(clsid);
}

QString FxComBus::UniqueName() const {
    return m_uniqueName;
}

int FxComBus::RemoteHolderCount() const {
    int count = 0;
    for (const Exported& exported : m_exported)
        for (const Holder& holder : exported.holders)
            count += holder.count;
    return count;
}

FxBusObjectRef FxComBus::Export(IUnknown* object, const QString& holder) {
    if (!object)
        return {};
    // An object of another process passes on as the reference it came by: its own process then
    // finds the object itself, not a stand-in for a stand-in that serves only late-bound calls.
    if (auto* proxy = dynamic_cast<FxBusProxyDispatch*>(object))
        return proxy->Ref();
    IUnknown* identity = nullptr;
    if (FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))) || !identity)
        return {};
    QString& path = m_pathOfObject[identity];
    Exported* exported = nullptr;
    if (path.isEmpty()) {
        // Made in one piece: every object a call hands out (each AddLine's line) gets a path.
        char text[64];
        const int length = std::snprintf(text, sizeof text, "%s/o%llu", kRootPath,
                                         static_cast<unsigned long long>(m_nextPath++));
        path = QString::fromLatin1(text, length);
        exported = &m_exported[path];
        exported->object = identity;
    } else {
        exported = &m_exported[path];
    }
    // The holder keeps the reference QueryInterface added.
    if (Holder* known = exported->Find(holder))
        ++known->count;
    else
        exported->holders.append({holder, 1});
    if (!m_watchedHolders.contains(holder)) {
        m_watchedHolders.insert(holder);
        m_holderWatcher->addWatchedService(holder);
    }
    return {m_uniqueName, path};
}

IUnknown* FxComBus::Import(const FxBusObjectRef& ref) {
    if (ref.IsNull())
        return nullptr;
    if (ref.busName == UniqueName()) {
        auto it = m_exported.find(ref.path);
        if (it == m_exported.end())
            return nullptr;
        it->object->AddRef();
        return it->object;
    }
    return static_cast<IDispatch*>(new FxBusProxyDispatch(this, ref));
}

FxBusValueCodec FxComBus::CodecFor(const QString& peer) {
    return FxBusValueCodec([this, peer](IUnknown* object) { return Export(object, peer); },
                           [this](const FxBusObjectRef& ref) { return Import(ref); });
}

HRESULT FxComBus::Call(const FxBusObjectRef& target, const QString& method, const QVariantList& arguments,
                       QVariantList* reply) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(target.busName, target.path, QLatin1String(kInterface), method);
    message.setArguments(arguments);
    if (!m_connection.isConnected())
        return RPC_E_DISCONNECTED;
    // Incoming calls are served while the answer is awaited (the other side may call back);
    // the user's input waits until the answer is in. The wait has no limit of its own: it
    // ends with the answer, the peer leaving the bus or the connection breaking.
    FxHeldInputScope heldInput;
    WatchPeer(target.busName);
    QDBusPendingCall pending =
        m_connection.asyncCall(message, m_callTimeout < 0 ? kNoTimeout : m_callTimeout);
    bool left = false;
    if (!pending.isFinished()) {
        // The watcher's signal wakes the loop; the answer itself arrives on the bus thread.
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        QObject::connect(this, &FxComBus::PeerLeft, &loop, [&](const QString& name) {
            if (name == target.busName) {
                left = true;
                loop.quit();
            }
        });
        if (!pending.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (left && !pending.isFinished())
        return RPC_E_DISCONNECTED;
    const QDBusMessage answer = pending.reply();
    if (answer.type() != QDBusMessage::ReplyMessage)
        return RPC_E_DISCONNECTED;
    if (reply)
        *reply = answer.arguments();
    return S_OK;
}

// A call without an answer: the bus marks it so, and the other side sends none back.
void FxComBus::Send(const FxBusObjectRef& target, const QString& method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(target.busName, target.path, QLatin1String(kInterface), method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    m_connection.send(message);
}

// Releases are gathered for a short while and leave as one message per peer, so that a client
// making many objects in a row sends no second message per call.
void FxComBus::SendRelease(const FxBusObjectRef& target) {
    m_releases.push_back(target);
    if (m_releases.size() == 1)
        QTimer::singleShot(kReleaseGatherMs, this, &FxComBus::FlushReleases);
    else if (m_releases.size() >= kMaxWaitingReleases)
        FlushReleases();
}

void FxComBus::FlushReleases() {
    const QVector<FxBusObjectRef> releases = std::move(m_releases);
    m_releases.clear();
    QMap<QString, QStringList> pathsByPeer;
    for (const FxBusObjectRef& target : releases)
        pathsByPeer[target.busName].append(target.path);
    for (auto it = pathsByPeer.cbegin(); it != pathsByPeer.cend(); ++it) {
        if (it.value().size() == 1)
            Send({it.key(), it.value().front()}, QStringLiteral("Release"), {});
        else
            Send({it.key(), QLatin1String(kRootPath)}, QStringLiteral("ReleaseObjects"), {it.value()});
    }
}

HRESULT FxComBus::Post(const FxBusObjectRef& target, const QString& method, const QVariantList& arguments) {
    const QString key = target.busName + target.path;
    EventSink& sink = m_sinks[key];
    if (sink.dropped)
        return RPC_E_DISCONNECTED;
    if (sink.pending >= kMaxPendingEvents) {
        DropSink(key, target.busName, true);
        return RPC_E_DISCONNECTED;
    }
    WatchPeer(target.busName);
    QDBusMessage message =
        QDBusMessage::createMethodCall(target.busName, target.path, QLatin1String(kInterface), method);
    message.setArguments(arguments);
    message.setAutoStartService(false);
    auto* watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(message, m_eventTimeout), this);
    ++sink.pending;
    const QString peer = target.busName;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key, peer](QDBusPendingCallWatcher* done) {
                done->deleteLater();
                OnEventAnswered(key, peer, !done->isError());
            });
    return S_OK;
}

void FxComBus::OnEventAnswered(const QString& sink, const QString& peer, bool answered) {
    auto it = m_sinks.find(sink);
    if (it == m_sinks.end())
        return;
    --it->pending;
    if (!answered && !it->dropped)
        DropSink(sink, peer, true);
}

void FxComBus::DropSink(const QString& sink, const QString& peer, bool tell) {
    EventSink& dropped = m_sinks[sink];
    if (dropped.dropped)
        return;
    dropped.dropped = true;
    // A client that stopped answering one of its sinks answers none: its other sinks (those of
    // the application and of a document) go with it, and the user is told once.
    for (auto it = m_sinks.begin(); it != m_sinks.end(); ++it)
        if (it.key().startsWith(peer + QLatin1Char('/')))
            it->dropped = true;
    if (tell && g_notice)
        g_notice(QStringLiteral("An automation client (%1) did not answer an event within %2 s and hears "
                                "no more events.")
                     .arg(peer)
                     .arg(m_eventTimeout / 1000.0));
}

HRESULT FxComBus::RemoteActiveObject(REFCLSID clsid, IUnknown** object) {
    const QString name = RunningName(clsid);
    QDBusConnectionInterface* bus = m_connection.interface();
    if (!bus)
        return MK_E_UNAVAILABLE;
    const QDBusReply<QString> owner = bus->serviceOwner(name);
    if (!owner.isValid() || owner.value() == UniqueName())
        return MK_E_UNAVAILABLE;
    QVariantList reply;
    const HRESULT hr = Call({name, QLatin1String(kRootPath)}, QStringLiteral("GetActiveObject"),
                            {FxGuidToString(clsid)}, &reply);
    if (FAILED(hr))
        return hr;
    if (reply.size() != 3 || FAILED(reply[0].toInt()))
        return reply.isEmpty() ? RPC_E_DISCONNECTED : reply[0].toInt();
    *object = Import({reply[1].toString(), reply[2].toString()});
    return *object ? S_OK : MK_E_UNAVAILABLE;
}

HRESULT FxComBus::WaitForClass(const QString& name) {
    QDBusConnectionInterface* bus = m_connection.interface();
    QElapsedTimer timer;
    timer.start();
    while (bus && !bus->isServiceRegistered(name).value()) {
        if (timer.elapsed() > m_startTimeout)
            return CO_E_SERVER_EXEC_FAILURE;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return bus ? S_OK : CO_E_SERVER_EXEC_FAILURE;
}

HRESULT FxComBus::RemoteCreateInstance(REFCLSID clsid, REFIID iid, void** object) {
    const QString name = ClassName(clsid);
    QDBusConnectionInterface* bus = m_connection.interface();
    if (!bus)
        return RPC_E_DISCONNECTED;
    if (!bus->isServiceRegistered(name).value()) {
        const QStringList command = SplitCommand(FxClassLocalServer(clsid));
        if (command.isEmpty())
            return REGDB_E_CLASSNOTREG;
        if (!m_launcher(command.first(), command.mid(1) << QStringLiteral("/embedding")))
            return CO_E_SERVER_EXEC_FAILURE;
        const HRESULT hr = WaitForClass(name);
        if (FAILED(hr))
            return hr;
    }
    QVariantList reply;
    HRESULT hr = Call({name, QLatin1String(kRootPath)}, QStringLiteral("CreateInstance"),
                      {FxGuidToString(clsid), FxGuidToString(IID_IUnknown)}, &reply);
    if (FAILED(hr))
        return hr;
    if (reply.size() != 3 || FAILED(reply[0].toInt()))
        return reply.isEmpty() ? RPC_E_DISCONNECTED : reply[0].toInt();
    IUnknown* created = Import({reply[1].toString(), reply[2].toString()});
    if (!created)
        return E_FAIL;
    hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
}

void FxComBus::PublishRunning(REFCLSID clsid, bool registered) {
    QDBusConnectionInterface* bus = m_connection.interface();
    if (!bus)
        return;
    if (registered)
        RequestQueuedName(*bus, RunningName(clsid));
    else
        bus->unregisterService(RunningName(clsid));
}

void FxComBus::PublishClass(REFCLSID clsid, bool registered) {
    QDBusConnectionInterface* bus = m_connection.interface();
    if (!bus)
        return;
    if (registered)
        RequestQueuedName(*bus, ClassName(clsid));
    else
        bus->unregisterService(ClassName(clsid));
}

QString FxComBus::introspect(const QString&) const {
    return QLatin1String(kIntrospection);
}

bool FxComBus::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
    if (message.type() != QDBusMessage::MethodCallMessage || message.interface() != QLatin1String(kInterface))
        return false;
    const QVariantList out =
        Dispatch(message.member(), message.path(), message.arguments(), message.service());
    const bool known = !out.isEmpty();
    if (known && message.isReplyRequired())
        connection.send(message.createReply(out));
    // The call's values are freed while the answer travels; taken out first, as freeing one may
    // serve another call that leaves its own values.
    std::vector<VARIANT> served;
    served.swap(m_afterReply);
    FxClearVariants(&served);
    return known || !message.isReplyRequired();
}

QVariantList FxComBus::Dispatch(const QString& member, const QString& path, const QVariantList& args,
                                const QString& caller) {
    if (member == QLatin1String("ReleaseObjects"))
        return OnReleaseObjects(args, caller);
    if (path == QLatin1String(kRootPath))
        return OnRoot(member, args, caller);
    auto it = m_exported.find(path);
    if (it == m_exported.end())
        return StaleReply(member);
    // A client that holds the object no more (it released it already) is told so, as on a path
    // that names no object.
    if (member == QLatin1String("Release"))
        return {ReleaseHolder(path, caller, false) ? S_OK : RPC_E_DISCONNECTED};
    CComPtr<IUnknown> object = it->object; // alive for the call, also when released inside it
    if (member == QLatin1String("GetIDsOfNames"))
        return OnGetIDsOfNames(object, args);
    if (member == QLatin1String("Invoke"))
        return OnInvoke(object, args, caller);
    if (member == QLatin1String("QueryInterface"))
        return OnQueryInterface(object, args);
    if (member == QLatin1String("Advise") || member == QLatin1String("Unadvise"))
        return OnAdvise(object, args, caller, member == QLatin1String("Advise"));
    return {};
}

// Many releases of one client in one message; paths that name no object any more are skipped.
QVariantList FxComBus::OnReleaseObjects(const QVariantList& args, const QString& caller) {
    if (args.size() != 1 || args[0].userType() != QMetaType::QStringList)
        return {E_INVALIDARG};
    for (const QString& path : args[0].toStringList())
        if (m_exported.contains(path))
            ReleaseHolder(path, caller, false);
    return {S_OK};
}

// The answer of a member on a path that names no object (any more): the member's usual shape
// with RPC_E_DISCONNECTED, so that a client reads every answer of a member the same way.
QVariantList FxComBus::StaleReply(const QString& member) {
    const QVariantList shapes[] = {
        {RPC_E_DISCONNECTED, DISPID_UNKNOWN},
        {RPC_E_DISCONNECTED, EmptyFrame(), EmptyFrame(), ~0u},
        {RPC_E_DISCONNECTED, 0u},
        {RPC_E_DISCONNECTED},
    };
    if (member == QLatin1String("GetIDsOfNames"))
        return shapes[0];
    if (member == QLatin1String("Invoke"))
        return shapes[1];
    if (member == QLatin1String("Advise") || member == QLatin1String("Unadvise"))
        return shapes[2];
    if (member == QLatin1String("Release") || member == QLatin1String("QueryInterface"))
        return shapes[3];
    return {};
}

QByteArray FxComBus::EmptyFrame() {
    static const QByteArray empty = FxBusValueCodec(nullptr, nullptr).Encode({});
    return empty;
}

QVariantList FxComBus::OnQueryInterface(IUnknown* object, const QVariantList& args) {
    GUID iid;
    if (args.size() != 1 || !IsText(args[0]) || !FxGuidFromString(args[0].toString(), iid))
        return {E_INVALIDARG};
    CComPtr<IUnknown> asked, dispatch;
    if (FAILED(object->QueryInterface(iid, reinterpret_cast<void**>(&asked.p))) ||
        FAILED(object->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&dispatch.p))))
        return {E_NOINTERFACE};
    // Only an interface that is the object's IDispatch can be served by a proxy.
    return {asked.p == dispatch.p ? S_OK : E_NOINTERFACE};
}

QVariantList FxComBus::OnGetIDsOfNames(IUnknown* object, const QVariantList& args) {
    if (args.size() != 1 || !IsText(args[0]) || args[0].toString().size() > 4096)
        return {E_INVALIDARG, DISPID_UNKNOWN};
    CComPtr<IDispatch> dispatch;
    if (FAILED(object->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&dispatch.p))))
        return {E_NOINTERFACE, DISPID_UNKNOWN};
    std::u16string name(reinterpret_cast<const char16_t*>(args[0].toString().utf16()),
                        args[0].toString().size());
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = dispatch->GetIDsOfNames(IID_NULL, names, 1, 0x409, &id);
    return {hr, id};
}

QVariantList FxComBus::OnInvoke(IUnknown* object, const QVariantList& args, const QString& caller) {
    // Made only when needed: building the list costs allocations on every call.
    const auto invalid = [] { return QVariantList{E_INVALIDARG, EmptyFrame(), EmptyFrame(), ~0u}; };
    if (args.size() != 4 || !IsInt(args[0]) || !IsUInt(args[1]) || !IsBytes(args[2]))
        return invalid();
    const QList<uint> byRef = qdbus_cast<QList<uint>>(args[3]);
    FxBusValueCodec codec = CodecFor(caller);
    std::vector<VARIANT> values;
    FxBusFrameFault fault;
    if (FAILED(codec.Decode(args[2].toByteArray(), &values, &fault))) {
        if (fault.position == ~0u)
            return invalid();
        // An argument longer than a value carries is named, as an argument of the wrong type is;
        // the member is not called.
        return {E_INVALIDARG,
                TextFrame(QStringLiteral("The argument is a text of %1 characters, more than the %2 a "
                                         "value on the bus carries.")
                              .arg(fault.textLength)
                              .arg(FxBusValueCodec::kMaxStringBytes / 2)),
                EmptyFrame(), fault.position};
    }
    for (int i = 0; i < byRef.size(); ++i)
        if (byRef[i] >= values.size() || byRef.indexOf(byRef[i]) != i) {
            FxClearVariants(&values);
            return invalid();
        }
    std::vector<VARIANT> arguments(values.begin(), values.end());
    for (uint index : byRef) {
        VARIANT& argument = arguments[index];
        const bool plain = values[index].vt == VT_EMPTY || (values[index].vt & VT_ARRAY);
        argument.vt = static_cast<VARTYPE>(VT_BYREF | (plain ? VARTYPE(VT_VARIANT) : values[index].vt));
        if (plain)
            argument.pvarVal = &values[index];
        else
            argument.byref = &values[index].llVal;
    }
    const uint16_t flags = static_cast<uint16_t>(args[1].toUInt());
    DISPID named = kPropertyPutArgument;
    DISPPARAMS params;
    params.rgvarg = arguments.empty() ? nullptr : arguments.data();
    params.cArgs = static_cast<UINT>(arguments.size());
    if ((flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && !arguments.empty()) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    CComPtr<IDispatch> dispatch;
    HRESULT hr = object->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&dispatch.p));
    VARIANT result;
    VariantInit(&result);
    UINT argError = ~0u;
    QString description;
    if (SUCCEEDED(hr))
        ServeInvoke(dispatch, static_cast<DISPID>(args[0].toInt()), flags, &params, &result, &argError,
                    caller, &hr, &description);
    // A success that gives no value (a request answered with Enter alone) hands none out, whatever
    // the member left in its result.
    if (hr == S_FALSE)
        VariantClear(&result);
    // A text longer than a value on the bus carries would reach the client as a frame it refuses,
    // which it read as an empty text: the call fails with words instead (a drawing file's text of
    // twenty million characters read through TextString).
    if (SUCCEEDED(hr) && (result.vt & ~VT_BYREF) == VT_BSTR) {
        const BSTR text = (result.vt & VT_BYREF) ? *result.pbstrVal : result.bstrVal;
        const quint64 length = text ? SysStringLen(text) : 0;
        if (length * 2 > FxBusValueCodec::kMaxStringBytes) {
            VariantClear(&result);
            hr = E_FAIL;
            description =
                QStringLiteral("The answer is a text of %1 characters, more than the %2 a value on the "
                               "bus carries.")
                    .arg(length)
                    .arg(FxBusValueCodec::kMaxStringBytes / 2);
        }
    }
    // A failure's result is the text that says what failed, where the member left one. Words that
    // quote a long argument (a file name of millions of characters) are cut to what a person
    // reads, so that the answer stays a frame every client takes.
    if (description.size() > kMaxFailureWords)
        description = description.left(kMaxFailureWords - 1) + QChar(0x2026);
    if (FAILED(hr) && !description.isEmpty()) {
        VariantClear(&result);
        result.vt = VT_BSTR;
        result.bstrVal = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(description.utf16()),
                                           static_cast<UINT>(description.size()));
    }
    std::vector<const VARIANT*> outs;
    for (uint index : byRef)
        outs.push_back(&values[index]);
    const QVariantList reply{hr, codec.Encode({&result}), codec.Encode(outs), argError};
    m_afterReply.insert(m_afterReply.end(), values.begin(), values.end());
    m_afterReply.push_back(result);
    return reply;
}

// A call may wait for the user (a point to pick) for as long as it takes. Its client is watched
// meanwhile: should it leave the bus, nobody reads the answer, and the wait is ended for it.
void FxComBus::ServeInvoke(IDispatch* dispatch, DISPID id, uint16_t flags, DISPPARAMS* params,
                           VARIANT* result, UINT* argError, const QString& caller, HRESULT* hr,
                           QString* description) {
    if (!m_watchedHolders.contains(caller)) {
        m_watchedHolders.insert(caller);
        m_holderWatcher->addWatchedService(caller);
    }
    m_served.push_back({caller, false});
    // A call served inside another (while that one waits for the user) keeps its own words: the
    // outer call's are put aside and given back.
    std::u16string outerWords = FxTakeErrorDescription();
    const ClientCall call = [&] {
        return dispatch->Invoke(id, IID_NULL, 0x409, flags, params, result, nullptr, argError);
    };
    *hr = g_serve ? g_serve(call) : call();
    *description = QString::fromStdU16String(FxTakeErrorDescription());
    FxSetErrorDescription(std::move(outerWords));
    m_served.pop_back();
    // A client of a call outside this one left while this one was served: its wait ends now that
    // it is the innermost again.
    if (!m_served.empty() && m_served.back().abandoned)
        QMetaObject::invokeMethod(
            this, [this] { EndAbandonedCall(); }, Qt::QueuedConnection);
}

void FxComBus::EndAbandonedCall() {
    if (!m_served.empty() && m_served.back().abandoned && g_abandoned)
        g_abandoned();
}

QVariantList FxComBus::OnAdvise(IUnknown* object, const QVariantList& args, const QString& caller,
                                bool advise) {
    GUID iid;
    if (args.size() != 2 || !IsText(args[0]) || !FxGuidFromString(args[0].toString(), iid))
        return {E_INVALIDARG, 0u};
    CComPtr<IConnectionPointContainer> container;
    if (FAILED(object->QueryInterface(uuidof<IConnectionPointContainer>(),
                                      reinterpret_cast<void**>(&container.p))))
        return {E_NOINTERFACE, 0u};
    CComPtr<IConnectionPoint> point;
    HRESULT hr = container->FindConnectionPoint(iid, &point.p);
    if (FAILED(hr))
        return {hr, 0u};
    if (!advise)
        return {IsUInt(args[1]) ? point->Unadvise(args[1].toUInt()) : E_INVALIDARG, 0u};
    if (!IsBytes(args[1]))
        return {E_INVALIDARG, 0u};
    std::vector<VARIANT> sink;
    if (FAILED(CodecFor(caller).Decode(args[1].toByteArray(), &sink)) || sink.size() != 1 ||
        (sink[0].vt != VT_UNKNOWN && sink[0].vt != VT_DISPATCH) || !sink[0].punkVal) {
        FxClearVariants(&sink);
        return {E_INVALIDARG, 0u};
    }
    // Events go to a sink of another process without waiting for its answer.
    if (auto* proxy = dynamic_cast<FxBusProxyDispatch*>(sink[0].punkVal)) {
        proxy->DeliverWithoutWaiting();
        proxy->ServeEventInterface(iid);
    }
    DWORD cookie = 0;
    hr = point->Advise(sink[0].punkVal, &cookie);
    FxClearVariants(&sink);
    return {hr, uint(cookie)};
}

QVariantList FxComBus::OnRoot(const QString& member, const QVariantList& args, const QString& caller) {
    GUID clsid;
    if (args.isEmpty() || !IsText(args[0]) || !FxGuidFromString(args[0].toString(), clsid))
        return {E_INVALIDARG, QString(), QString()};
    CComPtr<IUnknown> object;
    HRESULT hr = E_INVALIDARG;
    if (member == QLatin1String("GetActiveObject")) {
        hr = GetActiveObject(clsid, nullptr, &object.p);
    } else if (member == QLatin1String("CreateInstance")) {
        CComPtr<IClassFactory> factory;
        hr = CoGetClassObject(clsid, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory,
                              reinterpret_cast<void**>(&factory.p));
        if (SUCCEEDED(hr))
            hr = factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&object.p));
    } else {
        return {};
    }
    if (FAILED(hr))
        return {hr, QString(), QString()};
    const FxBusObjectRef ref = Export(object, caller);
    return {S_OK, ref.busName, ref.path};
}

bool FxComBus::ReleaseHolder(const QString& path, const QString& holder, bool all) {
    auto it = m_exported.find(path);
    Holder* held = it == m_exported.end() ? nullptr : it->Find(holder);
    if (!held)
        return false;
    const int count = all ? held->count : 1;
    held->count -= count;
    IUnknown* object = it->object;
    if (held->count == 0)
        it->holders.remove(int(held - it->holders.begin()));
    if (it->holders.isEmpty()) {
        m_pathOfObject.remove(object);
        m_exported.erase(it);
    }
    for (int i = 0; i < count; ++i)
        object->Release();
    return true;
}

void FxComBus::OnHolderLeft(const QString& holder) {
    m_holderWatcher->removeWatchedService(holder);
    m_watchedHolders.remove(holder);
    bool abandoned = false;
    for (ServedCall& call : m_served)
        if (call.caller == holder)
            abandoned = call.abandoned = true;
    // Ended from the event loop, outside the watcher's signal.
    if (abandoned)
        QMetaObject::invokeMethod(
            this, [this] { EndAbandonedCall(); }, Qt::QueuedConnection);
    const QStringList paths = m_exported.keys();
    for (const QString& path : paths)
        ReleaseHolder(path, holder, true);
}
