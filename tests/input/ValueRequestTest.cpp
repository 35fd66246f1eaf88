// String, keyword, number, distance and angle requests, the message box, zoom scale factors and
// angles in a plane, answered from queued tokens (points queued stand for picks).
#include "CFxView.h"
#include "FxRequestTestFixture.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbCommandContext.h"
#include "OdDbObjectIterator.h"
#include "OdEdCommandStack.h"
#include "OdRxDynamicLinker.h"
#include "OdDbViewport.h"
#include "OdGePlane.h"

#include <cmath>

namespace {

using namespace fxinputtest;

const double kPi = 3.14159265358979323846;

OdResBufPtr Pick(double x, double y, double z = 0) {
    return OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(x, y, z));
}

class ValueRequestTest : public PointRequestTest {
protected:
    // The same words serve as both keyword lists. Tests set them again before each request that
    // needs them, as they do not carry over to the next one.
    void Words(int options, std::vector<CFxString> words) { io().SetKeywordLists(options, words, words); }
    // Searches everything printed since the last clear. A test that expects a message a second
    // time has to clear services.printed first, or the older one would satisfy it.
    bool Printed(const std::string& text) const { return services.printed.find(text) != std::string::npos; }
    int Distance(double& value, const OdGePoint3d* base = nullptr, const double* range = nullptr) {
        return io().GetDistance(CFxString("Distance"), nullptr, base, &value, range, nullptr, CFxString(),
                                false, nullptr, nullptr);
    }
};

TEST_F(ValueRequestTest, StringsSpacesParenthesesAndEnter) {
    struct Case {
        const char* name;
        bool spaces;
        const char* typed;
        const char* fallback;
        int status;
        const char* result;
    };
    // Enter with no default is no failure: it gives kRTKWORD with an empty result, which is how a
    // caller tells it from typed text.
    const Case cases[] = {
        {"spaces kept", true, "two words", "", kRTNORM, "two words"},
        {"parenthesis is text", false, "(x)", "", kRTNORM, "(x)"},
        {"Enter takes the default", false, "", "dflt", kRTNORM, "dflt"},
        {"Enter without default", false, "", "", kRTKWORD, ""},
    };
    for (const Case& c : cases) {
        document->QueueTyped(c.typed);
        CFxString result("old");
        EXPECT_EQ(
            io().GetString(c.spaces, CFxString("Text"), CFxString(c.fallback), result, nullptr, nullptr),
            c.status)
            << c.name;
        EXPECT_EQ(result.toUtf8(), c.result) << c.name;
    }
    document->Queue({"two words"});
    CFxString word;
    EXPECT_EQ(io().GetString(false, CFxString("Text"), CFxString(), word, nullptr, nullptr), kRTNORM);
    EXPECT_EQ(word.toUtf8(), "two") << "without spaces a blank ends the answer";
    EXPECT_EQ(io().GetString(false, CFxString("Text"), CFxString(), word, nullptr, nullptr), kRTNORM);
    EXPECT_EQ(word.toUtf8(), "words") << "the rest stays queued for the next request";
    // A script or macro line keeps ending its words at blanks, also where blanks are allowed, so
    // that "SETVAR USERS1 x _QSAVE" goes on with QSAVE.
    document->Queue({"x _QSAVE"});
    // Spaces are allowed here, as in the first table row, yet only "x" comes back: there the line
    // came through QueueTyped, here through Queue.
    EXPECT_EQ(io().GetString(true, CFxString("Text"), CFxString(), word, nullptr, nullptr), kRTNORM);
    EXPECT_EQ(word.toUtf8(), "x");
    EXPECT_EQ(io().GetString(false, CFxString("Text"), CFxString(), word, nullptr, nullptr), kRTNORM);
    EXPECT_EQ(word.toUtf8(), "_QSAVE");
    EXPECT_FALSE(document->parser.IsLISPIgnored()) << "the parser's settings are given back";
    EXPECT_FALSE(document->parser.IsWhiteSpaceIgnored());
}

