// The bus stand-in on a private bus: a running object is found by its class,
// calls travel with by-reference arguments written back, a malformed call
// changes nothing, and the references of a client that leaves are dropped.
#include "FxAtlCom.h"
#include "FxBusProxyDispatch.h"
#include "FxComBus.h"
#include "FxErrorDescription.h"
#include "FxGuid.h"
#include "FxPrivateBus.h"
#include "FxRunningObjects.h"
#include "FxWaitFor.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QTimer>
#include <QDataStream>
#include <QElapsedTimer>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

const CLSID kClass = FxGuid("{0D1F4E2A-6B7C-4D8E-9F10-A1B2C3D4E5F6}");

// Version (get, DISPID 1) is "17.0"; Append (DISPID 2) adds "!" to a string
// passed by reference; Count (DISPID 3) is the number of live references. DISPID 4 fails with
// words, DISPID 5 answers S_FALSE, DISPID 6 a text longer than a value on the bus carries, DISPID
// 7 fails with words longer than that.
class VersionObject : public IDispatch {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (iid != IID_IUnknown && iid != uuidof<IDispatch>())
            return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
        const std::u16string name(names[0]);
        *id = name == u"Version" ? 1 : name == u"Append" ? 2 : DISPID_UNKNOWN;
        return *id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }
    HRESULT Invoke(DISPID id, REFIID, LCID, uint16_t, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                   UINT* argError) override {
        ++calls;
        if (id == 1) {
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocString(u"17.0");
            return S_OK;
        }
        if (id == 4) // a failure with the words that say why
            return FxReportError(E_FAIL, u"no such file: /tmp/nope.dxf");
        if (id == 7) // a failure whose words quote a name of nine million characters
            return FxReportError(E_FAIL, u"no such file: " + std::u16string(9000000, u'x'));
        if (id == 6) { // a text one longer than a value on the bus carries
            result->vt = VT_BSTR;
            result->bstrVal = SysAllocStringLen(nullptr, FxBusValueCodec::kMaxStringBytes / 2 + 1);
            return S_OK;
        }
        if (id == 5) { // a success without a value, whatever the result holds
            result->vt = VT_I4;
            result->lVal = 7;
            return S_FALSE;
        }
        if (params->cArgs != 1 || params->rgvarg[0].vt != (VT_BSTR | VT_BYREF)) {
            *argError = 0;
            return DISP_E_TYPEMISMATCH;
        }
        BSTR& text = *params->rgvarg[0].pbstrVal;
        std::u16string value = std::u16string(text ? text : u"") + u"!";
        SysFreeString(text);
        text = SysAllocString(value.c_str());
        return S_OK;
    }
    ULONG refs = 1;
    int calls = 0;
};

class ComBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.IsRunning())
            GTEST_SKIP() << "dbus-daemon cannot be started here";
        ASSERT_TRUE(FxComBus::Start(bus.Connect(QStringLiteral("server"))));
        ASSERT_EQ(RegisterActiveObject(&object, kClass, ACTIVEOBJECT_STRONG, &cookie), S_OK);
        client = bus.Connect(QStringLiteral("client"));
    }
    void TearDown() override {
        if (cookie)
            RevokeActiveObject(cookie, nullptr);
        FxComBus::Stop();
    }

    // A call from the plain client connection; the reply's arguments.
    QVariantList Call(const QString& path, const QString& member, const QVariantList& args,
                      const QString& service = QString()) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(service.isEmpty() ? FxComBus::Instance()->UniqueName() : service,
                                           path, FxComBus::kInterface, member);
        message.setArguments(args);
        QDBusPendingCall pending = client.asyncCall(message, kFxWaitMs);
        FxWaitFor([&] { return pending.isFinished(); });
        return pending.reply().arguments();
    }

    FxPrivateBus bus;
    QDBusConnection client{QString()};
    VersionObject object;
    DWORD cookie = 0;
};

