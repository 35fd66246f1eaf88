// Keyword, prompt and point requests of the user input on a real drawing, answered from queued
// tokens; and LINE of the Merrion module asking for its points through them.
#include "../common/FxDatabaseTestEnvironment.h"
#include "CFxDatabaseImpl.h"
#include "CFxDocument.h"
#include "CFxExpressionParser.h"
#include "CFxHistoryCommandStore.h"
#include "CFxInputContextReactor.h"
#include "CFxKeywordsResolver.h"
#include "CFxUserIOImpl.h"
#include "CFxCustomEvent.h"
#include "CFxEventFilter.h"
#include "CFxModalEventLoop.h"
#include "CFxTracker.h"
#include "FakeSystemServices.h"
#include "FxRequestTestFixture.h"
#include "FxFakeDocumentManager.h"
#include "OdSysVarInfo.h"
#include "FxKeywords.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCommandContext.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdDbObjectIterator.h"
#include "OdEdCommandStack.h"
#include "OdRxObjectImpl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

// The tests queue typed lines or ready tokens on a document, issue a request through its user
// input, and compare the returned status, the point, the drawing's last point and the text
// collected in services.printed. Answers have to be queued before the request, because a point
// request whose queue runs dry ends as cancelled, and several cases count on that. Option bits
// outlive a request while keywords do not, so the order of requests within a test matters. The
// later fixtures build on PointRequestTest: one answers from mouse events in a nested event loop,
// the other runs a whole command. The environment here puts the module folder in place around the
// whole run.
class ModuleEnvironment : public FxDatabaseTestEnvironment {
public:
    void SetUp() override {
        // The folder is set before the base SetUp, so it already holds for anything loaded there,
        // and it is cleared after the base TearDown for the same reason.
        OdRxSystemServices::setModuleFolders({OdString(FX_BIN_DIR)});
        FxDatabaseTestEnvironment::SetUp();
    }
    void TearDown() override {
        FxDatabaseTestEnvironment::TearDown();
        OdRxSystemServices::setModuleFolders({});
    }
};

// Registration happens during static initialisation, which is early enough because googletest
// needs its environments before RUN_ALL_TESTS. Googletest owns and deletes the object; the pointer
// exists just to give the call a place to run.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new ModuleEnvironment);

using namespace fxinputtest;

TEST(KeywordList, LocalAndGlobalPartsAndTheirMismatch) {
    struct Case {
        const char* text;
        int status;
        std::vector<std::string> pairs;
    };
    // Words before the underscore are local, words after it global, and they pair by position: "Ja
    // Nein_Yes No" gives _Yes with Ja and _No with Nein. Without an underscore a word serves as
    // both. Two local words against one global word cannot be paired and give an error.
    const Case cases[] = {
        {"Yes No", kRTNORM, {"_Yes Yes", "_No No"}},
        {"Ja Nein_Yes No", kRTNORM, {"_Yes Ja", "_No Nein"}},
        {"Ja Nein_Yes", kRTERROR, {}},
    };
    for (const Case& c : cases) {
        CFxKeywordArray array;
        // The old entry shows what happens to earlier content: the exact comparison below fails if
        // it survives, so a parsed list replaces the array and a mismatched one leaves it empty.
        array.push_back(CFxString("_Old"), CFxString("Old"));
        EXPECT_EQ(ParseKeywordList(CFxString(c.text), array), c.status) << c.text;
        std::vector<std::string> pairs;
        for (const auto& pair : array)
            pairs.push_back(pair.first.toUtf8() + " " + pair.second.toUtf8());
        EXPECT_EQ(pairs, c.pairs) << c.text;
    }
    CFxKeywordArray kept;
    kept.push_back(CFxString("_Old"), CFxString("Old"));
    EXPECT_EQ(ParseKeywordList(CFxString(), kept), kRTNORM);
    EXPECT_EQ(kept.size(), 1u) << "an empty string leaves the array";
}

