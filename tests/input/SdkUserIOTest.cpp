// The drawing SDK's requests (OdDbUserIO) on the document's user input: keyword indices, the
// exceptions that carry keywords, cancels and failures, and the tracker wrappers.
#include "CFxDDUserTracker.h"
#include "FxRequestTestFixture.h"
#include "OdEdCancel.h"
#include "OdError.h"

namespace {

using namespace fxinputtest;

// Answers are queued on the fixture's document before a request is made, so a request runs
// straight through without waiting for input.
class SdkUserIOTest : public PointRequestTest {
protected:
    // Going through the OdDbUserIO base makes these calls use the SDK's signatures, while io()
    // still reaches the calls of the derived class, such as TranslateResult.
    OdDbUserIO& sdk() { return io(); }
    // The cancel item joins the end of the queue, so answers queued earlier are consumed first.
    void Cancel() { document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel)); }
};

// Records what the wrappers pass on.
class RecordingTracker : public OdStaticRxObject<OdEdPointTracker> {
public:
    // Answers 1 so that a forwarded call can be told from the 0 that a wrapper without a tracker
    // gives.
    int addDrawables(OdGsView*) override {
        ++added;
        return 1;
    }
    void removeDrawables(OdGsView*) override { ++removed; }
    void setValue(const OdGePoint3d& value) override { last = value; }
    int added = 0;
    int removed = 0;
    OdGePoint3d last;
};

TEST_F(SdkUserIOTest, KeywordRequestAnswersTheIndexAndOffersTheDefaultByIndex) {
    struct Case {
        const char* name;
        const char* typed;
        int defaultIndex;
        int expected;
    };
    // In "Yes No" the valid indices are 0 and 1, so a default of 2 or -1 leaves Enter with -1. The
    // last row sets default 0 and types "n", which gives 1: a typed answer wins over the default.
    const Case cases[] = {
        {"Enter takes default index 1", "", 1, 1}, {"index 2 is no default", "", 2, -1},
        {"index -1 is no default", "", -1, -1},    {"typed keyword", "Yes", -1, 0},
        {"typed abbreviation", "n", 0, 1},
    };
    for (const Case& c : cases) {
        document->Queue({c.typed});
        EXPECT_EQ(sdk().getKeyword(OdString("Sure?"), OdString("Yes No"), c.defaultIndex), c.expected)
            << c.name;
    }
    Cancel();
    EXPECT_THROW(sdk().getKeyword(OdString("Sure?"), OdString("Yes No"), 1), OdEdCancel);
    // One context remains after five answered requests and one that left by exception, so the pop
    // must also happen while the exception unwinds.
    EXPECT_EQ(io().GetInputContextCount(), 1) << "every request pops its context";
}

// An SDK prompt is plain text: a default shown in angle brackets must reach the command line as
// text, not vanish as markup.
TEST_F(SdkUserIOTest, PromptsAreShownAsPlainText) {
    document->Queue({"12"});
    EXPECT_EQ(sdk().getString(OdString("Enter new value for APERTURE <10>: ")), OdString("12"));
    // The services receive markup, so the angle brackets have to arrive escaped.
    EXPECT_NE(services.printed.find("Enter new value for APERTURE &lt;10&gt;: "), std::string::npos)
        << services.printed;
}

TEST_F(SdkUserIOTest, KeywordAtAPointPromptRaisesItsIndexAndEnterGivesTheOrigin) {
    document->Queue({"Undo"});
    try {
        sdk().getPoint(OdString("Next point"), 0, nullptr, OdString("Close Undo"));
        ADD_FAILURE() << "a keyword must raise";
    } catch (const OdEdKeyword& keyword) {
        // "Undo" is the second word of "Close Undo", hence index 1. The text comes back in its
        // global form, with a leading underscore.
        EXPECT_EQ(keyword.keywordIndex(), 1);
        EXPECT_EQ(CFxString(keyword.keyword()).toUtf8(), "_Undo");
    }
    // Two answers for two requests: "3,4" gets z 0, and the empty one reaches a request without a
    // default, which answers the origin instead of raising.
    document->Queue({"3,4", ""});
    EXPECT_EQ(sdk().getPoint(OdString("Point")), OdGePoint3d(3, 4, 0));
    EXPECT_EQ(sdk().getPoint(OdString("Point")), OdGePoint3d(0, 0, 0)) << "Enter without a default";
    const OdGePoint3d fallback(7, 8, 0);
    document->Queue({""});
    EXPECT_EQ(sdk().getPoint(OdString("Point"), 0, &fallback), fallback);
    Cancel();
    EXPECT_THROW(sdk().getPoint(OdString("Point")), OdEdCancel);
}