// A menu item queues its number as a short or a long; both answer a string request as digits.
TEST_F(ValueRequestTest, NumbersAnswerAStringRequestAsTheirDigits) {
    const OdResBufPtr numbers[] = {OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(3)),
                                   OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(12))};
    const char* expected[] = {"3", "12"};
    for (int i = 0; i < 2; ++i) {
        document->Queue(numbers[i]);
        CFxString result;
        EXPECT_EQ(io().GetString(false, CFxString("Text"), CFxString(), result, nullptr, nullptr), kRTNORM)
            << expected[i];
        EXPECT_EQ(result.toUtf8(), expected[i]);
    }
}

// The echo of an answer is HTML for the command window and ends its line, so that what the
// command writes next starts a line of its own.
TEST_F(ValueRequestTest, AnEchoedAnswerEndsItsLine) {
    services.printed.clear();
    document->Queue({"<a&b>"});
    CFxString result;
    EXPECT_EQ(io().GetString(false, CFxString("Text"), CFxString(), result, nullptr, nullptr), kRTNORM);
    EXPECT_EQ(result.toUtf8(), "<a&b>");
    // Compared from the echo to the end of all output: the text must be escaped, end in one
    // newline and have nothing printed after it.
    const std::size_t echo = services.printed.find("&lt;a&amp;b&gt;");
    ASSERT_NE(echo, std::string::npos) << services.printed;
    EXPECT_EQ(services.printed.substr(echo), "&lt;a&amp;b&gt;\n");
}

TEST_F(ValueRequestTest, KeywordsMatchRefuseAndTakeTheDefaultInCapitals) {
    CFxString result;
    Words(0, {CFxString("Yes"), CFxString("No")});
    // One letter is enough and its case does not matter; the result is the keyword as listed, not
    // as typed.
    document->Queue({"y"});
    EXPECT_EQ(io().GetKeyword(CFxString("Sure?"), CFxString(), result, nullptr, nullptr), kRTNORM);
    EXPECT_EQ(result.toUtf8(), "Yes");

    Words(0, {CFxString("Yes"), CFxString("No")});
    document->Queue({"maybe", "n"});
    EXPECT_EQ(io().GetKeyword(CFxString("Sure?"), CFxString(), result, nullptr, nullptr), kRTNORM);
    EXPECT_EQ(result.toUtf8(), "No");
    EXPECT_TRUE(Printed("\nInvalid option keyword."));

    Words(0, {CFxString("Yes"), CFxString("No")});
    document->Queue({""});
    // The default does not take the list's spelling: "no" comes back as NO, not as the listed No,
    // both in the result and in the input text.
    EXPECT_EQ(io().GetKeyword(CFxString("Sure?"), CFxString("no"), result, nullptr, nullptr), kRTNORM);
    EXPECT_EQ(result.toUtf8(), "NO");
    EXPECT_EQ(Text(), "NO");
}