TEST_F(PointRequestTest, KeywordsLastOneRequestAndResetKeepsThePrompt) {
    Keywords(0, "Undo Close");
    io().RestorePrompt(CFxString("kept"));
    io().ResetKeywords(0);
    EXPECT_EQ(io().GetPrompt().toUtf8(), "kept");
    EXPECT_TRUE(io().GetKeywordsResolver()->GetKeywords().empty());
    Keywords(0, "Undo Close");
    EXPECT_TRUE(io().GetPrompt().isEmpty()) << "stating keywords empties the request prompt";

    // The two entries serve two requests: C answers the first, the bare Enter the second.
    document->Queue({"C", ""});
    OdGePoint3d point;
    EXPECT_EQ(GetPoint(point), kRTKWORD);
    EXPECT_EQ(Text(), "_Close") << "an abbreviation answers the whole keyword";
    EXPECT_TRUE(io().IsInputKeyword() == false) << "the keywords went with the request";
    // With neither a default nor option bits, Enter also returns kRTKWORD, with an empty text. A
    // caller has to look at the text, or at IsInputKeyword, to tell it from a keyword.
    EXPECT_EQ(GetPoint(point), kRTKWORD);
    EXPECT_EQ(Text(), "");
    EXPECT_FALSE(io().IsInputKeyword()) << "an Enter is no keyword";
}

// The options of SetKeywords stay in the enclosing context for both requests; the keywords
// serve the first only.
TEST_F(PointRequestTest, OptionsOneServeTwoRequestsKeywordsOnlyTheFirst) {
    Keywords(1, "Close");
    // The first request uses up the Enter and the C; the second takes Enter, C and 2,2. Option bit
    // 1 is what refuses the Enter both times.
    document->Queue({"", "C", "", "C", "2,2"});
    OdGePoint3d point;
    EXPECT_EQ(GetPoint(point), kRTKWORD) << "Enter refused, then the keyword";
    EXPECT_NE(services.printed.find("\nPoint or option keyword required."), std::string::npos);
    // Without clearing, the search for "keyword" below would find the refusal printed by the first
    // request.
    services.printed.clear();
    EXPECT_EQ(GetPoint(point), kRTNORM) << "Enter refused again, C is no keyword now";
    EXPECT_EQ(point, OdGePoint3d(2, 2, 0));
    // The refusal text depends on whether keywords are in force, so its wording also shows that
    // they are gone.
    EXPECT_EQ(services.printed.find("keyword"), std::string::npos);
    const std::size_t first = services.printed.find("\nInvalid point.");
    ASSERT_NE(first, std::string::npos);
    // Searching from one past the first hit demands a second refusal: one is for the Enter, the
    // other for the C.
    EXPECT_NE(services.printed.find("\nInvalid point.", first + 1), std::string::npos) << services.printed;
}

TEST_F(PointRequestTest, ClarificationOfAnAmbiguousAbbreviation) {
    Keywords(0, "LAyer LType");
    // L fits the capitals of both LAyer and LType, so it opens the clarification, and LT is then
    // read as the answer to that question rather than as a new answer to the point prompt.
    document->Queue({"L", "LT"});
    OdGePoint3d point;
    EXPECT_EQ(GetPoint(point), kRTKWORD);
    EXPECT_EQ(Text(), "_LType");
    EXPECT_NE(services.printed.find("\nAmbiguous response, please clarify...\nLAyer or LType? "),
              std::string::npos)
        << services.printed;

    CFxKeywordsResolver resolver;
    // MatchKeyword is called directly here, with 0 and 1 as the indexes of the candidates in the
    // resolver. X, which fits neither, ends in kRTERROR; an Enter is refused with a message and
    // the question asked again; a cancel comes through as kRTCAN.
    resolver.SetKeywords({CFxString("_LAyer"), CFxString("_LType")},
                         {CFxString("LAyer"), CFxString("LType")});
    CFxString chosen;
    document->Queue({"X"});
    EXPECT_EQ(MatchKeyword(&io(), resolver, {0, 1}, chosen), kRTERROR);
    services.printed.clear();
    document->Queue({"", "LT"});
    EXPECT_EQ(MatchKeyword(&io(), resolver, {0, 1}, chosen), kRTKWORD);
    EXPECT_EQ(chosen.toUtf8(), "_LType");
    EXPECT_NE(services.printed.find("\nInvalid option keyword."), std::string::npos);
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    EXPECT_EQ(MatchKeyword(&io(), resolver, {0, 1}, chosen), kRTCAN);
}

