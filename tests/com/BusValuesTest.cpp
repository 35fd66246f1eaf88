// Automation values between processes: every kind survives the trip, objects
// travel as references both ways, and malformed or oversized frames are
// refused whole.
#include "FxAtlBase.h"
#include "FxBusValueCodec.h"
#include "FxSafeArray.h"

#include <QDataStream>
#include <QIODevice>

#include <gtest/gtest.h>

#include <functional>

namespace {

// An object that only counts its references.
class CountedObject : public IUnknown {
public:
    // Answers any interface id with this same object and counts a reference for the caller, as COM
    // requires of a successful query.
    HRESULT QueryInterface(REFIID, void** object) override {
        *object = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    // Returns the new count and deletes nothing, because the object is a plain member of a Trip.
    // The count starts at 1, so after balanced calls a test must read 1 again.
    ULONG Release() override { return --refs; }
    ULONG refs = 1;
};

// A codec whose two callbacks stand in for the exporting and the importing process. Both lambdas
// capture this Trip's address, so a copied or moved Trip would still work on the fields of the
// first one.
struct Trip {
    CountedObject object;
    FxBusObjectRef exported;
    FxBusValueCodec codec{[this](IUnknown* o) {
                              // The reference is remembered even for a null object, though null
                              // itself is answered with an empty reference.
                              exported = {QStringLiteral(":1.7"), QStringLiteral("/o1")};
                              return o ? exported : FxBusObjectRef();
                          },
                          [this](const FxBusObjectRef& ref) -> IUnknown* {
                              // Only the path is compared, so the bus name in the reference plays
                              // no part in finding the object here.
                              if (ref.path != exported.path)
                                  return nullptr;
                              // The decoded VARIANT owns this reference; clearing the decoded
                              // values gives it back.
                              object.AddRef();
                              return &object;
                          }};

    // The caller owns the returned values and must pass them to FxClearVariants. A failed decode
    // is reported with EXPECT because ASSERT cannot be used in a function that returns a value.
    std::vector<VARIANT> RoundTrip(const VARIANT& value) {
        std::vector<VARIANT> values;
        EXPECT_EQ(codec.Decode(codec.Encode({&value}), &values), S_OK);
        return values;
    }
};

// Builds a one-dimensional array with lower bound 0; the caller must destroy it, here through
// VariantClear on the VARIANT that holds it.
SAFEARRAY* Doubles(std::initializer_list<double> items) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 0, static_cast<ULONG>(items.size()));
    LONG i = 0;
    for (double item : items) {
        SafeArrayPutElement(array, &i, &item);
        ++i;
    }
    return array;
}