TEST_F(ValueRequestTest, RangesRefuseWithTheirMessagesAndAskAgain) {
    const double realRange[] = {0, 1};
    double real = 0;
    // 2 lies above the range and is refused, 0.5 is taken. Refusals stay inside the call, so the
    // status is the one of the last answer.
    document->Queue({"2", "0.5"});
    EXPECT_EQ(io().GetReal(CFxString("R"), nullptr, &real, realRange, nullptr, CFxString(), nullptr),
              kRTNORM);
    EXPECT_DOUBLE_EQ(real, 0.5);
    EXPECT_TRUE(Printed("\nRequires an number between 0 and 1.")) << services.printed;

    const int adjacent[] = {0, 1};
    int integer = 0;
    // The bounds 0 and 1 are neighbours, so the out-of-range 5 gets the shorter wording that names
    // both values. "x" is no integer at all and gets the between wording even for such a range.
    document->Queue({"5", "x", "1"});
    EXPECT_EQ(io().GetInteger(CFxString("I"), nullptr, &integer, adjacent, nullptr, CFxString(), nullptr),
              kRTNORM);
    EXPECT_EQ(integer, 1);
    EXPECT_TRUE(Printed("\nRequires 0 or 1 only.")) << services.printed;
    EXPECT_TRUE(Printed("\nRequires an integer between 0 and 1.")) << "text that is no number";

    services.printed.clear();
    const double distanceRange[] = {1, 10};
    Words(0, {CFxString("Half")});
    document->Queue({"11", "5"});
    double distance = 0;
    EXPECT_EQ(Distance(distance, nullptr, distanceRange), kRTNORM);
    EXPECT_DOUBLE_EQ(distance, 5);
    EXPECT_TRUE(Printed("\nRequires an number between 1 and 10, or option keyword.")) << services.printed;

    services.printed.clear();
    // No keywords and no default are set now: "abc" is refused with the plain message, and the
    // empty answer ends the request with kRTKWORD.
    document->Queue({"abc", ""});
    EXPECT_EQ(io().GetReal(CFxString("R"), nullptr, &real, nullptr, nullptr, CFxString(), nullptr), kRTKWORD);
    EXPECT_TRUE(Printed("\nRequires numeric value.\n")) << "on a line of its own: " << services.printed;
    io().ResetKeywords(2);
    document->Queue({"0", "3"});
    EXPECT_EQ(io().GetReal(CFxString("R"), nullptr, &real, nullptr, nullptr, CFxString(), nullptr), kRTNORM);
    EXPECT_TRUE(Printed("\nValue must be nonzero."));
}

TEST_F(ValueRequestTest, LispNumbersForAnIntegerAndNullResults) {
    int integer = 0;
    // A queued real must be whole and fit an int: 2.5 and 3e10 fail, 3.0 gives 3. Unlike a bad
    // typed answer, a failure ends the request at once.
    document->Queue(OdResBuf::newRb(OdResBuf::kRtDouble, 2.5));
    EXPECT_EQ(io().GetInteger(CFxString("I"), nullptr, &integer, nullptr, nullptr, CFxString(), nullptr),
              kRTERROR);
    document->Queue(OdResBuf::newRb(OdResBuf::kRtDouble, 3.0));
    EXPECT_EQ(io().GetInteger(CFxString("I"), nullptr, &integer, nullptr, nullptr, CFxString(), nullptr),
              kRTNORM);
    EXPECT_EQ(integer, 3);
    document->Queue(OdResBuf::newRb(OdResBuf::kRtDouble, 3e10));
    EXPECT_EQ(io().GetInteger(CFxString("I"), nullptr, &integer, nullptr, nullptr, CFxString(), nullptr),
              kRTERROR);

    // Nothing is queued here, so a null result has to be refused before any answer is read. The
    // context count of 1 at the end shows that no input context stays pushed.
    EXPECT_EQ(io().GetReal(CFxString("R"), nullptr, nullptr, nullptr, nullptr, CFxString(), nullptr),
              kRTERROR);
    EXPECT_EQ(io().GetInteger(CFxString("I"), nullptr, nullptr, nullptr, nullptr, CFxString(), nullptr),
              kRTERROR);
    EXPECT_EQ(io().GetDistance(CFxString("D"), nullptr, nullptr, nullptr, nullptr, nullptr, CFxString(),
                               false, nullptr, nullptr),
              kRTERROR);
    EXPECT_EQ(io().GetAngle(CFxString("A"), nullptr, nullptr, nullptr, nullptr, nullptr, CFxString(), false,
                            nullptr, nullptr),
              kRTERROR);
    EXPECT_EQ(io().ParseScaleFactor(nullptr, CFxString("2x"), nullptr), kRTERROR);
    EXPECT_EQ(io().GetInputContextCount(), 1);
}