TEST_F(PointRequestTest, EnterByDefaultAndOptionBits) {
    struct Case {
        const char* name;
        int options;
        bool withDefault;
        int status;
        bool refused;
    };
    // A default takes precedence over bit 1, and bit 128 lets the Enter through even when bit 1 is
    // set (129 is 1 + 128). In the plain "bit 1" row the Enter is refused, the prompt is asked
    // again and the empty queue turns that into kRTCAN.
    const Case cases[] = {
        {"default", 0, true, kRTNORM, false},
        {"no default", 0, false, kRTKWORD, false},
        {"bit 1", 1, false, kRTCAN, true},
        {"bit 1 and 128", 129, false, kRTKWORD, false},
        {"bit 1 with default", 1, true, kRTNORM, false},
    };
    const OdGePoint3d fallback(7, 8, 0);
    for (const Case& c : cases) {
        services.printed.clear();
        // The options stay in force from one request to the next, so every row has to state its
        // own, including 0.
        io().ResetKeywords(c.options);
        document->Queue({""});
        OdGePoint3d point;
        EXPECT_EQ(GetPoint(point, c.withDefault ? &fallback : nullptr), c.status) << c.name;
        if (c.status == kRTNORM) {
            EXPECT_EQ(point, fallback) << c.name;
        }
        EXPECT_EQ(services.printed.find("\nInvalid point.") != std::string::npos, c.refused) << c.name;
    }
}

TEST_F(PointRequestTest, TypedPointsDirectDistancesAndRejections) {
    CursorAt cursor;
    io().AddInputContextReactor(&cursor);
    const OdGePoint3d base(1, 1, 0);
    OdGePoint3d point;

    // The cursor lies in the +X direction from the base, so a bare 10 is measured that way: (1,1)
    // becomes (11,1). The distance from base to cursor, 4, plays no part.
    cursor.cursor = OdGePoint3d(5, 1, 0);
    document->Queue({"10"});
    EXPECT_EQ(GetPoint(point, nullptr, &base), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(11, 1, 0)) << "10 along the rubber band";
    cursor.cursor = base;
    document->Queue({"10"});
    EXPECT_EQ(GetPoint(point, nullptr, &base), kRTNORM);
    EXPECT_EQ(point, base) << "no direction: the base itself";

    document->Queue({"3,4"});
    EXPECT_EQ(GetPoint(point), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(3, 4, 0));
    // The entry is polar: 5 units at angle 0 from the base (1,1) give (6,1).
    document->Queue({"@5<0"});
    EXPECT_EQ(GetPoint(point, nullptr, &base), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(6, 1, 0)) << "relative to the base point";

    io().ResetKeywords(128);
    document->Queue({"12"});
    EXPECT_EQ(GetPoint(point, nullptr, &base), kRTKWORD) << "with bit 128 a number is text";
    EXPECT_EQ(Text(), "12");
    // Left at 128, the options would make the rejection cases below accept "xyz" as text.
    io().ResetKeywords(0);

    struct Rejection {
        const char* keywords;
        const char* message;
        const char* expected;
    };
    // With keywords stated the refusal mentions them, without them it speaks of the point alone,
    // and a message passed by the caller replaces either one.
    const Rejection rejections[] = {
        // Each refusal ends its line, so that the prompt asked again starts a line of its own.
        {"Undo", "", "\nPoint or option keyword required.\n"},
        {"", "", "\nInvalid point.\n"},
        {"Undo", "\nTry again.", "\nTry again.\n"},
    };
    for (const Rejection& r : rejections) {
        services.printed.clear();
        Keywords(0, r.keywords);
        document->Queue({"xyz"});
        EXPECT_EQ(GetPoint(point, nullptr, nullptr, CFxString(r.message)), kRTCAN)
            << "asked again, then cancelled";
        EXPECT_NE(services.printed.find(r.expected), std::string::npos) << services.printed;
    }
    // The cursor object is a local, while the user input lives on in the fixture, so it has to be
    // taken out before the test body ends.
    io().RemoveInputContextReactor(&cursor);
}

TEST_F(PointRequestTest, PointsHandedOverInTheUcsAreConverted) {
    // The origin of the UCS is moved by 10 in X, so (1,2) handed over in it has to arrive as
    // (11,2) in world coordinates.
    db->setUCSORG(OdGePoint3d(10, 0, 0));
    document->parser.SetUCS(true);
    document->Queue(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 0)));
    OdGePoint3d point;
    EXPECT_EQ(GetPoint(point), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(11, 2, 0));
    // A number token answers the request as well, even with no base point given, and its text
    // stays readable afterwards as "4".
    document->Queue(OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(4)));
    document->parser.SetUCS(false);
    EXPECT_EQ(GetPoint(point), kRTNORM) << "a number is a direct distance";
    EXPECT_EQ(Text(), "4");
}