TEST_F(SdkUserIOTest, ValueRequestsReturnValuesDefaultsAndRaiseKeywords) {
    // Eight requests consume these eight answers in order, a value and then an Enter for getInt,
    // getReal and getDist. Adding or dropping a request shifts the answers of those after it.
    document->Queue({"12", "", "2.5", "", "7", "", "90", "Fit"});
    EXPECT_EQ(sdk().getInt(OdString("Count"), 0, 3), 12);
    EXPECT_EQ(sdk().getInt(OdString("Count"), 0, 3), 3) << "Enter keeps the default";
    EXPECT_DOUBLE_EQ(sdk().getReal(OdString("Scale"), 0, 1.5), 2.5);
    EXPECT_DOUBLE_EQ(sdk().getReal(OdString("Scale"), 0, 1.5), 1.5);
    EXPECT_DOUBLE_EQ(sdk().getDist(OdString("Distance"), 0, 4.0), 7.0);
    EXPECT_DOUBLE_EQ(sdk().getDist(OdString("Distance"), 0, 4.0), 4.0);
    // The typed 90 is read as degrees and returned in radians, pi/2. The tolerance allows for the
    // shortened constant.
    EXPECT_NEAR(sdk().getAngle(OdString("Angle")), 3.14159265358979 / 2, 1e-12);
    EXPECT_THROW(sdk().getReal(OdString("Scale"), 0, 1.0, OdString("Fit Extents")), OdEdKeyword);
}

TEST_F(SdkUserIOTest, StringRequestEndsAtABlankAndCancelsEmptyAnswersOnRequest) {
    // Three queued answers serve four requests, because "two words" is split at the blank and its
    // rest answers the second request.
    document->Queue({"two words", "", ""});
    EXPECT_EQ(sdk().getString(OdString("Name"), OdEdUserIO::kGstAllowSpaces), OdString("two"))
        << "a blank of a queued script line ends the text";
    EXPECT_EQ(sdk().getString(OdString("Name")), OdString("words"));
    EXPECT_EQ(sdk().getString(OdString("Name"), 0, OdString("dflt")), OdString("dflt"));
    EXPECT_THROW(sdk().getString(OdString("Name"), OdEdUserIO::kInpThrowEmpty), OdEdCancel);
    document->QueueTyped("xy zw");
    EXPECT_EQ(sdk().getString(OdString("Name"), OdEdUserIO::kGstAllowSpaces), OdString("xy zw"))
        << "a typed blank belongs to the text";
}

TEST_F(SdkUserIOTest, FailuresNameTheOperationAndBadKeywordStringsAreIgnored) {
    CFxKeywordArray keywords;
    // A normal status gives true and an error false, but a cancel leaves by exception, so callers
    // can't find it in the return value.
    EXPECT_TRUE(io().TranslateResult(kRTNORM, keywords));
    EXPECT_FALSE(io().TranslateResult(kRTERROR, keywords));
    EXPECT_FALSE(io().TranslateResult(5000, keywords)) << "nothing selected is a failure outside select";
    EXPECT_THROW(io().TranslateResult(kRTCAN, keywords), OdEdCancel);

    // With no queued answer and no view to wait in, the wait cancels; an error item fails.
    document->Queue(OdResBuf::newRb(OdResBuf::kRtError));
    try {
        sdk().getPoint(OdString("Point"));
        ADD_FAILURE() << "an error must raise";
    } catch (const OdError& error) {
        // The description carries the name of the request that failed, here getPoint.
        EXPECT_EQ(CFxString(error.description()).toUtf8(), "error in getPoint()");
    }
    // Two local words for one global word: the request runs without keywords.
    document->Queue({"Yes"});
    EXPECT_EQ(sdk().getString(OdString("Text"), 0, OdString(), OdString("Ja Nein_Yes")), OdString("Yes"));
}

TEST_F(SdkUserIOTest, ColourOutputAndNeutralOperations) {
    EXPECT_EQ(sdk().getColor(OdString("Colour")), OdCmColor());
    EXPECT_EQ(services.printed, "") << "no prompt for a colour";
    sdk().putString(OdString("as is"));
    // An exact comparison: the text goes out with no line break added, and nothing was printed
    // before it.
    EXPECT_EQ(services.printed, "as is");
    EXPECT_EQ(sdk().getLASTPOINT(), OdGePoint3d(0, 0, 0));
    EXPECT_TRUE(sdk().pickfirst().isNull());
    EXPECT_TRUE(sdk().createRubberBand(OdGePoint3d(1, 1, 0)).isNull());
}

TEST(SdkTrackerWrappers, ForwardDrawablesAndPointsWhenThereIsATracker) {
    RecordingTracker tracker;
    CFxDDPointTracker wrapper(&tracker);
    EXPECT_EQ(wrapper.addDrawables(nullptr), 1);
    wrapper.removeDrawables(nullptr);
    // SetPoint on the point wrapper arrives at the SDK tracker as setValue.
    wrapper.SetPoint(OdGePoint3d(1, 2, 3));
    EXPECT_EQ(tracker.added, 1);
    EXPECT_EQ(tracker.removed, 1);
    EXPECT_EQ(tracker.last, OdGePoint3d(1, 2, 3));

    // This wrapper shares the tracker with the one above, so an unchanged last point proves that
    // its SetPoint forwards nothing.
    CFxDDUserTracker plain(&tracker);
    plain.SetPoint(OdGePoint3d(9, 9, 9));
    EXPECT_EQ(tracker.last, OdGePoint3d(1, 2, 3)) << "a value tracker does not follow the cursor";

    // A null tracker is allowed: the calls do nothing, and addDrawables answers 0.
    CFxDDPointTracker empty(nullptr);
    empty.SetPoint(OdGePoint3d(5, 5, 5));
    EXPECT_EQ(empty.addDrawables(nullptr), 0);
    empty.removeDrawables(nullptr);
}

} // namespace