TEST_F(ValueRequestTest, DistanceByTwoPicksAndTheOptionBits) {
    double distance = 0;
    // The offsets are 3, 4 and 12, and the square root of 9 + 16 + 144 is 13, so Z counts by
    // default.
    document->Queue(Pick(0, 0, 0));
    document->Queue(Pick(3, 4, 12));
    EXPECT_EQ(Distance(distance), kRTNORM);
    EXPECT_DOUBLE_EQ(distance, 13);
    EXPECT_TRUE(Printed("Specify second point: "));

    // @3,4 is measured from the (1, 1) just typed, giving (4, 5) and so a distance of 5.
    document->Queue({"1,1 @3,4"});
    EXPECT_EQ(Distance(distance), kRTNORM);
    EXPECT_DOUBLE_EQ(distance, 5) << "a typed second point is relative to the first";

    io().ResetKeywords(64);
    document->Queue(Pick(0, 0, 0));
    document->Queue(Pick(3, 4, 12));
    EXPECT_EQ(Distance(distance), kRTNORM);
    EXPECT_DOUBLE_EQ(distance, 5) << "bit 64 leaves Z out";

    services.printed.clear();
    io().ResetKeywords(2);
    // The second pick gives length 0, which bit 2 refuses. The first point is kept and only the
    // second asked for again: (4, 5) from (1, 1) is 5.
    document->Queue(Pick(1, 1));
    document->Queue(Pick(1, 1));
    document->Queue(Pick(4, 5));
    EXPECT_EQ(Distance(distance), kRTNORM);
    EXPECT_DOUBLE_EQ(distance, 5);
    EXPECT_TRUE(Printed("\nValue must be nonzero.")) << "coincident picks ask for the second point again";

    io().ResetKeywords(4);
    // Bit 4 asks for a positive value, but here the minus sign is dropped. With the base point
    // given by the caller, further down, the same -5 is refused and 3 is taken instead.
    document->Queue(Pick(1, 1));
    document->Queue({"-5"});
    EXPECT_EQ(Distance(distance), kRTNORM);
    EXPECT_DOUBLE_EQ(distance, 5) << "after a picked first point the size counts";

    services.printed.clear();
    io().ResetKeywords(4);
    const OdGePoint3d base(1, 1, 0);
    document->Queue({"-5", "3"});
    EXPECT_EQ(Distance(distance, &base), kRTNORM);
    EXPECT_DOUBLE_EQ(distance, 3);
    EXPECT_TRUE(Printed("\nValue must be positive.")) << "refused after a caller's base point";

    db->setLASTPOINT(OdGePoint3d(7, 7, 0));
    document->Queue({"2"});
    EXPECT_EQ(Distance(distance, &base), kRTNORM);
    EXPECT_EQ(db->getLASTPOINT(), OdGePoint3d(7, 7, 0)) << "the distance request gives LASTPOINT back";
}