TEST(BusValues, EveryKindSurvivesTheTrip) {
    // One kind of value: make fills an initialised VARIANT, and check inspects what came back in
    // its place.
    struct Case {
        const char* name;
        std::function<void(VARIANT*)> make;
        std::function<void(const VARIANT&)> check;
    };
    // Owned by the test and lent to both string cases, so neither may free it; it is freed once
    // after the loop.
    BSTR text = SysAllocString(u"Zeichnung \u00e4");
    Trip trip;
    const Case cases[] = {
        {"empty", [](VARIANT*) {}, [](const VARIANT& v) { EXPECT_EQ(v.vt, VT_EMPTY); }},
        {"I4",
         [](VARIANT* v) {
             v->vt = VT_I4;
             // Needs more than 16 bits, so a codec that narrowed the number would be caught.
             v->lVal = -70000;
         },
         [](const VARIANT& v) {
             EXPECT_EQ(v.vt, VT_I4);
             EXPECT_EQ(v.lVal, -70000);
         }},
        {"I2",
         [](VARIANT* v) {
             v->vt = VT_I2;
             v->iVal = -3;
         },
         [](const VARIANT& v) { EXPECT_EQ(v.iVal, -3); }},
        {"R8",
         [](VARIANT* v) {
             v->vt = VT_R8;
             // Far below the range of a four-byte float, where it would become 0, so the value
             // survives only if eight bytes travel.
             v->dblVal = 1.5e-300;
         },
         [](const VARIANT& v) { EXPECT_EQ(v.dblVal, 1.5e-300); }},
        {"BOOL",
         [](VARIANT* v) {
             v->vt = VT_BOOL;
             // VARIANT_TRUE is -1 in 16 bits, so a decoder that produced a plain 1 would fail this
             // case.
             v->boolVal = VARIANT_TRUE;
         },
         [](const VARIANT& v) {
             EXPECT_EQ(v.vt, VT_BOOL);
             EXPECT_EQ(v.boolVal, VARIANT_TRUE);
         }},
        {"ERROR",
         [](VARIANT* v) {
             v->vt = VT_ERROR;
             // The code COM callers pass for an omitted optional argument, so it has to arrive as
             // an error value and not as a number.
             v->scode = DISP_E_PARAMNOTFOUND;
         },
         [](const VARIANT& v) {
             EXPECT_EQ(v.vt, VT_ERROR);
             EXPECT_EQ(v.scode, DISP_E_PARAMNOTFOUND);
         }},
        {"BSTR",
         [&](VARIANT* v) {
             v->vt = VT_BSTR;
             v->bstrVal = text;
         },
         [](const VARIANT& v) { EXPECT_EQ(std::u16string(v.bstrVal), u"Zeichnung \u00e4"); }},
        {"BSTR by reference",
         [&](VARIANT* v) {
             // The pointer itself means nothing in another process: the string it points to
             // travels, and the value comes back as a plain VT_BSTR.
             v->vt = VT_BSTR | VT_BYREF;
             v->pbstrVal = &text;
         },
         [](const VARIANT& v) {
             EXPECT_EQ(v.vt, VT_BSTR);
             EXPECT_EQ(std::u16string(v.bstrVal), u"Zeichnung \u00e4");
         }},
        {"object",
         [&](VARIANT* v) {
             v->vt = VT_UNKNOWN;
             // Lent without AddRef, which is why the loop must not clear this value.
             v->punkVal = &trip.object;
         },
         [&](const VARIANT& v) { EXPECT_EQ(v.punkVal, &trip.object); }},
        {"array of doubles",
         [](VARIANT* v) {
             v->vt = VT_ARRAY | VT_R8;
             v->parray = Doubles({1, 2.5, -3});
         },
         [](const VARIANT& v) {
             // Stops the check before parray is read if something other than an array came back.
             ASSERT_EQ(v.vt, VT_ARRAY | VT_R8);
             LONG upper = 0;
             // Dimensions are numbered from 1 in this call. Three elements from lower bound 0 give
             // the upper bound 0 + 3 - 1 = 2.
             SafeArrayGetUBound(v.parray, 1, &upper);
             EXPECT_EQ(upper, 2);
             double item = 0;
             LONG index = 1;
             SafeArrayGetElement(v.parray, &index, &item);
             EXPECT_EQ(item, 2.5);
         }},
    };
    for (const Case& c : cases) {
        VARIANT value;
        VariantInit(&value);
        c.make(&value);
        std::vector<VARIANT> back = trip.RoundTrip(value);
        ASSERT_EQ(back.size(), 1u) << c.name;
        c.check(back[0]);
        FxClearVariants(&back);
        // Only the array was made for this value. Clearing the others would free the string that a
        // later case uses, or release an object reference that was never taken.
        if (value.vt & VT_ARRAY)
            VariantClear(&value);
    }
    SysFreeString(text);
    // Decoding added one reference and clearing the decoded value dropped it, which leaves the
    // initial 1.
    EXPECT_EQ(trip.object.refs, 1u) << "the decoded object reference was released";
}

// The bytes as the interface's documentation gives them, so that a client in another language reads
// and writes the same frames: big-endian, a float in four bytes, a point as an array of three
// doubles, an object as two names of UTF-16 bytes.
TEST(BusValues, FramesHaveTheDocumentedBytes) {
    Trip trip;
    VARIANT number, point, object, none;
    VariantInit(&number);
    number.vt = VT_R4;
    number.fltVal = 1.5f;
    VariantInit(&point);
    point.vt = VT_ARRAY | VT_R8;
    point.parray = Doubles({1.0, 2.0, 0.0});
    VariantInit(&object);
    object.vt = VT_DISPATCH;
    // CountedObject implements only IUnknown, so nothing may call an IDispatch method through this
    // pointer.
    object.pdispVal = reinterpret_cast<IDispatch*>(&trip.object);
    VariantInit(&none);
    none.vt = VT_UNKNOWN;
    const QByteArray frame = trip.codec.Encode({&number, &point, &object, &none});
    // The type 2005 is VT_ARRAY (2000) with VT_R8 (0005), and the element type is then repeated.
    // The name ":1.7" has four UTF-16 units, hence the length of 8 bytes. A null QString is
    // written by QDataStream as the length ffffffff, which differs from an empty string's 0.
    const QByteArray expected = QByteArray::fromHex("00000004" // four values
                                                    "0004"
                                                    "3fc00000" // float 1.5
                                                    "2005"
                                                    "0005"
                                                    "00000001"
                                                    "00000000"
                                                    "00000003" // doubles, one dimension from 0, three
                                                    "3ff0000000000000"
                                                    "4000000000000000"
                                                    "0000000000000000"
                                                    "0009"
                                                    "00000008"
                                                    "003a0031002e0037"
                                                    "00000006"
                                                    "002f006f0031" // ":1.7", "/o1"
                                                    "000d"
                                                    "ffffffff"
                                                    "ffffffff"); // no object
    EXPECT_EQ(frame.toHex().toStdString(), expected.toHex().toStdString());
    std::vector<VARIANT> back;
    // Decodes the handwritten bytes, not the encoder's output, so that matching mistakes in both
    // directions cannot hide each other.
    ASSERT_EQ(trip.codec.Decode(expected, &back), S_OK);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].vt, VT_R4);
    EXPECT_EQ(back[0].fltVal, 1.5f);
    // Sent as VT_DISPATCH but read through punkVal: the two pointers share storage in the
    // VARIANT's union.
    EXPECT_EQ(back[2].punkVal, &trip.object);
    EXPECT_EQ(back[3].punkVal, nullptr);
    FxClearVariants(&back);
    VariantClear(&point);
}