TEST_F(PointRequestTest, LimitsCheckRefusesThenAcceptsAndOptionEightSkipsIt) {
    db->setLIMCHECK(1);
    // 12,9 is accepted and 12.001 is not, so a point exactly on the limits counts as inside and an
    // excess of 0.001 is already refused.
    document->Queue({"12.001,0", "12,9"});
    OdGePoint3d point;
    EXPECT_EQ(GetPoint(point), kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(12, 9, 0));
    EXPECT_NE(services.printed.find("\nOutside drawing boundaries\n"), std::string::npos);
    // LIMCHECK is still 1 here; the 8 lifts the check for the request, not for the drawing.
    io().ResetKeywords(8);
    document->Queue({"100,100"});
    EXPECT_EQ(GetPoint(point), kRTNORM);
}

TEST_F(PointRequestTest, LastPointRulesAndOneHistoryArgumentPerAnswer) {
    db->setLASTPOINT(OdGePoint3d(2, 2, 0));
    const OdGePoint3d base(5, 5, 0);
    OdGePoint3d point;
    document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
    // The base (5,5) must not remain as the last point once the request is cancelled; the drawing
    // goes back to the (2,2) it had before.
    EXPECT_EQ(GetPoint(point, nullptr, &base), kRTCAN);
    EXPECT_EQ(db->getLASTPOINT(), OdGePoint3d(2, 2, 0)) << "restored after a cancel";

    // Inputs are recorded on the history command that is open, so one has to be opened before the
    // request and closed after the count is read.
    document->history.Open(CFxHistoryCommand::Create(CFxString("LINE"), CFxString("LINE"), 0));
    // The line splits at the space into two answers: zz is refused, 3,3 accepted, and both are
    // recorded.
    document->Queue({"zz 3,3"});
    EXPECT_EQ(GetPoint(point, nullptr, &base), kRTNORM);
    EXPECT_EQ(db->getLASTPOINT(), OdGePoint3d(3, 3, 0));
    EXPECT_EQ(document->history.GetCurrent()->GetInputs().size(), 2u) << "the refused answer counts too";
    document->history.Close();

    // Nothing is queued, so the corner is cancelled at once, and its first corner (1,1) must not
    // stay behind as the last point.
    EXPECT_EQ(io().GetCorner(CFxString("Corner"), nullptr, OdGePoint3d(1, 1, 0), &point, nullptr, CFxString(),
                             nullptr, nullptr),
              kRTCAN);
    EXPECT_EQ(db->getLASTPOINT(), OdGePoint3d(3, 3, 0)) << "a cancelled corner restores it";
}

// A transparent command typed at a point prompt: its token asks a request of its own, nested in
// the waiting one, and answers nothing. The outer request must still be waiting afterwards, so that
// the next typed entry answers it instead of running as a command.
class TransparentParser : public CFxExpressionParser {
public:
    TransparentParser(CFxUserIOImpl& io, const char* line)
        : CFxExpressionParser(nullptr, OdResBuf::newRb(1000, OdString(line))), m_io(io) {}
    void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override {
        // Any other token is passed on unchanged and so reaches the waiting request as its answer.
        if (CFxString(token->getString()).toUtf8() != "'NESTED") {
            result = token;
            return;
        }
        CFxString answer;
        // This call runs inside the outer request's own reading of tokens. It takes the next
        // entry, "inner", before the outer request can see it.
        nestedStatus = m_io.GetString(false, CFxString("Inner"), CFxString(), answer, nullptr, nullptr);
        nestedAnswer = answer.toUtf8();
        // Read after the inner request has returned, so a true value here can come just from the
        // outer one.
        pendingAfterNested = m_io.IsPending();
        // The empty token tells the outer request that it got no answer, so it goes on to the next
        // entry.
        result = OdResBuf::newRb(OdResBuf::kRtNone);
    }
    int nestedStatus = 0;
    std::string nestedAnswer;
    bool pendingAfterNested = false;

private:
    CFxUserIOImpl& m_io;
};