TEST_F(ValueRequestTest, OrientationAndAngleFromPicksAndTypedValues) {
    const OdGePoint3d base(1, 1, 0);
    double angle = 0;
    document->Queue(Pick(1, 5));
    EXPECT_EQ(io().GetOrientation(CFxString("O"), nullptr, &base, &angle, nullptr, nullptr, CFxString(),
                                  false, nullptr, nullptr),
              kRTNORM);
    EXPECT_NEAR(angle, kPi / 2, 1e-12);
    EXPECT_EQ(db->getLASTPOINT(), base) << "the base point stays the last point";

    // Angle unit 0 is decimal degrees, so the typed 45 comes back as pi / 4 radians.
    db->setAUNITS(0);
    document->Queue({"45"});
    EXPECT_EQ(io().GetOrientation(CFxString("O"), nullptr, nullptr, &angle, nullptr, nullptr, CFxString(),
                                  false, nullptr, nullptr),
              kRTNORM);
    EXPECT_NEAR(angle, kPi / 4, 1e-12);

    // Two picks: the first point, then the bold second-point prompt.
    document->Queue(Pick(0, 0));
    document->Queue(Pick(-2, 0));
    EXPECT_EQ(io().GetOrientation(CFxString("O"), nullptr, nullptr, &angle, nullptr, nullptr, CFxString(),
                                  false, nullptr, nullptr),
              kRTNORM);
    EXPECT_NEAR(angle, kPi, 1e-12);
    EXPECT_TRUE(Printed("<b>Specify second point</b>&raquo;"));

    // The angle of the same direction from ANGBASE 90 degrees, clockwise; the request's own
    // drawing counts, not the active document's.
    OdDbDatabasePtr otherMade = host.createDatabase();
    DrawingDocument other(static_cast<CFxDatabase*>(otherMade.get()));
    // Making another drawing active separates the two sources: its ANGBASE and ANGDIR are not
    // touched by the lines below, so reading them from there would give another angle.
    services.manager.active = &other;
    db->setANGBASE(kPi / 2);
    db->setANGDIR(true);
    // The direction from (1, 1) to (-1, 1) is pi. Measured clockwise from pi / 2 it is pi / 2 -
    // pi, or -pi / 2, which is brought into the full circle as 3 pi / 2.
    document->Queue(Pick(-1, 1));
    EXPECT_EQ(io().GetAngle(CFxString("A"), nullptr, &base, &angle, nullptr, nullptr, CFxString(), false,
                            nullptr, nullptr),
              kRTNORM);
    EXPECT_NEAR(angle, 3 * kPi / 2, 1e-12);
    // other ends with this test, so the manager must not go on pointing to it.
    services.manager.active = document.get();

    // ANGBASE and ANGDIR are still set, but the default is handed back as it is, not converted.
    const double fallback = 0.25;
    document->Queue({""});
    EXPECT_EQ(io().GetAngle(CFxString("A"), &fallback, nullptr, &angle, nullptr, nullptr, CFxString(), false,
                            nullptr, nullptr),
              kRTNORM);
    EXPECT_DOUBLE_EQ(angle, 0.25);

    services.printed.clear();
    Words(0, {CFxString("Reference")});
    // "zz" is neither angle nor keyword and is refused. "R" ends the request with kRTKWORD, and
    // the full keyword is read from the input text, not from the angle.
    document->Queue({"zz", "R"});
    EXPECT_EQ(io().GetOrientation(CFxString("O"), nullptr, nullptr, &angle, nullptr, nullptr, CFxString(),
                                  false, nullptr, nullptr),
              kRTKWORD);
    EXPECT_EQ(Text(), "Reference");
    EXPECT_TRUE(Printed("\nRequires valid numeric angle or two points, or option keyword."))
        << services.printed;
}

