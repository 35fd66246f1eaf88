// The utility object over a real drawing and real user input with queued answers: binding, the
// input requests and their statuses, keywords, coordinate translation and point arithmetic,
// typed arrays and the entity pick.

#include "AutomationDocumentFixture.h"
#include "CFxAcadSelectionSet.h"
#include "CFxAcadUtility.h"
#include "FxAcadPointConversions.h"
#include "FxErrorDescription.h"
#include "FxSafeArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

using namespace fxautotest;

namespace {

// An argument the client left out. Automation passes such an argument as VT_ERROR, and these tests
// rely on that type tag alone.
VARIANT Missing() {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ERROR;
    return value;
}
// Reads a point result back through the program's own conversion. A failed conversion is recorded
// as a test failure, yet the test goes on with a default point.
OdGePoint3d PointOf(const VARIANT& value) {
    OdGePoint3d point;
    EXPECT_EQ(VariantToPoint3d(value, point), S_OK);
    return point;
}

// Binds one utility object to the fixture's document for each test. Answers are queued on the
// document before the request that is to consume them.
class UtilityTest : public AutomationDocumentTest {
protected:
    void SetUp() override {
        // The base must run first, since it provides the document that is bound below.
        AutomationDocumentTest::SetUp();
        CComObject<CFxAcadUtility>::CreateInstance(&utility);
        // CreateInstance hands out an object without a reference of its own. This pointer holds
        // one for the whole test, so the raw pointer beside it stays valid and the object goes
        // away with the fixture.
        keep = utility->GetUnknown();
        utility->SetDocument(document.get());
    }
    // The list is taken, and the word typed at the next request answers it as a keyword that the
    // client reads back through GetInput.
    void ExpectKeyword(const VARIANT& keywords, const char* word, const char16_t* read) {
        VARIANT prompt = Bstr(u"Side: ");
        int value = 0;
        BSTR input = nullptr;
        // The order is fixed: the keyword list is set first, the word is queued, the request
        // consumes it, and only then can GetInput read it.
        EXPECT_EQ(utility->InitializeUserInput(0, keywords), S_OK) << word;
        document->Queue({word});
        EXPECT_EQ(utility->GetInteger(prompt, &value), S_FALSE) << "a keyword is not RTNORM: " << word;
        // The string belongs to the caller, hence the SysFreeString after the comparison.
        EXPECT_EQ(utility->GetInput(&input), S_OK);
        EXPECT_EQ(CFxString(input), CFxString(read));
        SysFreeString(input);
        VariantClear(&prompt);
    }
    CComObject<CFxAcadUtility>* utility = nullptr;
    CComPtr<IUnknown> keep;
};

// Every member, those the program does not serve included, answers E_FAIL while unbound.
TEST_F(UtilityTest, UnboundMembersFailAndUnservedOnesAreNotImplemented) {
    using Member = std::function<HRESULT(IAcadUtility*)>;
    VARIANT prompt = Bstr(u"Value: ");
    // Picks requests, conversions, point arithmetic and members that are not served. Several get
    // null arguments and must still answer E_FAIL, so the missing document has to be noticed
    // before anything else is judged.
    const Member members[] = {
        [&](IAcadUtility* u) {
            int v;
            return u->GetInteger(prompt, &v);
        },
        [&](IAcadUtility* u) {
            double v;
            return u->AngleToReal(nullptr, acDegrees, &v);
        },
        [&](IAcadUtility* u) { return u->Prompt(nullptr); },
        [&](IAcadUtility* u) {
            VARIANT v;
            return u->PolarPoint(Point(0, 0, 0), 0, 1, &v);
        },
        [&](IAcadUtility* u) {
            VARIANT_BOOL b;
            return u->IsURL(nullptr, &b);
        },
        [&](IAcadUtility* u) { return u->PutRemoteFile(nullptr, nullptr); },
    };
    utility->SetDocument(nullptr);
    for (const Member& member : members)
        EXPECT_EQ(member(utility), E_FAIL);
    // The same IsURL call now answers E_NOTIMPL. The two codes let a client tell an object without
    // a document from a member that is not served.
    utility->SetDocument(document.get());
    // 7 is neither VARIANT_TRUE, which is -1, nor VARIANT_FALSE, which is 0, so a write of either
    // would show.
    VARIANT_BOOL flag = 7;
    EXPECT_EQ(utility->IsURL(nullptr, &flag), E_NOTIMPL);
    EXPECT_EQ(flag, 7) << "out values of unserved members stay untouched";
    EXPECT_EQ(utility->LaunchBrowserDialog(nullptr, nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
    VariantClear(&prompt);
}

// The requests: prompt checks start no request, RTNORM gives S_OK, a cancel E_ABORT and every
// other status S_FALSE.
TEST_F(UtilityTest, RequestsAnswerByStatus) {
    VARIANT prompt = Bstr(u"Number: ");
    // A marker value: the refused calls below must leave it as it is.
    int value = 42;
    VARIANT number;
    VariantInit(&number);
    // A number is not turned into text to serve as a prompt.
    number.vt = VT_I4;
    EXPECT_EQ(utility->GetInteger(number, &value), E_INVALIDARG) << "a prompt that is no text";
    EXPECT_EQ(utility->GetInteger(prompt, nullptr), E_INVALIDARG);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(utility->GetInteger(Missing(), &value), E_INVALIDARG) << "a prompt left out";
    EXPECT_EQ(value, 42);

    // No request has a default: Enter alone gives no value, for every kind of request.
    VARIANT base = Point(0, 0, 0);
    double real = 0;
    VARIANT picked;
    VariantInit(&picked);
    // The lambdas capture by reference and share one prompt, base point and set of out values, so
    // the check after the loop covers the point and corner requests together.
    const struct {
        const char* name;
        std::function<HRESULT()> ask;
    } enterAlone[] = {
        {"integer", [&] { return utility->GetInteger(prompt, &value); }},
        {"real", [&] { return utility->GetReal(prompt, &real); }},
        {"distance", [&] { return utility->GetDistance(base, prompt, &real); }},
        {"angle", [&] { return utility->GetAngle(base, prompt, &real); }},
        {"point", [&] { return utility->GetPoint(base, prompt, &picked); }},
        {"corner", [&] { return utility->GetCorner(base, prompt, &picked); }},
    };
    for (const auto& request : enterAlone) {
        // An empty line stands for Enter alone. One answer is queued just before each request, so
        // no request can consume an answer meant for another.
        document->Queue({""});
        EXPECT_EQ(request.ask(), S_FALSE) << request.name;
    }
    EXPECT_EQ(picked.vt, VT_EMPTY) << "no point is handed out";
    VariantClear(&base);

    document->Queue({"17"});
    EXPECT_EQ(utility->GetInteger(prompt, &value), S_OK);
    EXPECT_EQ(value, 17);

    // Queues a cancel in place of typed text. It must stay apart from Enter alone: the client sees
    // E_ABORT here and S_FALSE there.
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    EXPECT_EQ(utility->GetInteger(prompt, &value), E_ABORT) << "cancelled is no answer";
    VARIANT origin, untouched;
    VariantInit(&origin);
    VariantInit(&untouched);
    // The cancel is queued again because the request before has used up the first one.
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    EXPECT_EQ(utility->GetPoint(origin, prompt, &untouched), E_ABORT);
    EXPECT_EQ(untouched.vt, VT_EMPTY);

    document->Queue({"2.5"});
    EXPECT_EQ(utility->GetReal(prompt, &real), S_OK);
    EXPECT_DOUBLE_EQ(real, 2.5);

    VARIANT point;
    VariantInit(&point);
    // Typed coordinates answer a point request as they stand: 3,4,5 becomes the point (3, 4, 5).
    document->Queue({"3,4,5"});
    EXPECT_EQ(utility->GetPoint(Missing(), prompt, &point), S_OK) << "a base point left out is none";
    EXPECT_EQ(PointOf(point), OdGePoint3d(3, 4, 5));
    VariantClear(&point);
    // A distance can be typed as a plain number, which needs no base point.
    document->Queue({"7"});
    EXPECT_EQ(utility->GetDistance(Missing(), prompt, &real), S_OK) << "a base point left out";
    EXPECT_DOUBLE_EQ(real, 7);
    // Nothing is queued for this call or the corner request below, because both must be refused
    // before any input is asked for.
    EXPECT_EQ(utility->GetDistance(Missing(), Missing(), &real), E_INVALIDARG) << "no prompt either";
    EXPECT_DOUBLE_EQ(real, 7);
    EXPECT_EQ(utility->GetCorner(Missing(), prompt, &point), E_INVALIDARG) << "a corner needs its first";
    document->Queue({"3,4,5"});
    VARIANT empty;
    // An empty VARIANT and a left-out argument are different things: the first is the base point
    // (0, 0, 0), the second means that there is no base point.
    VariantInit(&empty);
    EXPECT_EQ(utility->GetPoint(empty, prompt, &point), S_OK) << "VT_EMPTY is the origin";
    EXPECT_EQ(PointOf(point), OdGePoint3d(3, 4, 5));
    VariantClear(&point);
    VariantClear(&prompt);
}

// Keywords given as a text of words or as an array of variants that hold texts are taken alike;
// any other list is refused and sets nothing.
TEST_F(UtilityTest, KeywordsFromATextOrAnArrayOfVariants) {
    // One text holds several keywords, separated by a blank.
    VARIANT text = Bstr(u"Up Down");
    ExpectKeyword(text, "Down", u"Down");

    VARIANT list;
    VariantInit(&list);
    list.vt = VT_ARRAY | VT_VARIANT;
    list.parray = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    for (LONG i = 0; i < 2; ++i) {
        VARIANT word = Bstr(i == 0 ? u"Near" : u"Far");
        // The array stores its own copy of the VARIANT, so the local one can be cleared at once.
        SafeArrayPutElement(list.parray, &i, &word);
        VariantClear(&word);
    }
    ExpectKeyword(list, "Far", u"Far");

    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = 3;
    EXPECT_EQ(utility->InitializeUserInput(0, number), E_INVALIDARG);
    // Replaces the second word, Far, with the number 3 and leaves Near in place. One unusable
    // element is enough to refuse the whole list.
    LONG at = 1;
    SafeArrayPutElement(list.parray, &at, &number);
    EXPECT_EQ(utility->InitializeUserInput(0, list), E_INVALIDARG) << "an element that is no text";
    VariantClear(&list);
    VariantClear(&text);
}

// After RTKWORD the client reads the keyword through GetInput; keywords from a string array of
// any lower bound are taken in array order.
TEST_F(UtilityTest, KeywordsFromAStringArray) {
    // Two elements counted from the lower bound 1, so the valid indices are 1 and 2. Code that
    // started at 0 would miss the last word, which is the one typed below.
    SAFEARRAYBOUND bound{2, 1};
    SAFEARRAY* words = SafeArrayCreate(VT_BSTR, 1, &bound);
    const char16_t* texts[] = {u"Left", u"Right"};
    // The loop runs over the array's own indices, and the C++ table is one behind: index 1 takes
    // Left and index 2 takes Right.
    for (LONG i = 1; i <= 2; ++i) {
        BSTR word = SysAllocString(texts[i - 1]);
        // For a string array the BSTR itself is passed, not its address as with the VARIANT
        // elements. The array copies it, so the local string is freed right after.
        SafeArrayPutElement(words, &i, word);
        SysFreeString(word);
    }
    VARIANT list;
    VariantInit(&list);
    list.vt = VT_ARRAY | VT_BSTR;
    // The VARIANT owns the array from here on, and clearing it destroys the array together with
    // its strings.
    list.parray = words;
    ExpectKeyword(list, "Right", u"Right");
    VariantClear(&list);
}

TEST_F(UtilityTest, CoordinateTranslationAndPointArithmetic) {
    VARIANT result;
    VariantInit(&result);
    // A text with three numbers is accepted as a point, blanks after the commas included.
    VARIANT text = Bstr(u"1, 2, 3");
    EXPECT_EQ(utility->TranslateCoordinates(text, acUCS, acUCS, 0, Missing(), &result), S_OK)
        << "From equal to To gives the point as it is";
    EXPECT_TRUE(PointOf(result).isEqualTo(OdGePoint3d(1, 2, 3)));
    VariantClear(&result);
    VariantClear(&text);

    // A UCS rotated a quarter turn about z with its origin away from the world's.
    odDbSetUCSORG(db.get(), OdGePoint3d(10, 20, 0));
    // The UCS x axis is the world's y axis, and the UCS y axis is the world's negative x axis.
    odDbSetUCSXDIR(db.get(), OdGeVector3d(0, 1, 0));
    odDbSetUCSYDIR(db.get(), OdGeVector3d(-1, 0, 0));
    // The 1 marks the input as a displacement, so only the axes count: (1, 0, 0) has the share 0
    // along the UCS x axis (0, 1, 0) and -1 along its y axis (-1, 0, 0).
    EXPECT_EQ(utility->TranslateCoordinates(Point(1, 0, 0), acWorld, acUCS, 1, Missing(), &result), S_OK);
    EXPECT_TRUE(PointOf(result).isEqualTo(OdGePoint3d(0, -1, 0))) << "a displacement ignores the origin";
    VariantClear(&result);
    // With 0 the input is a position and the origin is taken off first: (10, 21, 0) less (10, 20,
    // 0) is (0, 1, 0), which is one unit along the UCS x axis.
    EXPECT_EQ(utility->TranslateCoordinates(Point(10, 21, 0), acWorld, acUCS, 0, Missing(), &result), S_OK);
    EXPECT_TRUE(PointOf(result).isEqualTo(OdGePoint3d(1, 0, 0)));
    VariantClear(&result);
    // The last input argument would carry the normal that defines the OCS. It is left out here, so
    // there is no system to translate to.
    EXPECT_EQ(utility->TranslateCoordinates(Point(1, 0, 0), acWorld, acOCS, 0, Missing(), &result),
              E_INVALIDARG)
        << "an OCS without a normal";
    // The utility is still bound to its document, yet the translation also needs an active one.
    // This stays in force for the rest of the test, so the angle and polar point below must work
    // without an active document.
    services.manager.active = nullptr;
    EXPECT_EQ(utility->TranslateCoordinates(Point(1, 0, 0), acWorld, acUCS, 0, Missing(), &result), E_FAIL)
        << "no active document";

    double angle = 0;
    // The direction points down the negative y axis and still gives a positive quarter turn: the
    // result is the unsigned angle between the direction and the x axis, not one counted around
    // the circle.
    EXPECT_EQ(utility->AngleFromXAxis(Point(0, 0, 0), Point(0, -1, 0), &angle), S_OK);
    EXPECT_NEAR(angle, M_PI / 2, 1e-12);
    // The angle is taken in space. A direction straight up along z is perpendicular to the x axis
    // and gives a quarter turn as well.
    EXPECT_EQ(utility->AngleFromXAxis(Point(0, 0, 0), Point(0, 0, 1), &angle), S_OK);
    EXPECT_NEAR(angle, M_PI / 2, 1e-12);

    // Two units at a quarter turn from (1, 1, 7) add 0 to x and 2 to y, which gives (1, 3, 7). The
    // comparison allows a tolerance because the cosine of M_PI / 2 is not exactly 0.
    EXPECT_EQ(utility->PolarPoint(Point(1, 1, 7), M_PI / 2, 2, &result), S_OK);
    EXPECT_TRUE(PointOf(result).isEqualTo(OdGePoint3d(1, 3, 7))) << "z is kept";
    VariantClear(&result);
}

// Elements are converted to the type, not copied as bytes; a 2 x 3 argument gives 6 of them.
TEST_F(UtilityTest, TypedArraysConvertEachElement) {
    // Each bound is an element count followed by a lower bound: two elements from 0 and three from
    // 1. The dimensions differ in both so that a mix-up would show.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 1}};
    SAFEARRAY* args = SafeArrayCreate(VT_VARIANT, 2, bounds);
    VARIANT* data = nullptr;
    // Direct access gives the elements as one flat block in memory order. The result is read in
    // the same way, so the expected values are in memory order too.
    SafeArrayAccessData(args, reinterpret_cast<void**>(&data));
    for (int i = 0; i < 6; ++i) {
        data[i].vt = VT_I4;
        data[i].lVal = i * 10;
    }
    // One text among the integers shows that each element is converted by its own type. The array
    // now owns this string and frees it when destroyed.
    data[5] = Bstr(u"2.5");
    SafeArrayUnaccessData(args);

    VARIANT result;
    VariantInit(&result);
    // Strings are no valid target type here, although the elements could be written as text. A
    // null source array is refused in the same way.
    EXPECT_EQ(utility->CreateTypedArray(&result, VT_BSTR, args), E_INVALIDARG);
    EXPECT_EQ(utility->CreateTypedArray(&result, VT_R8, nullptr), E_INVALIDARG);
    ASSERT_EQ(utility->CreateTypedArray(&result, VT_R8, args), S_OK);
    EXPECT_EQ(result.vt, VT_ARRAY | VT_R8);
    double* values = nullptr;
    SafeArrayAccessData(result.parray, reinterpret_cast<void**>(&values));
    const double expected[] = {0, 10, 20, 30, 40, 2.5};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(values[i], expected[i]) << i;
    SafeArrayUnaccessData(result.parray);
    VariantClear(&result);

    SafeArrayAccessData(args, reinterpret_cast<void**>(&data));
    // Writing through the raw pointer does not free what was there, so the old string must be
    // cleared before the element is replaced.
    VariantClear(&data[5]);
    data[5] = Bstr(u"not a number");
    SafeArrayUnaccessData(args);
    // Five elements would convert, but the one that can't makes the whole call fail.
    EXPECT_EQ(utility->CreateTypedArray(&result, VT_I2, args), DISP_E_TYPEMISMATCH);
    SafeArrayDestroy(args);
}

// The pick hands out the entity's automation object and the point; a cancel leaves both outs
// alone; the temporary set is gone on both paths.
TEST_F(UtilityTest, GetEntityPicksAndCleansUp) {
    // The line runs along the x axis from 0 to 10, so the pick at 5,0 below lands on its middle.
    const OdDbObjectId line = AddLine(0, 0, 10, 0);
    VARIANT prompt = Bstr(u"Pick: ");
    // A marker that is only compared, never dereferenced. It shows that a cancelled pick does not
    // even set the object to null.
    IDispatch* object = reinterpret_cast<IDispatch*>(0x1);
    VARIANT picked;
    VariantInit(&picked);
    picked.vt = VT_I4;
    picked.lVal = 99;
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    EXPECT_EQ(utility->GetEntity(&object, &picked, prompt), E_ABORT);
    EXPECT_EQ(object, reinterpret_cast<IDispatch*>(0x1));
    EXPECT_EQ(picked.lVal, 99);
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_R8;
    EXPECT_EQ(utility->GetEntity(&object, &picked, number), E_INVALIDARG) << "a prompt that is no text";

    document->Queue({"5,0"});
    // This has to stop the test on failure: the pointer would still hold the marker, and the next
    // lines call through it.
    ASSERT_EQ(utility->GetEntity(&object, &picked, prompt), S_OK);
    CComPtr<IAcadEntity> entity;
    ASSERT_EQ(object->QueryInterface(IID_IAcadEntity, reinterpret_cast<void**>(&entity)), S_OK);
    OdDbObjectId id;
    // Goes from the automation object back to the database id, which proves that the picked entity
    // is the line and not just some entity.
    EXPECT_EQ(FxObjectIdOfEntity(entity, id), S_OK);
    EXPECT_EQ(id, line);
    EXPECT_EQ(PointOf(picked), OdGePoint3d(5, 0, 0));
    // The pick handed out a reference of its own, which the test has to give back.
    object->Release();
    VariantClear(&picked);
    VariantClear(&prompt);
    // Three picks were asked for, but only the cancelled and the successful one made a set. The
    // call with the unusable prompt was refused before that.
    EXPECT_EQ(doc()->setsCreated, 2);
}

} // namespace

// What the utility cannot convert or compute is refused with words, and nothing is answered:
// no 0, "" or origin stands in for a value it could not make.
TEST_F(UtilityTest, ConversionsAndPointsRefuseWhatTheyCannotUse) {
    const double nan = std::nan("");
    // An array of the right element type but with no elements, so only its length can be the
    // reason for a refusal.
    const auto empty = [] {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_ARRAY | VT_R8;
        v.parray = SafeArrayCreateVector(VT_R8, 0, 0);
        return v;
    };
    // One number too many: the fourth is not silently dropped.
    const auto four = [] {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_ARRAY | VT_R8;
        v.parray = SafeArrayCreateVector(VT_R8, 0, 4);
        return v;
    };
    const auto text = [](const char16_t* t) { return Bstr(t); };
    // The three out values start with markers and are shared by all cases. They are checked once
    // after the loop, so a write by any case would show there.
    double real = 42;
    BSTR string = nullptr;
    VARIANT point;
    VariantInit(&point);
    VARIANT prompt = Bstr(u"Point: ");
    // Each case pairs a call with the start of the words it must leave. The inputs sit just
    // outside what is accepted: 1e999 is beyond the largest double, about 1.8e308, and a text with
    // two numbers is not filled up to a point with a 0. The input requests at the end have no
    // answer queued, since they must fail before asking.
    const struct {
        const char* name;
        std::function<HRESULT()> call;
        const char* words; // the start of the failure's words
    } cases[] = {
        {"AngleToReal x", [&] { return utility->AngleToReal(CComBSTR(u"x"), acDegrees, &real); },
         "\"x\" cannot be read as an angle"},
        {"AngleToReal unit 99",
         [&] { return utility->AngleToReal(CComBSTR(u"1"), static_cast<AcAngleUnits>(99), &real); },
         "the angle unit 99 is refused"},
        {"DistanceToReal empty", [&] { return utility->DistanceToReal(CComBSTR(u""), acDecimal, &real); },
         "\"\" cannot be read as a distance"},
        {"DistanceToReal 1e999",
         [&] { return utility->DistanceToReal(CComBSTR(u"1e999"), acDecimal, &real); },
         "\"1e999\" cannot be read as a distance"},
        {"DistanceToReal unit 0",
         [&] { return utility->DistanceToReal(CComBSTR(u"1"), static_cast<AcUnits>(0), &real); },
         "the unit 0 is refused"},
        {"RealToString NaN", [&] { return utility->RealToString(nan, acDecimal, 4, &string); },
         "the value must be a finite number"},
        {"RealToString unit 99",
         [&] { return utility->RealToString(1, static_cast<AcUnits>(99), 4, &string); },
         "the unit 99 is refused"},
        {"RealToString precision 9", [&] { return utility->RealToString(1, acDecimal, 9, &string); },
         "the precision 9 is refused"},
        {"RealToString too large for eighths",
         [&] { return utility->RealToString(1e15, acArchitectural, 8, &string); },
         "the number cannot be written"},
        {"AngleToString NaN", [&] { return utility->AngleToString(nan, acDegrees, 2, &string); },
         "the angle must be a finite number"},
        {"AngleFromXAxis empty points", [&] { return utility->AngleFromXAxis(empty(), empty(), &real); },
         "a point is three finite numbers"},
        {"AngleFromXAxis same point",
         [&] { return utility->AngleFromXAxis(Point(1, 1, 0), Point(1, 1, 0), &real); },
         "the two points give no"},
        {"TranslateCoordinates empty point",
         [&] { return utility->TranslateCoordinates(empty(), acWorld, acUCS, 0, Missing(), &point); },
         "a point is three finite numbers"},
        {"TranslateCoordinates system 9",
         [&] {
             // The cast makes an enumeration value that names no coordinate system, as a client
             // passing a plain integer could do.
             return utility->TranslateCoordinates(Point(1, 0, 0), acWorld, static_cast<AcCoordinateSystem>(9),
                                                  0, Missing(), &point);
         },
         "the coordinate system 9 is refused"},
        {"PolarPoint NaN", [&] { return utility->PolarPoint(Point(0, 0, 0), nan, 1, &point); },
         "the angle must be a finite number"},
        {"GetPoint base []", [&] { return utility->GetPoint(empty(), prompt, &point); },
         "a point is three finite numbers"},
        {"GetPoint base of four", [&] { return utility->GetPoint(four(), prompt, &point); },
         "a point is three finite numbers"},
        {"GetDistance base 1,2", [&] { return utility->GetDistance(text(u"1,2"), prompt, &real); },
         "a point is three finite numbers"},
    };
    for (const auto& c : cases) {
        // Takes and drops words left over from before, so that the text read after the call can
        // only come from this case.
        FxTakeErrorDescription();
        EXPECT_EQ(c.call(), E_INVALIDARG) << c.name;
        // Only the beginning is compared, so the rest of a message may change freely. strlen
        // counts bytes, which equals the number of characters because the expected words are plain
        // ASCII.
        EXPECT_EQ(QString::fromStdU16String(FxTakeErrorDescription()).left(int(strlen(c.words))),
                  QString::fromUtf8(c.words))
            << c.name;
    }
    EXPECT_EQ(real, 42) << "no value handed out";
    EXPECT_EQ(string, nullptr);
    EXPECT_EQ(point.vt, VT_EMPTY);
    VariantClear(&prompt);
}
