// The stand-in for the COM runtime between processes, on the session D-Bus.
//
// Serving: an object entered into the running-object table owns the bus name
// org.tarvekqt.Com.Running.C<clsid>, and a class object registered for a local
// server queues for org.tarvekqt.Com.Class.C<clsid>. Objects handed to another
// process are exported under object paths of one bus interface
// (GetIDsOfNames, Invoke, Advise, Unadvise, Release; GetActiveObject and
// CreateInstance on the root path); each holds one reference per remote
// holder, dropped by Release or when the holder leaves the bus. QueryInterface
// answers for interfaces that the object serves through its IDispatch. Calls arrive
// on the GUI thread through its event loop, so also inside a command's
// nested wait.
//
// Calling: GetActiveObject looks on the bus after the process's own table,
// CoCreateInstance for a local server asks the class's bus name and otherwise
// starts the registered server with "/embedding" and waits for it (bounded);
// the objects got are proxies whose IDispatch calls travel over the bus. A call
// waits as long as the peer keeps its place on the bus (a user may take minutes
// to pick a point); the peer leaving or the connection breaking gives
// RPC_E_DISCONNECTED.
//
// Events: a sink that a client advises is called without waiting for its
// answer, so that a client that stops answering never holds the program. Each
// sink has at most kMaxPendingEvents unanswered calls; a sink that leaves one
// unanswered for the event time-out (5 s), or has too many, is dropped: it hears
// no more events and the notice hook tells the user.
#pragma once

#include "FxBusValueCodec.h"
#include "FxComTypes.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QVarLengthArray>
#include <QVector>

#include <functional>
#include <vector>

constexpr HRESULT RPC_E_DISCONNECTED = MakeHResult(0x80010108);

class QDBusServiceWatcher;
struct DISPPARAMS;
class QProcess;

class FxComBus : public QDBusVirtualObject {
    Q_OBJECT
public:
    static const char* const kInterface;
    static const char* const kRootPath;

    // Connects to the session bus (or `connection`) and installs the bus into
    // the running-object table and the class objects; false without a bus.
    static bool Start();
    static bool Start(const QDBusConnection& connection);
    static void Stop();
    static FxComBus* Instance();

    // The bus name of a running object or of a class object.
    static QString RunningName(REFCLSID clsid);
    static QString ClassName(REFCLSID clsid);

    // How a server is started and how long it may take to offer its class
    // (20 s by default); tests replace both.
    using ServerLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
    void SetServerLauncher(ServerLauncher launcher) { m_launcher = std::move(launcher); }
    void SetStartTimeout(int milliseconds) { m_startTimeout = milliseconds; }
    // Longest wait for a reply; by default none (-1): the wait ends when the peer leaves.
    void SetCallTimeout(int milliseconds) { m_callTimeout = milliseconds; }
    // Longest time an event sink may leave a call unanswered (5 s by default).
    void SetEventTimeout(int milliseconds) { m_eventTimeout = milliseconds; }
    static constexpr int kMaxPendingEvents = 64;
    // Where a line for the user goes (a dropped event sink); by default nowhere.
    using NoticeHook = std::function<void(const QString& line)>;
    static void SetNoticeHook(NoticeHook hook);
    // What ends the wait of a call whose client left the bus while the call was served (a point
    // asked for and never to be read): called when that call is the innermost one served, at once
    // or once the calls served inside it have returned. By default nothing.
    using AbandonedCallHook = std::function<void()>;
    static void SetAbandonedCallHook(AbandonedCallHook hook);
    // What every call served for a client runs through: the hook gets the call and answers its
    // result, so that the program can keep, for the call's span, what a client's call needs (no
    // box that waits for a person) and turn what escapes it into a failure. By default the call
    // runs as it is.
    using ClientCall = std::function<HRESULT()>;
    using ServeHook = std::function<HRESULT(const ClientCall& call)>;
    static void SetServeHook(ServeHook hook);

    // The bus name of the client whose call is served innermost; empty while none is.
    QString ServedCaller() const { return m_served.empty() ? QString() : m_served.back().caller; }

    // References that other processes hold on objects of this one.
    int RemoteHolderCount() const;

    QString UniqueName() const;

    // Names a local object for `holder`, adding one reference for it.
    FxBusObjectRef Export(IUnknown* object, const QString& holder);
    // The local object or a proxy for a reference, with one reference.
    IUnknown* Import(const FxBusObjectRef& ref);
    // A codec whose exported objects are held for `peer`.
    FxBusValueCodec CodecFor(const QString& peer);