TEST_F(ValueRequestTest, MessageBoxAsDialogAndAsKeywords) {
    struct DialogCase {
        int button;
        int status;
        const char* text;
    };
    // Buttons 6, 1 and 7 become keywords with an underscore, 2 cancels and an unknown number is an
    // error. The last two must leave the input text alone, which the word "before" makes visible.
    const DialogCase dialogCases[] = {
        {6, kRTKWORD, "_YES"}, {1, kRTKWORD, "_OK"},    {7, kRTKWORD, "_NO"},
        {2, kRTCAN, nullptr},  {99, kRTERROR, nullptr},
    };
    for (const DialogCase& c : dialogCases) {
        services.boxAnswer = c.button;
        io().SetInputText(CFxString("before"));
        EXPECT_EQ(io().MessageBox(true, CFxString("Save?"), CFxString(), 0x34), c.status) << c.button;
        EXPECT_EQ(Text(), c.text ? c.text : "before") << c.button;
    }
    EXPECT_EQ(services.boxFlags, 0x34) << "the icon bits go to the dialog";

    // Without the dialog the same question is asked as keywords. The answer here reads _Yes, where
    // the dialog gives _YES.
    document->Queue({"Yes"});
    EXPECT_EQ(io().MessageBox(false, CFxString("Save?"), CFxString(), 4), kRTKWORD);
    EXPECT_EQ(Text(), "_Yes");
    services.printed.clear();
    // Set 4 offers Yes and No, so Cancel is refused as an unknown word and n is taken. Set 3 also
    // has Cancel, and there c ends with kRTCAN instead of a keyword.
    document->Queue({"Cancel", "n"});
    EXPECT_EQ(io().MessageBox(false, CFxString("Save?"), CFxString(), 4), kRTKWORD) << "set 4 has no Cancel";
    EXPECT_EQ(Text(), "_No");
    EXPECT_TRUE(Printed("\nInvalid option keyword."));
    document->Queue({"c"});
    EXPECT_EQ(io().MessageBox(false, CFxString("Save?"), CFxString(), 3), kRTCAN);
    document->Queue({"OK"});
    EXPECT_EQ(io().MessageBox(false, CFxString("Go"), CFxString(), 0), kRTKWORD);
    EXPECT_EQ(Text(), "_OK");
    for (unsigned set = 6; set <= 15; ++set) {
        document->Queue({""});
        EXPECT_EQ(io().MessageBox(false, CFxString("Go"), CFxString(), set), kRTKWORD) << set;
        EXPECT_EQ(Text(), "") << set;
    }
}

TEST_F(ValueRequestTest, ScaleFactors) {
    CFxView view;
    view.SetContent(db.get(), db->getModelSpaceId());
    view.SetCamera(OdGePoint3d(6, 4.5, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 12, 9);
    double scale = 0;
    struct Case {
        const char* text;
        int status;
        double scale;
    };
    // The view is 12 wide, as are the limits set below, so a plain 2, measured against the limits,
    // gives the same factor as 2x, measured against the view. An unknown letter after the number
    // is an error.
    const Case cases[] = {
        {"2x", kRTNORM, 2},  {"2X", kRTNORM, 2},   {"2xp", kRTNORM, 2}, {"2", kRTNORM, 2},
        {"2q", kRTERROR, 0}, {"abc", kRTERROR, 0}, {"", kRTERROR, 0},
    };
    db->setLIMMIN(OdGePoint2d(0, 0));
    db->setLIMMAX(OdGePoint2d(12, 9));
    for (const Case& c : cases) {
        scale = 0;
        EXPECT_EQ(io().ParseScaleFactor(&scale, CFxString(c.text), &view), c.status) << c.text;
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.text;
    }
    db->setLIMMAX(OdGePoint2d(0, 0));
    EXPECT_EQ(io().ParseScaleFactor(&scale, CFxString("2"), &view), kRTERROR) << "no width: no scale";

    // A viewport of a sheet.
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setViewHeight(10);
    OdDbBlockTableRecordPtr paper =
        OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite));
    ASSERT_FALSE(paper.isNull());
    const OdDbObjectId id = paper->appendOdDbEntity(viewport);
    // Both objects are let go before the scale calls, which need to open the viewport themselves;
    // only its id is kept.
    paper.release();
    viewport.release();
    db->setTILEMODE(false);
    view.SetViewportObjectId(id);
    view.SetPaperSpace(false);
    auto height = [&] { return OdDbViewport::cast(id.openObject())->viewHeight(); };
    EXPECT_EQ(io().ParseScaleFactor(&scale, CFxString("0xp"), &view), kRTERROR);
    EXPECT_EQ(io().ParseScaleFactor(&scale, CFxString("-1xp"), &view), kRTERROR);
    EXPECT_DOUBLE_EQ(height(), 10) << "a refused scale changes nothing";
    // With the view showing the viewport's model space, the factor goes into the viewport object:
    // its view height drops from 10 to 5. The factor handed back is then 1, so a caller that zooms
    // by it does not scale twice.
    EXPECT_EQ(io().ParseScaleFactor(&scale, CFxString("2xp"), &view), kRTNORM);
    EXPECT_DOUBLE_EQ(scale, 1);
    EXPECT_DOUBLE_EQ(height(), 5);
    view.SetPaperSpace(true);
    EXPECT_EQ(io().ParseScaleFactor(&scale, CFxString("2xp"), &view), kRTNORM);
    EXPECT_DOUBLE_EQ(scale, 2) << "the sheet's own view";
}