TEST_F(ComBusTest, RunningObjectIsCalledByItsClassName) {
    const QVariantList found =
        Call(FxComBus::kRootPath, "GetActiveObject", {FxGuidToString(kClass)}, FxComBus::RunningName(kClass));
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].toInt(), S_OK);
    const QString path = found[2].toString();
    EXPECT_EQ(FxComBus::Instance()->RemoteHolderCount(), 1);
    EXPECT_EQ(object.refs, 3u) << "the table's and the client's references";

    const QVariantList id = Call(path, "GetIDsOfNames", {QStringLiteral("Version")});
    ASSERT_EQ(id.size(), 2);
    EXPECT_EQ(id[1].toInt(), 1);

    FxBusValueCodec codec = FxComBus::Instance()->CodecFor(QString());
    const QVariantList reply =
        Call(path, "Invoke", {1, 2u, codec.Encode({}), QVariant::fromValue(QList<uint>())});
    ASSERT_EQ(reply.size(), 4);
    EXPECT_EQ(reply[0].toInt(), S_OK);
    std::vector<VARIANT> result;
    ASSERT_EQ(codec.Decode(reply[1].toByteArray(), &result), S_OK);
    EXPECT_EQ(std::u16string(result.at(0).bstrVal), u"17.0");
    FxClearVariants(&result);
}

TEST_F(ComBusTest, MalformedCallChangesNothing) {
    const QVariantList found =
        Call(FxComBus::kRootPath, "GetActiveObject", {FxGuidToString(kClass)}, FxComBus::RunningName(kClass));
    const QString path = found.value(2).toString();
    QByteArray deep;
    {
        QDataStream out(&deep, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_5_15);
        out << quint32(1);
        for (int i = 0; i < 12; ++i)
            out << quint16(VT_ARRAY | VT_VARIANT) << quint16(VT_VARIANT) << quint32(1) << qint32(0)
                << quint32(1);
        out << quint16(VT_I4) << qint32(1);
    }
    const QVariantList cases[] = {
        {2, 1u, deep, QVariant::fromValue(QList<uint>())},
        {2, 1u, QByteArray("\x00\x00\x00\x01\x00", 5), QVariant::fromValue(QList<uint>())},
        {2, 1u, FxComBus::Instance()->CodecFor(QString()).Encode({}), QVariant::fromValue(QList<uint>{3})},
        {QStringLiteral("two"), 1u},
    };
    for (const QVariantList& args : cases) {
        const QVariantList reply = Call(path, "Invoke", args);
        ASSERT_FALSE(reply.isEmpty());
        EXPECT_EQ(reply[0].toInt(), E_INVALIDARG);
    }
    EXPECT_EQ(object.calls, 0);
}

TEST_F(ComBusTest, ByReferenceArgumentsComeBack) {
    // The proxy of this process calls itself over the bus: the object is exported
    // under the server's name and called through it.
    const FxBusObjectRef ref = FxComBus::Instance()->Export(&object, QStringLiteral(":test"));
    FxBusProxyDispatch* proxy = new FxBusProxyDispatch(FxComBus::Instance(), ref);
    BSTR text = SysAllocString(u"abc");
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_BSTR | VT_BYREF;
    argument.pbstrVal = &text;
    DISPPARAMS params{&argument, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(proxy->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr), S_OK);
    EXPECT_EQ(std::u16string(text), u"abc!");
    SysFreeString(text);
    proxy->Release();
}