    // One call on the bus; RPC_E_DISCONNECTED when the peer is gone or silent.
    HRESULT Call(const FxBusObjectRef& target, const QString& method, const QVariantList& arguments,
                 QVariantList* reply);
    // Sends without waiting.
    void Send(const FxBusObjectRef& target, const QString& method, const QVariantList& arguments);
    // Sends a Release without waiting. It leaves right after the next call's message, or at the
    // next turn of the event loop, so that the peer serves the call first and releases while the
    // answer travels: a release never delays the call that follows it.
    void SendRelease(const FxBusObjectRef& target);
    // Calls an event sink without waiting for its answer; RPC_E_DISCONNECTED once the sink is
    // dropped.
    HRESULT Post(const FxBusObjectRef& target, const QString& method, const QVariantList& arguments);

    HRESULT RemoteActiveObject(REFCLSID clsid, IUnknown** object);
    HRESULT RemoteCreateInstance(REFCLSID clsid, REFIID iid, void** object);

    // QDBusVirtualObject
    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

signals:
    // A peer that this process calls left the bus.
    void PeerLeft(const QString& name);

private:
    explicit FxComBus(const QDBusConnection& connection);
    ~FxComBus() override;

    // The references one remote holder has on an exported object.
    struct Holder {
        QString name;
        int count = 0;
    };
    // An exported object and who holds it: nearly always one client, kept without an allocation.
    struct Exported {
        IUnknown* object = nullptr;
        QVarLengthArray<Holder, 1> holders;
        Holder* Find(const QString& name);
    };

    QVariantList Dispatch(const QString& member, const QString& path, const QVariantList& args,
                          const QString& caller);
    static QVariantList StaleReply(const QString& member);
    static QByteArray EmptyFrame();
    QVariantList OnQueryInterface(IUnknown* object, const QVariantList& args);
    QVariantList OnGetIDsOfNames(IUnknown* object, const QVariantList& args);
    QVariantList OnInvoke(IUnknown* object, const QVariantList& args, const QString& caller);
    QVariantList OnAdvise(IUnknown* object, const QVariantList& args, const QString& caller, bool advise);
    QVariantList OnRoot(const QString& member, const QVariantList& args, const QString& caller);
    QVariantList OnReleaseObjects(const QVariantList& args, const QString& caller);
    // Gives back one (all: every) hold of the holder on the object; false when it holds none.
    bool ReleaseHolder(const QString& path, const QString& holder, bool all);
    void OnHolderLeft(const QString& holder);
    void PublishRunning(REFCLSID clsid, bool registered);
    void PublishClass(REFCLSID clsid, bool registered);
    HRESULT WaitForClass(const QString& name);
    void WatchPeer(const QString& name);
    void OnPeerLeft(const QString& name);
    void OnEventAnswered(const QString& sink, const QString& peer, bool answered);
    void DropSink(const QString& sink, const QString& peer, bool tell);
    void FlushReleases();
    // Serves one call; on a failure, *description gets the words the member left for it.
    void ServeInvoke(IDispatch* dispatch, DISPID id, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                     UINT* argError, const QString& caller, HRESULT* hr, QString* description);
    void EndAbandonedCall();

    // The unanswered event calls of one sink, and whether it is dropped.
    struct EventSink {
        int pending = 0;
        bool dropped = false;
    };

    QDBusConnection m_connection;
    QDBusServiceWatcher* m_holderWatcher = nullptr;
    QString m_uniqueName;                     // this connection's name on the bus
    QHash<QString, Exported> m_exported;      // path -> object
    QHash<IUnknown*, QString> m_pathOfObject; // identity -> path
    QSet<QString> m_watchedHolders;           // the holders whose leaving the bus is watched
    quint64 m_nextPath = 1;
    ServerLauncher m_launcher;
    int m_startTimeout = 20000;
    int m_callTimeout = -1;
    int m_eventTimeout = 5000;
    QDBusServiceWatcher* m_peerWatcher = nullptr;
    QHash<QString, EventSink> m_sinks;  // bus name + path -> its events
    QVector<FxBusObjectRef> m_releases; // waiting to be sent
    // The calls being served, innermost last: who asked, and whether that client has left.
    struct ServedCall {
        QString caller;
        bool abandoned = false;
    };
    std::vector<ServedCall> m_served;
    std::vector<VARIANT> m_afterReply; // a served call's values, freed once its answer is sent
};