TEST_F(ValueRequestTest, AngleInTheWorldPlanePassesThrough) {
    // A default-made plane is the XY plane of the world, so angles need no turning: the default
    // 0.5 comes back unchanged and the typed 30 degrees as pi / 6.
    const OdGePlane world;
    const double fallback = 0.5;
    double angle = 0;
    document->Queue({""});
    EXPECT_EQ(io().GetAngleInPlane(CFxString("A"), &fallback, nullptr, &angle, 0, nullptr, CFxString(), 0, 0,
                                   &world),
              kRTNORM);
    EXPECT_NEAR(angle, 0.5, 1e-12);
    document->Queue({"30"});
    EXPECT_EQ(
        io().GetAngleInPlane(CFxString("A"), nullptr, nullptr, &angle, 0, nullptr, CFxString(), 0, 0, &world),
        kRTNORM);
    EXPECT_NEAR(angle, kPi / 6, 1e-12);
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    angle = 7;
    EXPECT_EQ(
        io().GetAngleInPlane(CFxString("A"), nullptr, nullptr, &angle, 0, nullptr, CFxString(), 0, 0, &world),
        kRTCAN);
    EXPECT_EQ(angle, 7) << "nothing changes without an answer";
}

TEST_F(ValueRequestTest, AnyInputHandsTheAnswerOverAsItIs) {
    OdResBufPtr result;
    document->Queue(Pick(2, 3));
    io().GetAnyInput(true, false, nullptr, result, nullptr);
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(result->restype(), OdResBuf::kRtPoint3d);
    EXPECT_EQ(services.printed, "") << "no prompt, no echo";
    EXPECT_EQ(io().GetInputContextCount(), 1);
}

// CIRCLE and ZOOM of the Merrion module, driven by typed lines as a script would queue them.
class CircleZoomCommandTest : public ValueRequestTest {
protected:
    // It lives as a member of the fixture, so addRef and release are empty: counting references
    // must not delete it. The pointers are borrowed and set in SetUp.
    class Context : public OdDbCommandContext {
    public:
        void addRef() override {}
        void release() override {}
        OdRxObject* baseDatabase() override { return db; }
        OdEdUserIO* userIO() override { return io; }
        OdDbDatabase* db = nullptr;
        OdEdUserIO* io = nullptr;
    };

    void SetUp() override {
        // The base fixture has to go first, since the drawing and the user IO come from it.
        // Loading the module registers the commands that Run looks up by name.
        ValueRequestTest::SetUp();
        ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString("Merrion"), false).isNull());
        context.db = db.get();
        context.io = &io();
        view.SetContent(db.get(), db->getModelSpaceId());
        view.SetScreenRect(QRect(0, 0, 400, 300));
        view.SetCamera(OdGePoint3d(6, 4.5, 0), OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, 12, 9);
        document->activeView = &view;
    }
    void TearDown() override {
        document->activeView = nullptr;
        odrxDynamicLinker()->unloadModule(OdString("Merrion"));
        ValueRequestTest::TearDown();
    }
    // Executes the command directly, so it takes its answers from whatever the test queued before.
    // A failed lookup ends only this function, not the calling test.
    void Run(const char* name) {
        OdEdCommandPtr command = odedRegCmds()->lookupCmd(OdString(name));
        ASSERT_FALSE(command.isNull()) << name;
        command->execute(&context);
    }
    // Lists the circles of model space as centre and radius, for example "5,5 r2", and passes over
    // other entities.
    std::vector<std::string> Circles() {
        std::vector<std::string> circles;
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
            OdDbCirclePtr circle = OdDbCircle::cast(it->objectId().openObject());
            if (!circle.isNull())
                circles.push_back(QString("%1,%2 r%3")
                                      .arg(circle->center().x)
                                      .arg(circle->center().y)
                                      .arg(circle->radius())
                                      .toStdString());
        }
        return circles;
    }

    Context context;
    CFxView view;
};