// A failure's words travel to the caller with it, a success without a value hands none out, and
// every call served runs through the serve hook.
TEST_F(ComBusTest, FailureWordsTravelAndNoValueIsNone) {
    int served = 0;
    FxComBus::SetServeHook([&](const FxComBus::ClientCall& call) {
        ++served;
        return call();
    });
    const FxBusObjectRef ref = FxComBus::Instance()->Export(&object, QStringLiteral(":test"));
    FxBusProxyDispatch* proxy = new FxBusProxyDispatch(FxComBus::Instance(), ref);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO failure;
    EXPECT_EQ(proxy->Invoke(4, IID_NULL, 0, DISPATCH_METHOD, &none, &result, &failure, nullptr), E_FAIL);
    ASSERT_NE(failure.bstrDescription, nullptr);
    EXPECT_EQ(std::u16string(failure.bstrDescription), u"no such file: /tmp/nope.dxf");
    EXPECT_EQ(failure.scode, E_FAIL);
    EXPECT_EQ(result.vt, VT_EMPTY) << "a failure has no result";
    SysFreeString(failure.bstrDescription);
    EXPECT_TRUE(FxTakeErrorDescription().empty()) << "the words left with the answer";

    EXPECT_EQ(proxy->Invoke(5, IID_NULL, 0, DISPATCH_METHOD, &none, &result, nullptr, nullptr), S_FALSE);
    EXPECT_EQ(result.vt, VT_EMPTY) << "S_FALSE gives no value";

    // A text the frame cannot carry fails with words, where the client read it as an empty text.
    EXPECT_EQ(proxy->Invoke(6, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, &failure, nullptr), E_FAIL);
    ASSERT_NE(failure.bstrDescription, nullptr);
    EXPECT_EQ(
        std::u16string(failure.bstrDescription),
        u"The answer is a text of 8388609 characters, more than the 8388608 a value on the bus carries.");
    EXPECT_EQ(result.vt, VT_EMPTY);
    SysFreeString(failure.bstrDescription);
    // Words that quote a long argument are cut to what a person reads, and still arrive.
    failure = EXCEPINFO();
    EXPECT_EQ(proxy->Invoke(7, IID_NULL, 0, DISPATCH_METHOD, &none, &result, &failure, nullptr), E_FAIL);
    ASSERT_NE(failure.bstrDescription, nullptr);
    const std::u16string cut(failure.bstrDescription, SysStringLen(failure.bstrDescription));
    EXPECT_EQ(cut.size(), 4096u);
    EXPECT_EQ(cut.substr(0, 16), u"no such file: xx");
    EXPECT_EQ(cut.back(), u'\u2026');
    SysFreeString(failure.bstrDescription);
    EXPECT_EQ(served, 4);
    FxComBus::SetServeHook(nullptr);
    proxy->Release();
}

// Releases of one client leave together: the proxies' releases are gathered into one message,
// and a path that names no object any more is skipped.
TEST_F(ComBusTest, ReleasesOfManyObjectsLeaveTogether) {
    const ULONG before = object.refs;
    const QString self = FxComBus::Instance()->UniqueName();
    const FxBusObjectRef ref = FxComBus::Instance()->Export(&object, self);
    FxComBus::Instance()->Export(&object, self);
    EXPECT_EQ(object.refs, before + 2);
    (new FxBusProxyDispatch(FxComBus::Instance(), ref))->Release();
    (new FxBusProxyDispatch(FxComBus::Instance(), ref))->Release();
    FxWaitFor([&] { return object.refs == before; });
    EXPECT_EQ(object.refs, before);
    EXPECT_EQ(FxComBus::Instance()->RemoteHolderCount(), 0);

    const FxBusObjectRef held = FxComBus::Instance()->Export(&object, client.baseService());
    const QVariantList reply = Call(FxComBus::kRootPath, "ReleaseObjects",
                                    {QStringList{QStringLiteral("/org/tarvekqt/Com/o999"), held.path}});
    ASSERT_EQ(reply.size(), 1);
    EXPECT_EQ(reply[0].toInt(), S_OK);
    EXPECT_EQ(object.refs, before);
    EXPECT_EQ(Call(FxComBus::kRootPath, "ReleaseObjects", {QStringLiteral("one")}).value(0).toInt(),
              E_INVALIDARG);
}

// Release answers what it did: a client's second Release of an object it held once, and a Release
// on a path that names no object, hold nothing and answer 0x80010108, leaving the other holder's
// hold as it was.
TEST_F(ComBusTest, ReleaseOfWhatTheClientNoLongerHoldsIsRefused) {
    const ULONG before = object.refs;
    const FxBusObjectRef held = FxComBus::Instance()->Export(&object, client.baseService());
    FxComBus::Instance()->Export(&object, QStringLiteral(":1.other"));
    EXPECT_EQ(Call(held.path, "Release", {}).value(0).toInt(), S_OK);
    EXPECT_EQ(Call(held.path, "Release", {}).value(0).toInt(), RPC_E_DISCONNECTED) << "released already";
    EXPECT_EQ(object.refs, before + 1) << "the other holder's hold stays";
    EXPECT_EQ(Call(QStringLiteral("/org/tarvekqt/Com/o999"), "Release", {}).value(0).toInt(),
              RPC_E_DISCONNECTED);
}