TEST_F(PointRequestTest, ARequestNestedInAWaitingOneLeavesItWaiting) {
    // The transparent token's parser feeds the requests, the later entries are queued behind it.
    TransparentParser transparent(io(), "'NESTED");
    // The order matters: "inner" is used up by the nested string request, which leaves 5,5 for the
    // point request.
    for (const char* line : {"inner", "5,5"})
        transparent.SetNextParser(new CFxExpressionParser(nullptr, OdResBuf::newRb(1000, OdString(line))));
    io().SetParameterParser(&transparent);
    OdGePoint3d point;
    EXPECT_EQ(GetPoint(point), kRTNORM);
    // The user input was pointed at a local parser, so the fixture's own parser is put back before
    // that local goes away.
    io().SetParameterParser(&document->parser);
    EXPECT_EQ(point, OdGePoint3d(5, 5, 0)) << "the next entry answers the interrupted request";
    EXPECT_EQ(transparent.nestedStatus, kRTNORM);
    EXPECT_EQ(transparent.nestedAnswer, "inner");
    EXPECT_TRUE(transparent.pendingAfterNested);
    EXPECT_FALSE(io().IsPending()) << "no request waits once the point is given";
}

TEST_F(PointRequestTest, CornerMeasuresFromTheFirstCornerAndKeepsItAsLastPoint) {
    CursorAt cursor;
    // The cursor stands straight above the first corner (1,1), so the bare 5 is measured upwards
    // and gives (1,6).
    cursor.cursor = OdGePoint3d(1, 10, 0);
    io().AddInputContextReactor(&cursor);
    const OdGePoint3d first(1, 1, 0);
    std::vector<CFxTracker*> extras;
    OdGePoint3d point;
    // Both answers are queued in one line; the first request takes 5 and leaves @2,3 for the
    // second.
    document->Queue({"5 @2,3"});
    EXPECT_EQ(
        io().GetCorner(CFxString("Corner"), nullptr, first, &point, nullptr, CFxString(), &extras, nullptr),
        kRTNORM);
    EXPECT_EQ(point, OdGePoint3d(1, 6, 0));
    // Unlike a point request, which stores its answer, a corner request leaves the first corner as
    // the last point.
    EXPECT_EQ(db->getLASTPOINT(), first);
    EXPECT_TRUE(extras.empty()) << "the frame tracker leaves the caller's list";
    EXPECT_EQ(
        io().GetCorner(CFxString("Corner"), nullptr, first, &point, nullptr, CFxString(), nullptr, nullptr),
        kRTNORM);
    // From (1,1), @2,3 gives (3,4). Measured from the previous answer (1,6) it would have been
    // (3,9).
    EXPECT_EQ(point, OdGePoint3d(3, 4, 0)) << "relative to the first corner";
    io().RemoveInputContextReactor(&cursor);
}

TEST(PointRequest, NoDrawingAnswersErrorAtOnce) {
    CFxUserIOImpl io(nullptr);
    OdGePoint3d point;
    EXPECT_EQ(
        io.GetPoint(CFxString("P"), nullptr, nullptr, &point, nullptr, CFxString(), false, nullptr, nullptr),
        kRTERROR);
    // The request returns without leaving a further input context behind.
    EXPECT_EQ(io.GetInputContextCount(), 1);
}

TEST_F(PointRequestTest, PromptTexts) {
    const CFxString prompt("Specify point");
    EXPECT_EQ(io().FormatPrompt(prompt).toUtf8(), "\n<b>Specify point&raquo;</b> ");
    EXPECT_EQ(io().FormatOptionPrompt(nullptr, nullptr).toUtf8(),
              "\nOptions: <br><b>Specify option&raquo;</b> ");
    const CFxString empty;
    // An empty default is treated as no default, so no "Default:" part appears.
    EXPECT_EQ(io().FormatStringPrompt(prompt, &empty).toUtf8(), io().FormatPrompt(prompt).toUtf8());

    Keywords(0, "Undo Close");
    const OdGePoint3d point3(1, 2, 3);
    const OdGePoint2d point2(1, 2);
    // The comparisons are exact down to the blanks: the 3D prompt has two spaces after "Options:",
    // the 2D prompt one. Making them alike in one place breaks the other expectation.
    EXPECT_EQ(io().FormatPointPrompt(prompt, &point3).toUtf8(),
              "\nDefault: <font color=\"#F89828\"><b>1.0000,2.0000,3.0000</b></font><br> "
              "Options:  [Undo/Close] or<br><b>Specify point&raquo;</b> ");
    EXPECT_EQ(io().FormatPoint2dPrompt(prompt, &point2).toUtf8(),
              "\nDefault: <font color=\"#F89828\"><b>1.0000,2.0000</b></font><br> "
              "Options: [Undo/Close] or<br><b>Specify point&raquo;</b> ");
    EXPECT_EQ(io().FormatPromptInline(prompt, CFxString("or Enter")).toUtf8(),
              "\nOptions: [Undo/Close] or<br><b>Specify point (or Enter)&raquo;</b> ");
    // A prompt set this way takes the place of the bracketed list built from the keywords. It has
    // to follow Keywords, which empties the prompt.
    io().SetPrompt(CFxString("[U/C]"));
    EXPECT_EQ(io().FormatPrompt(prompt).toUtf8(), "\nOptions: [U/C] or<br><b>Specify point&raquo;</b> ");
}