// A frame written by hand: the count, then the raw pieces.
QByteArray Frame(const std::function<void(QDataStream&)>& write) {
    QByteArray frame;
    QDataStream out(&frame, QIODevice::WriteOnly);
    // QDataStream is big-endian unless told otherwise, so quint32(1) becomes 00 00 00 01 as in the
    // documented frames.
    out.setVersion(QDataStream::Qt_5_15);
    write(out);
    return frame;
}

// An array of arrays of variants, `depth` levels deep, holding one I4.
void Nested(QDataStream& out, int depth) {
    if (depth == 0) {
        out << quint16(VT_I4) << qint32(5);
        return;
    }
    out << quint16(VT_ARRAY | VT_VARIANT) << quint16(VT_VARIANT) << quint32(1) << qint32(0) << quint32(1);
    Nested(out, depth - 1);
}

TEST(BusValues, BadFramesAreRefusedWhole) {
    Trip trip;
    // The counters may already include strings and arrays that live elsewhere, so the end of the
    // loop is compared with these values and not with zero.
    const long strings = FxLiveBstrCount();
    const long arrays = FxLiveSafeArrayCount();
    struct Case {
        const char* name;
        QByteArray frame;
    };
    const Case cases[] = {
        {"truncated", Frame([](QDataStream& out) { out << quint32(1) << quint16(VT_I4); })},
        {"more values than bytes", Frame([](QDataStream& out) { out << quint32(1000000); })},
        {"string over 16 MiB",
         Frame([](QDataStream& out) { out << quint32(1) << quint16(VT_BSTR) << quint32(9u << 20); })},
        {"string longer than the frame", Frame([](QDataStream& out) {
             out << quint32(1) << quint16(VT_BSTR) << quint32(40) << quint16('a');
         })},
        {"too many elements", Frame([](QDataStream& out) {
             // Two dimensions whose sizes are modest alone but multiply to 8192 * 2049 = 16785408,
             // just above 1 << 24, so the limit has to apply to the product.
             out << quint32(1) << quint16(VT_ARRAY | VT_UI1) << quint16(VT_UI1) << quint32(2) << qint32(0)
                 << quint32(1u << 13) << qint32(0) << quint32((1u << 11) + 1);
         })},
        {"nesting deeper than 8", Frame([](QDataStream& out) {
             out << quint32(1);
             Nested(out, 9);
         })},
        {"unknown type", Frame([](QDataStream& out) { out << quint32(1) << quint16(0x0FFF); })},
        {"trailing bytes", Frame([](QDataStream& out) { out << quint32(0) << quint8(1); })},
        {"good string, then garbage", Frame([](QDataStream& out) {
             // The first string is complete and gets decoded before the by-reference type is
             // refused, so the decoder must free what it has already built.
             out << quint32(2) << quint16(VT_BSTR) << quint32(1) << quint16('a') << quint16(VT_BYREF | VT_I4);
         })},
    };
    for (const Case& c : cases) {
        std::vector<VARIANT> values;
        EXPECT_EQ(trip.codec.Decode(c.frame, &values), E_INVALIDARG) << c.name;
        EXPECT_TRUE(values.empty()) << c.name;
    }
    // Equal counts show that the values decoded before a refusal were freed again.
    EXPECT_EQ(FxLiveBstrCount(), strings);
    EXPECT_EQ(FxLiveSafeArrayCount(), arrays);

    std::vector<VARIANT> values;
    EXPECT_EQ(trip.codec.Decode(Frame([](QDataStream& out) {
                                    out << quint32(1);
                                    // Six arrays around an I4 are accepted, so the refusal of nine
                                    // above comes from the depth and not from nesting as such.
                                    Nested(out, 6);
                                }),
                                &values),
              S_OK)
        << "nesting within the limit is read";
    FxClearVariants(&values);
}

} // namespace