TEST_F(ComBusTest, ReferencesOfAClientThatLeavesAreDropped) {
    Call(FxComBus::kRootPath, "GetActiveObject", {FxGuidToString(kClass)}, FxComBus::RunningName(kClass));
    Call(FxComBus::kRootPath, "GetActiveObject", {FxGuidToString(kClass)}, FxComBus::RunningName(kClass));
    EXPECT_EQ(FxComBus::Instance()->RemoteHolderCount(), 2);
    client = QDBusConnection(QStringLiteral("none")); // the last holder of the connection
    bus.Disconnect(QStringLiteral("client"));
    FxWaitFor([] { return FxComBus::Instance()->RemoteHolderCount() == 0; });
    EXPECT_EQ(FxComBus::Instance()->RemoteHolderCount(), 0);
    EXPECT_EQ(object.refs, 2u);
}

TEST_F(ComBusTest, VanishedServerIsDisconnectedNotAHang) {
    FxBusProxyDispatch* proxy = new FxBusProxyDispatch(
        FxComBus::Instance(), {QStringLiteral(":1.9999"), QStringLiteral("/org/tarvekqt/Com/o1")});
    char16_t name[] = u"Version";
    LPOLESTR names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(proxy->GetIDsOfNames(IID_NULL, names, 1, 0, &id), RPC_E_DISCONNECTED);
    proxy->Release();
    IUnknown* none = nullptr;
    EXPECT_EQ(
        FxComBus::Instance()->RemoteActiveObject(FxGuid("{11111111-2222-3333-4444-555555555555}"), &none),
        MK_E_UNAVAILABLE);
}

// An object on a connection of its own that takes calls and answers them only when told.
class SilentPeer : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        message.setDelayedReply(true);
        held << message;
        return true;
    }
    QList<QDBusMessage> held;
};

// A peer whose objects claim to serve every interface, as a careless client may.
class ClaimingPeer : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return QString(); }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        asked << message.member();
        connection.send(message.createReply(QVariantList{int(S_OK)}));
        return true;
    }
    QStringList asked;
};

// A stand-in has the IDispatch table alone: handed out as an interface with members of its own, it
// would be called past its end, so it answers only for the event interface it was advised for.
TEST_F(ComBusTest, AStandInServesOnlyItsDispatchAndItsEventInterface) {
    ClaimingPeer peer;
    QDBusConnection connection = bus.Connect(QStringLiteral("claims"));
    ASSERT_TRUE(connection.registerVirtualObject("/c", &peer, QDBusConnection::SubPath));
    FxBusProxyDispatch* proxy =
        new FxBusProxyDispatch(FxComBus::Instance(), {connection.baseService(), QStringLiteral("/c/o1")});
    const IID dual = FxGuid("{5B1D2C3E-4F50-4617-8A9B-0C1D2E3F4A5B}");
    const IID events = FxGuid("{6C2E3D4F-5061-4728-9BAC-1D2E3F4A5B6C}");
    void* asked = reinterpret_cast<void*>(1);
    EXPECT_EQ(proxy->QueryInterface(dual, &asked), E_NOINTERFACE);
    EXPECT_EQ(asked, nullptr);
    EXPECT_EQ(proxy->QueryInterface(events, &asked), E_NOINTERFACE) << "not advised for it yet";
    EXPECT_TRUE(peer.asked.isEmpty()) << "refused without asking the peer";

    proxy->ServeEventInterface(events);
    ASSERT_EQ(proxy->QueryInterface(events, &asked), S_OK);
    EXPECT_EQ(asked, static_cast<IDispatch*>(proxy));
    static_cast<IDispatch*>(asked)->Release();
    EXPECT_EQ(proxy->QueryInterface(dual, &asked), E_NOINTERFACE);
    proxy->Release();
}