TEST_F(PointRequestTest, FullTurnByAngleUnits) {
    const double fullTurn = 6.283185307179586;
    // The index is the value of AUNITS. The degree and grad texts show a full turn as 360 or 400
    // rather than folding it to 0, and without decimals although AUPREC is 2.
    const char* expected[] = {"360", "360d", "400g", "6.28r", "N 90d E"};
    db->setAUPREC(2);
    for (int units = 0; units <= 4; ++units) {
        db->setAUNITS(static_cast<OdInt16>(units));
        EXPECT_EQ(io().FormatAnglePrompt(CFxString("Angle"), &fullTurn, false).toUtf8(),
                  std::string("\nDefault: <font color=\"#F89828\"><b>") + expected[units] +
                      "</b></font><br> <b>Angle&raquo;</b> ")
            << units;
    }
    db->setAUNITS(0);
    // 0.001 radians is about 0.057 degrees, so the value is 359.943 degrees and prints as 359.94.
    // The special text for a full turn must not reach this far.
    const double near = fullTurn - 0.001;
    EXPECT_EQ(io().FormatAnglePrompt(CFxString("Angle"), &near, false).toUtf8(),
              "\nDefault: <font color=\"#F89828\"><b>359.94</b></font><br> <b>Angle&raquo;</b> ")
        << "the formatter's own text for a value next to a full turn";
}

TEST_F(PointRequestTest, SelectionInputHookTakesNamesAndPointsAndRefusesOtherItems) {
    OdResBufPtr chain = OdResBuf::newRb(OdResBuf::kRtEntName);
    chain->setNext(OdResBuf::newRb(OdResBuf::kRtEntName).get());
    chain->next()->setNext(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 3)).get());
    int status = 0;
    EXPECT_TRUE(CFxUserIOImpl::SelectionInputHook(chain, &status, &io()));
    // The status is kRTERROR although the chain was taken. Whether the hook accepted the items is
    // told by its return value.
    EXPECT_EQ(status, kRTERROR);
    // This is a reference into the current context, not a copy, so the next call of the hook
    // changes it.
    const CFxSelectionInput& record = io().GetCurrentInputContext().selectionInput;
    EXPECT_TRUE(record.receivedSet);
    EXPECT_TRUE(record.receivedPoint);
    EXPECT_EQ(record.point, OdGePoint3d(1, 2, 3));

    status = 0;
    EXPECT_FALSE(
        CFxUserIOImpl::SelectionInputHook(OdResBuf::newRb(OdResBuf::kRtString, "x"), &status, &io()));
    EXPECT_EQ(status, kRTERROR);
    EXPECT_FALSE(io().GetCurrentInputContext().selectionInput.receivedSet) << "the flags start cleared";

    // A point request hands answers it does not read to the hook, once.
    io().GetCurrentInputContext().inputHook = CFxUserIOImpl::SelectionInputHook;
    // An entity name is no answer to a point request, so it goes to the hook, and the hook's
    // kRTERROR becomes the result of the loop. The hook pointer is null afterwards, so a caller
    // that wants it again has to install it again.
    document->Queue(OdResBuf::newRb(OdResBuf::kRtEntName));
    OdGePoint3d point;
    EXPECT_EQ(io().PointInputLoop(false, CFxString("P"), nullptr, &point, nullptr, CFxString(), nullptr),
              kRTERROR);
    EXPECT_TRUE(io().GetCurrentInputContext().selectionInput.receivedSet);
    EXPECT_EQ(io().GetCurrentInputContext().inputHook, nullptr);

    io().ReleaseInputContexts();
    EXPECT_FALSE(io().GetCurrentInputContext().selectionInput.receivedSet);
}