TEST_F(CircleZoomCommandTest, CircleByRadiusAndByDiameter) {
    // One queued line answers several prompts, split at its blanks: centre (5, 5), then radius 2.
    // In the next, D switches to the diameter and 6 gives radius 3.
    document->Queue({"5,5 2"});
    Run("CIRCLE");
    document->Queue({"1,1 D 6"});
    Run("CIRCLE");
    document->Queue(Pick(10, 10));
    document->Queue(Pick(13, 14));
    Run("CIRCLE");
    // -1 and 0 are refused in turn and the prompt comes back; then Diameter 3 gives radius 1.5.
    document->Queue({"0,0 -1 0 Diameter 3"});
    Run("CIRCLE");
    EXPECT_EQ(Circles(), (std::vector<std::string>{"5,5 r2", "1,1 r3", "10,10 r5", "0,0 r1.5"}));
    EXPECT_TRUE(Printed("\nValue must be positive and nonzero.")) << services.printed;
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    Run("CIRCLE");
    EXPECT_EQ(Circles().size(), 4u) << "a cancelled CIRCLE draws nothing";
}

TEST_F(CircleZoomCommandTest, ZoomScalesWindowsAndExtents) {
    struct Case {
        const char* typed;
        double fieldHeight;
    };
    db->setLIMMIN(OdGePoint2d(0, 0));
    db->setLIMMAX(OdGePoint2d(12, 9));
    // Each row starts from the view the row before it left. 9 is halved to 4.5 and 2.25; a plain 1
    // goes by the limits back to 9; 2xp halves again. Both windows have the 4 to 3 shape of the
    // screen, so their heights 3 and 6 are met exactly. A returns to the limits.
    const Case cases[] = {
        {"2x", 4.5}, {"2X", 2.25}, {"1", 9}, {"2xp", 4.5}, {"W 0,0 4,3", 3}, {"0,0 8,6", 6}, {"A", 9},
    };
    for (const Case& c : cases) {
        document->Queue({c.typed});
        Run("ZOOM");
        EXPECT_NEAR(view.GetFieldHeight(), c.fieldHeight, 1e-9) << c.typed;
    }
    services.printed.clear();
    document->Queue({"abc"});
    Run("ZOOM");
    EXPECT_NEAR(view.GetFieldHeight(), 9, 1e-9) << "a bad scale changes nothing";
    EXPECT_TRUE(Printed("Requires a positive scale factor")) << services.printed;
    document->Queue({"0x"});
    Run("ZOOM");
    EXPECT_NEAR(view.GetFieldHeight(), 9, 1e-9);

    document->Queue({"E"});
    Run("ZOOM");
    EXPECT_TRUE(Printed("Nothing to zoom to.")) << "an empty drawing has no extents";
    // Centre (20, 20) and radius 2 give extents from 18 to 22 both ways, so the fitted view is 4
    // high and aims at 20.
    document->Queue({"20,20 D 4"});
    Run("CIRCLE");
    for (const char* extents : {"E", "_FIT"}) {
        // Takes the view off the extents first, or the second round would pass without zooming at
        // all.
        view.Zoom(0.1);
        document->Queue({extents});
        Run("ZOOM");
        EXPECT_NEAR(view.GetFieldHeight(), 4, 1e-9) << extents;
        EXPECT_NEAR(view.GetTarget().x, 20, 1e-9) << extents;
    }
}

} // namespace
