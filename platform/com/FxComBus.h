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
// the objects got are proxies whose IDispatch calls travel over the bus. A
// vanished peer gives RPC_E_DISCONNECTED.
#pragma once

#include "FxBusValueCodec.h"
#include "FxComTypes.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QHash>
#include <QMap>

#include <functional>

constexpr HRESULT RPC_E_DISCONNECTED = MakeHResult(0x80010108);

class QDBusServiceWatcher;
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
    // Longest wait for a reply (25 s by default).
    void SetCallTimeout(int milliseconds) { m_callTimeout = milliseconds; }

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
    // Sends without waiting (Release).
    void Send(const FxBusObjectRef& target, const QString& method, const QVariantList& arguments);

    HRESULT RemoteActiveObject(REFCLSID clsid, IUnknown** object);
    HRESULT RemoteCreateInstance(REFCLSID clsid, REFIID iid, void** object);

    // QDBusVirtualObject
    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
    explicit FxComBus(const QDBusConnection& connection);
    ~FxComBus() override;

    struct Exported {
        IUnknown* object = nullptr;
        QHash<QString, int> holders;
    };

    QVariantList Dispatch(const QString& member, const QString& path, const QVariantList& args,
                          const QString& caller);
    QVariantList OnQueryInterface(IUnknown* object, const QVariantList& args);
    QVariantList OnGetIDsOfNames(IUnknown* object, const QVariantList& args);
    QVariantList OnInvoke(IUnknown* object, const QVariantList& args, const QString& caller);
    QVariantList OnAdvise(IUnknown* object, const QVariantList& args, const QString& caller, bool advise);
    QVariantList OnRoot(const QString& member, const QVariantList& args, const QString& caller);
    void ReleaseHolder(const QString& path, const QString& holder, bool all);
    void OnHolderLeft(const QString& holder);
    void PublishRunning(REFCLSID clsid, bool registered);
    void PublishClass(REFCLSID clsid, bool registered);
    HRESULT WaitForClass(const QString& name);

    QDBusConnection m_connection;
    QDBusServiceWatcher* m_holderWatcher = nullptr;
    QMap<QString, Exported> m_exported;       // path -> object
    QHash<IUnknown*, QString> m_pathOfObject; // identity -> path
    quint64 m_nextPath = 1;
    ServerLauncher m_launcher;
    int m_startTimeout = 20000;
    int m_callTimeout = 25000;
};