TEST_F(ComBusTest, StalePathsAnswerInTheMembersShapes) {
    const QString stale = QStringLiteral("/org/tarvekqt/Com/o999");
    const QVariantList invoke =
        Call(stale, "Invoke", {1, 2u, QByteArray(), QVariant::fromValue(QList<uint>())});
    ASSERT_EQ(invoke.size(), 4);
    EXPECT_EQ(invoke[0].toInt(), RPC_E_DISCONNECTED);
    std::vector<VARIANT> values;
    EXPECT_EQ(FxComBus::Instance()->CodecFor(QString()).Decode(invoke[1].toByteArray(), &values), S_OK)
        << "an empty frame, not no bytes";
    const QVariantList ids = Call(stale, "GetIDsOfNames", {QStringLiteral("Version")});
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0].toInt(), RPC_E_DISCONNECTED);
    EXPECT_EQ(Call(stale, "Advise", {QString(), QByteArray()}).size(), 2);

    QDBusMessage introspect = QDBusMessage::createMethodCall(
        FxComBus::Instance()->UniqueName(), stale, "org.freedesktop.DBus.Introspectable", "Introspect");
    QDBusPendingCall pending = client.asyncCall(introspect, kFxWaitMs);
    FxWaitFor([&] { return pending.isFinished(); });
    const QString xml = pending.reply().arguments().value(0).toString();
    EXPECT_TRUE(xml.contains("<method name=\"Invoke\">")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<arg name=\"argumentError\" type=\"u\" direction=\"out\"/>"));
}

// A call waits for a slow answer; a peer that leaves while it waits ends the wait at once.
TEST_F(ComBusTest, CallWaitsForTheAnswerUntilThePeerLeaves) {
    SilentPeer peer;
    QDBusConnection connection = bus.Connect(QStringLiteral("peer"));
    ASSERT_TRUE(connection.registerVirtualObject("/p", &peer, QDBusConnection::SubPath));
    const FxBusObjectRef ref{connection.baseService(), QStringLiteral("/p/o1")};
    QTimer::singleShot(300, [&] {
        ASSERT_EQ(peer.held.size(), 1);
        connection.send(peer.held.takeFirst().createReply(QVariantList{S_OK}));
    });
    QVariantList reply;
    EXPECT_EQ(FxComBus::Instance()->Call(ref, "Release", {}, &reply), S_OK);
    EXPECT_EQ(reply, QVariantList{S_OK});

    QTimer::singleShot(300, [&] {
        connection = QDBusConnection(QStringLiteral("none")); // the last holder of the connection
        bus.Disconnect(QStringLiteral("peer"));
    });
    // The call has no time-out of its own: only the peer's leaving ends it.
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(FxComBus::Instance()->Call(ref, "Release", {}, &reply), RPC_E_DISCONNECTED);
    EXPECT_LT(timer.elapsed(), kFxWaitMs);
}

// Event calls do not wait: a sink that leaves them unanswered is dropped after the time-out,
// with one notice, and hears nothing more.
TEST_F(ComBusTest, SilentEventSinkIsDroppedWithANotice) {
    SilentPeer peer;
    QDBusConnection connection = bus.Connect(QStringLiteral("sinks"));
    ASSERT_TRUE(connection.registerVirtualObject("/s", &peer, QDBusConnection::SubPath));
    QStringList notices;
    FxComBus::SetNoticeHook([&](const QString& line) { notices << line; });
    FxComBus::Instance()->SetEventTimeout(200);
    FxBusProxyDispatch* sink =
        new FxBusProxyDispatch(FxComBus::Instance(), {connection.baseService(), QStringLiteral("/s/o1")});
    sink->DeliverWithoutWaiting();
    DISPPARAMS none{};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sink->Invoke(17, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
    FxWaitFor([&] { return !notices.isEmpty() && peer.held.size() == 3; });
    EXPECT_EQ(peer.held.size(), 3);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(connection.baseService()));
    EXPECT_EQ(sink->Invoke(17, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              RPC_E_DISCONNECTED);

    // A sink with too many unanswered calls is dropped before the time-out. Its calls wait for
    // no answer: each that did would take the whole minute.
    FxComBus::Instance()->SetEventTimeout(60000);
    FxBusProxyDispatch* flooded =
        new FxBusProxyDispatch(FxComBus::Instance(), {connection.baseService(), QStringLiteral("/s/o2")});
    flooded->DeliverWithoutWaiting();
    HRESULT last = S_OK;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i <= FxComBus::kMaxPendingEvents && SUCCEEDED(last); ++i)
        last = flooded->Invoke(17, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr);
    EXPECT_LT(timer.elapsed(), kFxWaitMs) << "an event call waited for its answer";
    EXPECT_EQ(last, RPC_E_DISCONNECTED);
    EXPECT_EQ(notices.size(), 2);
    FxComBus::SetNoticeHook(nullptr);
    sink->Release();
    flooded->Release();
}

} // namespace
