// A text longer than a value on the bus carries (8,388,608 characters), given to any member that
// takes a text (a text or a variant parameter), taken from the type library itself so that a
// member added later is covered: the call answers 0x80070057 with the position of that argument
// in the frame and words that say why, and the member is never reached. A text of the longest
// length still reaches it. The calls travel over a private bus to an object that only counts the
// calls that reach it.
#include "QDAR_AC_X.h"

#include "FxAtlCom.h"
#include "FxBusValueCodec.h"
#include "FxComBus.h"
#include "FxPrivateBus.h"
#include "FxSafeArray.h"
#include "FxWaitFor.h"

#include <QDBusMessage>
#include <QDBusPendingCall>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr quint32 kLongest = FxBusValueCodec::kMaxStringBytes / 2;

bool TakesText(VARTYPE type) {
    const VARTYPE plain = type & ~VT_BYREF;
    return plain == VT_BSTR || plain == VT_VARIANT;
}

// Counts the calls that reach it and answers each with success.
class CountingObject : public IDispatch {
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
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return DISP_E_UNKNOWNNAME; }
    HRESULT Invoke(DISPID, REFIID, LCID, uint16_t, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
        ++calls;
        lastLength = 0;
        for (UINT i = 0; params && i < params->cArgs; ++i)
            if (params->rgvarg[i].vt == VT_BSTR)
                lastLength = std::max<size_t>(lastLength, SysStringLen(params->rgvarg[i].bstrVal));
        return S_OK;
    }
    ULONG refs = 1;
    int calls = 0;
    size_t lastLength = 0;
};

// The values of a call as a client sends them: each parameter in its plain type (a reference
// travels as its value), a text one character long at the position that is to hold the long one.
std::vector<VARIANT> Values(const FxDispMember& member, size_t textAt) {
    std::vector<VARIANT> values(member.paramCount);
    for (size_t i = 0; i < member.paramCount; ++i) {
        VARIANT& value = values[i];
        VariantInit(&value);
        const VARTYPE type = member.params[i] & ~VT_BYREF;
        if (i == textAt) {
            value.vt = VT_BSTR;
            value.bstrVal = SysAllocString(u"\uFFFF");
        } else if (type & VT_ARRAY) {
            value.vt = type;
            value.parray = SafeArrayCreateVector(type & ~VT_ARRAY, 0, 0);
        } else if (type == VT_BSTR) {
            value.vt = VT_BSTR;
            value.bstrVal = SysAllocString(u"");
        } else if (type != VT_VARIANT) {
            value.vt = type; // numbers zero, objects none
            value.llVal = 0;
        }
    }
    return values;
}

// The frame of a call: the last argument first; a put's value first of all.
QByteArray Frame(const FxDispMember& member, std::vector<VARIANT>& values, unsigned* textPosition,
                 size_t textAt) {
    std::vector<const VARIANT*> order;
    std::vector<size_t> indexes;
    const bool put = member.kind == DISPATCH_PROPERTYPUT;
    if (put && !values.empty()) {
        order.push_back(&values.back());
        indexes.push_back(values.size() - 1);
    }
    for (size_t i = values.size() - (put ? 1 : 0); i-- > 0;) {
        order.push_back(&values[i]);
        indexes.push_back(i);
    }
    for (size_t i = 0; i < indexes.size(); ++i)
        if (indexes[i] == textAt)
            *textPosition = unsigned(i);
    // An object parameter travels as none.
    return FxBusValueCodec([](IUnknown*) { return FxBusObjectRef(); }, nullptr).Encode(order);
}

// The frame with its one-character text made to say it holds `length` characters: a text that
// long is refused as its length is read, so the characters need not follow.
QByteArray Lengthened(QByteArray frame, quint32 length) {
    const QByteArray placeholder("\x00\x08\x00\x00\x00\x01\xFF\xFF", 8);
    const int at = frame.indexOf(placeholder);
    if (at < 0)
        return QByteArray();
    QByteArray text("\x00\x08", 2);
    for (int shift = 24; shift >= 0; shift -= 8)
        text.append(char((length >> shift) & 0xFF));
    return frame.replace(at, placeholder.size(), text);
}

class BusTextLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.IsRunning())
            GTEST_SKIP() << "dbus-daemon cannot be started here";
        ASSERT_TRUE(FxComBus::Start(bus.Connect(QStringLiteral("server"))));
        client = bus.Connect(QStringLiteral("client"));
        path = FxComBus::Instance()->Export(&object, client.baseService()).path;
    }
    void TearDown() override { FxComBus::Stop(); }

    QDBusPendingCall Send(DISPID id, uint16_t kind, const QByteArray& frame) {
        QDBusMessage message = QDBusMessage::createMethodCall(FxComBus::Instance()->UniqueName(), path,
                                                              FxComBus::kInterface, QStringLiteral("Invoke"));
        message.setArguments({int(id), uint(kind), frame, QVariant::fromValue(QList<uint>())});
        return client.asyncCall(message, kFxWaitMs);
    }
    QVariantList Invoke(DISPID id, uint16_t kind, const QByteArray& frame) {
        QDBusPendingCall pending = Send(id, kind, frame);
        FxWaitFor([&] { return pending.isFinished(); });
        return pending.reply().arguments();
    }
    static std::u16string Words(const QVariantList& reply) {
        std::vector<VARIANT> values;
        if (reply.size() != 4 ||
            FAILED(FxBusValueCodec(nullptr, nullptr).Decode(reply[1].toByteArray(), &values)) ||
            values.size() != 1 || values[0].vt != VT_BSTR)
            return u"";
        std::u16string words(values[0].bstrVal, SysStringLen(values[0].bstrVal));
        FxClearVariants(&values);
        return words;
    }

    FxPrivateBus bus;
    QDBusConnection client{QString()};
    CountingObject object;
    QString path;
};

TEST_F(BusTextLimitTest, EveryMemberThatTakesATextRefusesOneLongerThanTheBusCarries) {
    struct Sent {
        std::string name;
        unsigned position;
        QDBusPendingCall call;
    };
    std::vector<Sent> sent;
    for (const FxTypeLibInterface& entry : FxTypeLibrary_QDAR_AC_X().interfaces) {
        if (!entry.dispatch)
            continue;
        for (size_t m = 0; m < entry.dispatch->count; ++m) {
            const FxDispMember& member = entry.dispatch->members[m];
            for (size_t at = 0; at < member.paramCount; ++at) {
                if (!TakesText(member.params[at]))
                    continue;
                const std::string name = entry.name.toStdString() + "." +
                                         QString::fromUtf16(member.name).toStdString() + " parameter " +
                                         std::to_string(at);
                std::vector<VARIANT> values = Values(member, at);
                unsigned position = ~0u;
                const QByteArray frame = Lengthened(Frame(member, values, &position, at), kLongest + 1);
                FxClearVariants(&values);
                ASSERT_FALSE(frame.isEmpty()) << name;
                sent.push_back({name, position, Send(member.id, member.kind, frame)});
            }
        }
    }
    FxWaitFor([&] {
        return std::all_of(sent.begin(), sent.end(), [](const Sent& s) { return s.call.isFinished(); });
    });
    for (const Sent& s : sent) {
        const QVariantList reply = s.call.reply().arguments();
        ASSERT_EQ(reply.size(), 4) << s.name;
        EXPECT_EQ(reply[0].toInt(), E_INVALIDARG) << s.name;
        EXPECT_EQ(reply[3].toUInt(), s.position) << s.name;
        EXPECT_EQ(Words(reply), u"The argument is a text of 8388609 characters, more than the 8388608 a "
                                u"value on the bus carries.")
            << s.name;
    }
    EXPECT_EQ(object.calls, 0) << "a refused call reached the member";
    EXPECT_GT(sent.size(), 100u);
}

// Whole texts as a client sends them: one of the longest length reaches the member, one more
// character is refused before it.
TEST_F(BusTextLimitTest, ATextOfTheLongestLengthPassesAndOneMoreIsRefused) {
    for (const quint32 length : {kLongest, kLongest + 1}) {
        VARIANT text;
        VariantInit(&text);
        text.vt = VT_BSTR;
        text.bstrVal = SysAllocStringLen(nullptr, length);
        std::fill(text.bstrVal, text.bstrVal + length, u'x');
        const QByteArray frame = FxBusValueCodec(nullptr, nullptr).Encode({&text});
        VariantClear(&text);
        const int before = object.calls;
        const QVariantList reply = Invoke(1, DISPATCH_METHOD, frame);
        ASSERT_EQ(reply.size(), 4);
        if (length == kLongest) {
            EXPECT_EQ(reply[0].toInt(), S_OK);
            EXPECT_EQ(object.calls, before + 1);
            EXPECT_EQ(object.lastLength, size_t(kLongest));
        } else {
            EXPECT_EQ(reply[0].toInt(), E_INVALIDARG);
            EXPECT_EQ(reply[3].toUInt(), 0u);
            EXPECT_EQ(object.calls, before);
        }
    }
}

} // namespace