TEST_F(PointRequestTest, EchoWritesTheAnswerUnlessTheParserIsQuiet) {
    // The output is markup, like the prompts, so a typed "<" has to be written as an entity. A
    // cancel has no text of its own and is echoed as a word.
    io().EchoInput(OdResBuf::newRb(OdResBuf::kRtString, "a<b"));
    io().EchoInput(OdResBuf::newRb(OdResBuf::kRtCancel));
    EXPECT_EQ(services.printed, "a&lt;b\nCancel\n") << "each echo ends its line";
    services.printed.clear();
    document->parser.SuppressSystemOutput();
    io().EchoInput(OdResBuf::newRb(OdResBuf::kRtString, "quiet"));
    EXPECT_EQ(services.printed, "");
}

// DEVOPTIONS bit 64, read when the user input is made, keeps it from ever polling.
TEST(UserBreak, DevOptionsBit64TurnsPollingOff) {
    // The tracker asks for an abort whenever it is polled, so one single poll would show both in
    // the counter and in IsUserBreak. The counter is mutable because the overridden method is
    // const.
    struct ActivityTracker : CFxTracker {
        bool CheckRegenAbort(const CFxInputPointManager*) const override {
            ++polls;
            return true;
        }
        mutable int polls = 0;
    } activity;
    OdRxDictionaryPtr dictionary =
        OdRxDictionary::cast(odrxSysRegistry()->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    ASSERT_FALSE(dictionary.isNull());
    OdSmartPtr<OdSysVarInfo> entry = OdRxObjectImpl<OdSysVarInfo>::createObject();
    // The value is 65, not 64, so that the test passes just when the bit is masked out of the
    // number rather than compared with the whole of it.
    entry->getFn = [](const OdDbDatabase*) { return OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(64 | 1)); };
    // The entry has to be in the dictionary before the user input is constructed, since the value
    // is read there and not at each poll.
    dictionary->putAt(OdString("DEVOPTIONS"), entry.get());
    {
        CFxUserIOImpl io(nullptr);
        io.AddTracker(&activity);
        // Enabling the check explicitly does not override the bit.
        io.EnableBreakCheck(true);
        io.SetUserBreak(false, 0);
        EXPECT_TRUE(io.IsBreakCheckDisabled());
        EXPECT_FALSE(io.IsUserBreak());
        EXPECT_EQ(activity.polls, 0);
    }
    // The dictionary belongs to the system registry and outlives this test, so an entry left in it
    // would be seen by tests that follow. The second user input shows that the default leaves
    // polling on.
    dictionary->remove(OdString("DEVOPTIONS"));
    CFxUserIOImpl enabled(nullptr);
    EXPECT_FALSE(enabled.IsBreakCheckDisabled());
}

// Requests answered by picks in the document's view, in a nested event loop.
class PickRequestTest : public PointRequestTest {
protected:
    void SetUp() override {
        PointRequestTest::SetUp();
        // The filter sits on the application, so it sees the events that the tests send to the
        // view as well as the notice that input text is ready.
        filter.InstallOn(QCoreApplication::instance());
        document->view.resize(50, 50);
        document->view.show();
        // Cancels a wait nobody answers, so that a fault fails the test instead of hanging it.
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            // The count lets a test tell a cancel of its own from one made by the watchdog, as
            // both return kRTCAN.
            ++watchdogFired;
            Cancel();
        });
        watchdog.start(3000);
    }
    void TearDown() override {
        // The filter is a member of the fixture, so it is taken off the application before the
        // fixture is destroyed.
        QCoreApplication::instance()->removeEventFilter(&filter);
        PointRequestTest::TearDown();
    }
    // A request blocks its caller, so the action has to be scheduled before it. The zero timer
    // then fires inside the request's nested event loop, when the request is already waiting.
    static void Later(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }
    // Escape typed: a cancel for the waiting request.
    void Cancel() {
        // The token goes into the queue before the event is sent, because sendEvent delivers at
        // once and the waiting request may read the queue right then.
        document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel));
        CFxCustomEvent ready(document.get(), CFxCustomEvent::kInputTextReady);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &ready);
    }
    void Mouse(QEvent::Type type, Qt::MouseButton button) {
        const QPoint local(10, 10);
        // The second button argument says which buttons are held during the event; on a release
        // that is none, as Qt itself reports it.
        QMouseEvent event(type, local, document->view.mapToGlobal(local), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&document->view, &event);
    }

    CFxEventFilter filter;
    QTimer watchdog;
    int watchdogFired = 0;
};

TEST_F(PickRequestTest, ALeftPressAnswersAPointRequest) {
    OdGePoint3d point(9, 9, 9);
    Later([&] {
        Mouse(QEvent::MouseButtonPress, Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
        // The events are delivered synchronously, so a loop still listed here means that the
        // request has survived both of them.
        EXPECT_EQ(filter.GetLoops().size(), 1u) << "neither a right press nor a release answers";
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    });
    EXPECT_EQ(GetPoint(point), kRTNORM);
    EXPECT_EQ(watchdogFired, 0);
    EXPECT_EQ(db->getLASTPOINT(), point);
}

TEST_F(PickRequestTest, AReleaseAnswersOnlyWithThePickDragEnabler) {
    // A plain tracker bearing this name is enough to let a release answer; no special class is
    // involved.
    CFxTracker enabler(CFxString("CFxPickDragEnablerTracker"));
    const std::vector<CFxTracker*> extras{&enabler};
    OdGePoint3d point;
    Later([&] { Mouse(QEvent::MouseButtonRelease, Qt::LeftButton); });
    EXPECT_EQ(io().GetPoint(CFxString("P"), nullptr, nullptr, &point, nullptr, CFxString(), false, &extras,
                            nullptr),
              kRTNORM);
    EXPECT_EQ(watchdogFired, 0);

    std::vector<CFxTracker*> corner{&enabler};
    // The same enabler is passed again, but the release is ignored, so the test has to cancel the
    // request itself. The lambdas can capture locals by reference because the request does not
    // return before they have run.
    Later([&] {
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton);
        EXPECT_EQ(filter.GetLoops().size(), 1u) << "still waiting";
        Cancel();
    });
    EXPECT_EQ(io().GetCorner(CFxString("C"), nullptr, OdGePoint3d(), &point, nullptr, CFxString(), &corner,
                             nullptr),
              kRTCAN)
        << "a corner request never takes a release";
    EXPECT_EQ(watchdogFired, 0);
}

// LINE of the Merrion module, driven by a typed line as a script would queue it.
class LineCommandTest : public PointRequestTest {
protected:
    class Context : public OdDbCommandContext {
    public:
        // The context is a plain member of the fixture, so reference counting must do nothing; a
        // release that deleted it would free memory the fixture owns.
        void addRef() override {}
        void release() override {}
        OdRxObject* baseDatabase() override { return db; }
        OdEdUserIO* userIO() override { return io; }
        OdDbDatabase* db = nullptr;
        OdEdUserIO* io = nullptr;
    };

    void SetUp() override {
        PointRequestTest::SetUp();
        // Loading the module is what makes LINE available, so the lookup has to come after it.
        ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString("Merrion"), false).isNull());
        line = odedRegCmds()->lookupCmd(OdString("LINE"));
        ASSERT_FALSE(line.isNull());
        context.db = db.get();
        context.io = &io();
    }
    void TearDown() override {
        // The command's code lives in the module, so the reference to it is dropped before the
        // module is unloaded.
        line.release();
        odrxDynamicLinker()->unloadModule(OdString("Merrion"));
        PointRequestTest::TearDown();
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
            OdDbLinePtr entity = OdDbLine::cast(it->objectId().openObject());
            if (entity.isNull())
                continue;
            const OdGePoint3d s = entity->startPoint(), e = entity->endPoint();
            // The coordinates are cut to whole numbers and Z is left out, so this text suits tests
            // whose points are whole numbers in the plane.
            lines.push_back(std::to_string(int(s.x)) + "," + std::to_string(int(s.y)) + "-" +
                            std::to_string(int(e.x)) + "," + std::to_string(int(e.y)));
        }
        return lines;
    }

    OdEdCommandPtr line;
    Context context;
};

TEST_F(LineCommandTest, ClosedTriangleFromTypedPoints) {
    // The first three points give two segments; C draws the third from 10,10 back to 0,0 and ends
    // the command, so no Enter is needed.
    document->Queue({"0,0 10,0 10,10 C"});
    line->execute(&context);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"0,0-10,0", "10,0-10,10", "10,10-0,0"}));
    EXPECT_NE(services.printed.find("<b>Specify next point&raquo;</b> "), std::string::npos);
}

TEST_F(LineCommandTest, UndoTakesTheLastSegmentBackAndEnterEnds) {
    // U removes the segment 10,0-10,10 and the next point continues from 10,0, which gives
    // 10,0-5,5. The Enter is queued as an entry of its own.
    document->Queue({"0,0 10,0 10,10 U 5,5", ""});
    line->execute(&context);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"0,0-10,0", "10,0-5,5"}));
}

} // namespace
