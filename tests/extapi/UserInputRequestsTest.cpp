// The extension API's user input requests on a document with real user input: keywords and
// options handed to the user input, prompts prepared for the command window, and each request's
// status and outputs as an extension receives them.
#include "CFxEventFilter.h"
#include "CFxModalEventLoop.h"
#include "FxApiTestFixture.h"
#include "FxCommandLineOwner.h"
#include "kvt_types.h"
#include "kvt_resbufW.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using fxapitest::ApiDocumentTest;

// Each test queues answers on the document, calls one request and then checks its status and the
// caller's buffer. The answer has to be queued before the call, because the request reads it while
// it runs. InitGet likewise comes before the request it is meant for. Across the tests 5100 means
// an answer was given, 5000 Enter, -5005 a keyword or free text in place of a value, -5002 Escape
// and -5001 a refusal or error. Buffers are often filled beforehand, so that a written output can
// be told from an untouched one.
const double kPi = 3.141592653589793;

// Joins the words with one blank, so a whole keyword list can be compared as a single string; an
// empty list gives an empty string.
std::string Utf8(const std::vector<CFxString>& words) {
    std::string text;
    for (const CFxString& word : words)
        text += (text.empty() ? "" : " ") + word.toUtf8();
    return text;
}

class UserInputRequestsTest : public ApiDocumentTest {
protected:
    // Reads the resolver of the document's user input, so the tests see what InitGet handed on,
    // not what it was given.
    std::string Global() { return Utf8(io().GetKeywordsResolver()->GetKeywords()); }
    std::string Local() { return Utf8(io().GetKeywordsResolver()->GetKeywordsLocal()); }
    // A cancel record stands for Escape. It is not the same as queueing an empty string, which
    // stands for Enter.
    void QueueCancel() { document->Queue(OdResBuf::newRb(OdResBuf::kRtCancel)); }
    void QueueError() { document->Queue(OdResBuf::newRb(OdResBuf::kRtError)); }
};

TEST_F(UserInputRequestsTest, InitGetSplitsLocalAndGlobalKeywordsAndStoresTheOptions) {
    // The words before the underscore become the local list and those after it the global list.
    EXPECT_EQ(api->InitGetW(1 | 128, u"Yes No_Oui Non"), 5100);
    EXPECT_EQ(Local(), "Yes No");
    EXPECT_EQ(Global(), "Oui Non");
    EXPECT_EQ(io().GetInputOptions(), 1 | 128);
    // Without an underscore both lists get the same words, and a comma separates them as a blank
    // does. The options are replaced, not added to: 4 remains, not 129 combined with 4.
    EXPECT_EQ(api->InitGetA(4, "Left,Right"), 5100);
    EXPECT_EQ(Local(), "Left Right");
    EXPECT_EQ(Global(), "Left Right");
    EXPECT_EQ(io().GetInputOptions(), 4);
    CKVTWrapper detached(nullptr);
    EXPECT_EQ(detached.InitGetW(1, u"A B"), -5001);
}

TEST_F(UserInputRequestsTest, PromptsAreEncodedTrimmedAndTheirLastLineFormatted) {
    CFxString head;
    CFxString tail;
    // Newlines at both ends are dropped before the split. Otherwise the closing newline would be
    // the last separator and the tail would be empty.
    CFxAPIImpl::SplitAtLastSeparator(CFxString("\n\nFirst\nSecond\n"), head, tail);
    EXPECT_EQ(head.toUtf8(), "First");
    EXPECT_EQ(tail.toUtf8(), "Second");
    // With no separator the whole text is the tail, and head must be emptied because it still
    // holds "First" from the call before.
    CFxAPIImpl::SplitAtLastSeparator(CFxString("One line"), head, tail);
    EXPECT_EQ(head.toUtf8(), "");
    EXPECT_EQ(tail.toUtf8(), "One line");

    api->InitGetW(0, u"Yes No");
    // Only the last line goes through FormatPrompt; the line before it is put in front unchanged,
    // and the newline between them is not kept.
    EXPECT_EQ(api->PrepareRequestPrompt(CFxString("First\nSecond")).toUtf8(),
              "First" + io().FormatPrompt(CFxString("Second")).toUtf8());
    // Markup characters are escaped before formatting, so the expected side passes text that is
    // already escaped.
    EXPECT_EQ(api->PrepareRequestPrompt(CFxString("\nPick <a&b>\n")).toUtf8(),
              io().FormatPrompt(CFxString("Pick &lt;a&amp;b&gt;")).toUtf8());
    // A prompt that is empty, or empty once its newlines are trimmed, stays empty.
    EXPECT_EQ(api->PrepareRequestPrompt(CFxString()).toUtf8(), "");
    EXPECT_EQ(api->PrepareRequestPrompt(CFxString("\n\n")).toUtf8(), "");
}

// Each request kind with a typed value, Enter, a keyword, Escape and an error answer.
TEST_F(UserInputRequestsTest, StatusesOfEachRequestKind) {
    typedef std::function<int()> Request;
    double number = 0;
    int integer = 0;
    double point[3] = {};
    char16_t wide[32] = {};
    char ansi[32] = {};
    const double base[3] = {0, 0, 0};
    // The requests share the output variables by reference, so this table can only serve to check
    // statuses. The typed text is one that the kind accepts as a value.
    const struct {
        const char* name;
        Request request;
        const char* typed;
    } kinds[] = {
        {"point", [&] { return api->GetPointW(nullptr, u"P", point); }, "1,2"},
        {"distance", [&] { return api->GetDistW(base, u"D", &number); }, "3"},
        {"angle", [&] { return api->GetAngleW(nullptr, u"A", &number); }, "45"},
        {"orientation", [&] { return api->GetOrientW(nullptr, u"O", &number); }, "45"},
        {"integer", [&] { return api->GetIntW(u"I", &integer); }, "4"},
        {"real", [&] { return api->GetRealW(u"R", &number); }, "2.5"},
        {"keyword wide", [&] { return api->GetKwordW(u"K", wide, 32); }, "Yes"},
        {"keyword ansi", [&] { return api->GetKwordA("K", ansi, 32); }, "Yes"},
        {"string wide", [&] { return api->GetStringW(0, u"S", wide, 32); }, "abc"},
        {"string ansi", [&] { return api->GetStringA(0, "S", ansi, 32); }, "abc"},
    };
    // Expected statuses by family of request. Enter is a valid empty text for a string request,
    // and "No" is a proper answer only where a keyword is asked for. A null queue means that the
    // kind's own typed text is queued.
    const struct {
        const char* name;
        std::function<void()> queue;
        int numeric;
        int keyword;
        int string;
    } answers[] = {
        {"value", nullptr, 5100, 5100, 5100},
        {"Enter", [&] { document->Queue({""}); }, 5000, 5000, 5100},
        {"keyword", [&] { document->Queue({"No"}); }, -5005, 5100, -5005},
        {"Escape", [&] { QueueCancel(); }, -5002, -5002, -5002},
        {"error", [&] { QueueError(); }, -5001, -5001, -5001},
    };
    for (const auto& kind : kinds) {
        const std::string name(kind.name);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test that covers both the wide and the ANSI row.
        const bool isKeyword = name.rfind("keyword", 0) == 0;
        const bool isString = name.rfind("string", 0) == 0;
        for (const auto& answer : answers) {
            if (answer.queue)
                answer.queue();
            else
                document->Queue({kind.typed});
            // Set again for every request, so each one knows the keyword "No" whatever the request
            // before it left behind. Options 0 leave Enter allowed.
            api->InitGetW(0, u"Yes No");
            const int expected = isKeyword ? answer.keyword : isString ? answer.string : answer.numeric;
            EXPECT_EQ(kind.request(), expected) << kind.name << ", " << answer.name;
        }
    }
}

TEST_F(UserInputRequestsTest, AnglesAreWithinOneTurnAndEnterFollowsOptionBitOne) {
    // 7 is more than a full turn (about 6.283), so an angle that was never written would fail the
    // check.
    double angle = 7;
    document->Queue({"-90"});
    EXPECT_EQ(api->GetAngleW(nullptr, u"Angle", &angle), 5100);
    // -90 degrees is -pi/2; adding one turn of 2 pi gives 3 pi/2, about 4.712 radians.
    EXPECT_NEAR(angle, 3 * kPi / 2, 1e-12);
    document->Queue({"-90"});
    EXPECT_EQ(api->GetOrientA(nullptr, "Angle", &angle), 5100);
    EXPECT_NEAR(angle, 3 * kPi / 2, 1e-12);

    document->Queue({""});
    EXPECT_EQ(api->GetAngleW(nullptr, u"Angle", &angle), 5000);
    api->InitGetW(1, nullptr);
    // Two answers for one request: option bit 1 refuses the empty one, and 90 then ends the
    // request with pi/2.
    document->Queue({"", "90"});
    EXPECT_EQ(api->GetAngleW(nullptr, u"Angle", &angle), 5100) << "Enter refused, asked again";
    EXPECT_NEAR(angle, kPi / 2, 1e-12);
}

TEST_F(UserInputRequestsTest, PointsAndBasePointsAreInTheUcs) {
    // With this origin a UCS point is the world point less 10 in x.
    db->setUCSORG(OdGePoint3d(10, 0, 0));
    const double base[3] = {0, 0, 0};
    double point[3] = {5, 5, 5};
    // The offset is taken from the base point in the UCS, so (0,0,0) and @3,4 give (3,4,0), which
    // is (13,4,0) in the world. The starting fives show that z is written too.
    document->Queue({"@3,4"});
    EXPECT_EQ(api->GetPointW(base, u"Point", point), 5100);
    EXPECT_EQ(OdGePoint3d(point[0], point[1], point[2]), OdGePoint3d(3, 4, 0));
    // A queued point record is a world point: 11 - 10 gives x = 1 in the UCS.
    document->Queue(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(11, 2, 0)));
    EXPECT_EQ(api->GetPointA(nullptr, "Point", point), 5100);
    EXPECT_EQ(OdGePoint3d(point[0], point[1], point[2]), OdGePoint3d(1, 2, 0));
    document->Queue({""});
    EXPECT_EQ(api->GetPointW(nullptr, u"Point", point), 5000);
    EXPECT_EQ(OdGePoint3d(point[0], point[1], point[2]), OdGePoint3d(1, 2, 0)) << "not written";

    double distance = -1;
    // The offset is measured from the base point itself, giving 5. Shifting only one end by the
    // UCS origin would give the root of 100 + 25, about 11.18.
    document->Queue({"@0,5"});
    EXPECT_EQ(api->GetDistW(base, u"Distance", &distance), 5100) << "a world base point, as given";
    EXPECT_DOUBLE_EQ(distance, 5);
}

TEST_F(UserInputRequestsTest, CornersNeedTheirBasePointAndAreWrittenAsAnswered) {
    double corner[3] = {9, 9, 9};
    EXPECT_EQ(api->GetCornerW(nullptr, u"Corner", corner), -5001) << "nothing asked";
    const double base[3] = {1, 1, 0};
    // Without @ the answer is absolute: the corner is (4,5,0), not the base point plus that.
    document->Queue({"4,5"});
    EXPECT_EQ(api->GetCornerW(base, u"Corner", corner), 5100);
    EXPECT_EQ(OdGePoint3d(corner[0], corner[1], corner[2]), OdGePoint3d(4, 5, 0));
    // Enter at a corner gives -5005, whereas a point request answers 5000.
    document->Queue({""});
    EXPECT_EQ(api->GetCornerA(base, "Corner", corner), -5005) << "the corner's status as it is";
}

TEST_F(UserInputRequestsTest, KeywordsStringsAndTheLastInputText) {
    char16_t wide[32] = u"old";
    char ansi[32] = "old";
    // Enter ends a keyword request with 5000, yet the buffer is still emptied of "old".
    document->Queue({""});
    EXPECT_EQ(api->GetKwordW(u"Keyword", wide, 32), 5000);
    EXPECT_EQ(std::u16string(wide), u"");
    document->Queue({""});
    EXPECT_EQ(api->GetStringW(0, u"Text", wide, 32), 5100);
    EXPECT_EQ(std::u16string(wide), u"");
    // The first argument 1 lets the text contain blanks.
    document->QueueTyped("two words");
    EXPECT_EQ(api->GetStringA(1, "Text", ansi, 32), 5100);
    EXPECT_STREQ(ansi, "two words");
    api->InitGetW(0, u"Yes No");
    // An abbreviation is enough, and the buffer receives the full keyword, not the letter typed.
    document->Queue({"y"});
    EXPECT_EQ(api->GetKwordA("Keyword", ansi, 32), 5100);
    EXPECT_STREQ(ansi, "Yes");

    char16_t unchanged[8] = u"keep";
    double real = 0;
    document->Queue({""});
    EXPECT_EQ(api->GetRealW(u"Real", &real), 5000);
    // After Enter the twins differ: the wide call refuses and leaves its buffer alone, while the
    // ANSI call answers 5100 with an empty text.
    EXPECT_EQ(api->GetInputW(unchanged, 8), -5001) << "no last input text";
    EXPECT_EQ(std::u16string(unchanged), u"keep");
    EXPECT_EQ(api->GetInputA(ansi, 32), 5100);
    EXPECT_STREQ(ansi, "");

    // Option 128 lets through text that is neither a number nor a keyword. The request then
    // answers -5005, and GetInput fetches the text.
    api->InitGetW(128, nullptr);
    document->Queue({"sometext"});
    EXPECT_EQ(api->GetRealW(u"Real", &real), -5005);
    EXPECT_EQ(api->GetInputW(wide, 32), 5100);
    EXPECT_EQ(std::u16string(wide), u"sometext");
    wide[0] = u'x';
    EXPECT_EQ(api->GetInputW(wide, 1), 5100);
    EXPECT_EQ(wide[0], u'\0') << "a buffer of one gets the terminator";
    ansi[0] = 'x';
    EXPECT_EQ(api->GetInputA(ansi, 0), 5100);
    EXPECT_EQ(ansi[0], 'x') << "a buffer of none gets nothing";
}

TEST_F(UserInputRequestsTest, WithoutADrawingNothingIsAsked) {
    CKVTWrapper detached(nullptr);
    double value = 0;
    double point[3] = {};
    int integer = 0;
    char16_t wide[8] = {};
    char ansi[8] = {};
    kvt_resbufW result{};
    int type = 0;
    // Queued once and never taken by the detached calls below; the last request, made through the
    // attached api, must still find it.
    document->Queue({"1"});
    EXPECT_EQ(detached.GetPointW(nullptr, u"P", point), -5001);
    EXPECT_EQ(detached.GetRealW(u"R", &value), -5001);
    EXPECT_EQ(detached.GetIntW(u"I", &integer), -5001);
    EXPECT_EQ(detached.GetKwordW(u"K", wide, 8), -5001);
    EXPECT_EQ(detached.GetStringA(0, "S", ansi, 8), -5001);
    EXPECT_EQ(detached.GetInputA(ansi, 8), -5001);
    EXPECT_EQ(detached.GrReadW(0, &type, &result, 0), -5001);
    EXPECT_EQ(detached.GrReadA(0, &type, nullptr, 0), -5001);
    EXPECT_EQ(detached.InputW(u"P", 0), nullptr);
    EXPECT_EQ(detached.InputA("P", 0), nullptr);
    // The break query has no error status, so without a drawing it answers 0, the same as no
    // break.
    EXPECT_EQ(detached.UsrBrk(), 0);
    EXPECT_EQ(api->GetRealW(u"R", &value), 5100) << "the queued answer is still there";
    EXPECT_EQ(value, 1);
}

TEST_F(UserInputRequestsTest, UserBreakRawInputAndFreeInput) {
    bool escape = true;
    services.pollUserBreak = [&] { return escape; };
    EXPECT_EQ(api->UsrBrk(), 1);
    escape = false;
    EXPECT_EQ(api->UsrBrk(), 0);

    // Starts from a different value, so the 52 below must have been set by the call with a null
    // result.
    db->setERRNO(5);
    int type = 0;
    EXPECT_EQ(api->GrReadW(0, &type, nullptr, 0), -5001);
    EXPECT_EQ(db->getERRNO(), 52);
    EXPECT_EQ(api->GrReadA(0, &type, nullptr, 0), -5001);
    EXPECT_EQ(db->getERRNO(), 52);

    kvt_resbufA event{};
    document->Queue({"hello"});
    EXPECT_EQ(api->GrReadA(0, &type, &event, 0), 5100);
    EXPECT_EQ(type, 2);
    // Asserted, because value.string may be read and freed only when the record really holds a
    // string.
    ASSERT_EQ(event.restype, 5005);
    EXPECT_STREQ(event.value.string, "hello");
    // The caller owns the string and must free it before the event is reused, since the next call
    // overwrites the record.
    api->StrFreeA(event.value.string);
    // Text that reads as a point gives event type 3 and a point record, which has no string to
    // free.
    document->Queue({"3,4"});
    EXPECT_EQ(api->GrReadA(0, &type, &event, 0), 5100);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(event.restype, 5009);
    EXPECT_EQ(event.value.point[1], 4);

    document->Queue({"2.5"});
    // The chain starts with a short telling the kind of answer, followed by the value as a real
    // and then the text as typed.
    kvt_resbufA* chain = api->InputA("Value", 0);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->restype, 5003);
    EXPECT_EQ(chain->value.shortValue, 2);
    ASSERT_NE(chain->next, nullptr);
    EXPECT_EQ(chain->next->value.real, 2.5);
    ASSERT_NE(chain->next->next, nullptr);
    EXPECT_STREQ(chain->next->next->value.string, "2.5");
    api->RelRbA(chain);
    QueueCancel();
    // Escape still gives a chain, whose short is 1, so it has to be released like any other.
    kvt_resbufW* cancelled = api->InputW(u"Value", 0);
    ASSERT_NE(cancelled, nullptr);
    EXPECT_EQ(cancelled->value.shortValue, 1);
    api->RelRbW(cancelled);
}

} // namespace

// While an automation client's request waits at the command line, an extension's request made for
// another party asks nothing: it fails at once with the ERRNO that says the command line is held,
// and the queued input stays for whoever owns the line. Selecting without asking still works.
TEST_F(UserInputRequestsTest, ARequestThatCannotHaveTheCommandLineFailsWithItsErrno) {
    // Declared outside the inner block so that a filter made here outlives the modal loop; an
    // existing instance is used as it is.
    std::unique_ptr<CFxEventFilter> ownFilter;
    if (!CFxEventFilter::GetInstance())
        ownFilter = std::make_unique<CFxEventFilter>();
    QString party = QStringLiteral("client A");
    // The query reads the local variable by reference, so assigning to party changes who is asking
    // from then on.
    FxCommandLineOwner::SetPartyQuery([&party] { return party; });
    {
        const CFxModalEventLoop waiting; // client A's request, waiting
        party = QStringLiteral("client B");
        document->Queue({"1"});
        double number = 0;
        int integer = 0;
        double point[3] = {};
        char16_t wide[8] = {};
        char ansi[8] = {};
        kvt_resbufW result{};
        int type = 0;
        int64_t name[2] = {0, 0};
        // Every call is brought to an int status. Free input returns a chain, so null is mapped to
        // -5001.
        const struct {
            const char* name;
            std::function<int()> request;
        } requests[] = {
            {"point", [&] { return api->GetPointW(nullptr, u"P", point); }},
            {"real", [&] { return api->GetRealW(u"R", &number); }},
            {"integer", [&] { return api->GetIntW(u"I", &integer); }},
            {"distance", [&] { return api->GetDistW(nullptr, u"D", &number); }},
            {"keyword", [&] { return api->GetKwordW(u"K", wide, 8); }},
            {"string", [&] { return api->GetStringA(0, "S", ansi, 8); }},
            {"keywords for the next request", [&] { return api->InitGetW(0, u"Yes No"); }},
            {"raw input", [&] { return api->GrReadW(0, &type, &result, 0); }},
            {"free input", [&] { return api->InputW(u"P", 0) ? 5100 : -5001; }},
            {"selection", [&] { return api->SsGetW(u"", nullptr, nullptr, nullptr, name); }},
            {"entity", [&] { return api->EntSelW(u"E", name, point); }},
        };
        for (const auto& r : requests) {
            EXPECT_EQ(r.request(), -5001) << r.name;
            EXPECT_EQ(db->getERRNO(), KVT_ERRNO_INPUT_ELSEWHERE) << r.name;
        }
        // ERRNO still holds the value from the loop above, so the check passes only if this call
        // sets it anew. The selection's own status does not matter here.
        api->SsGetW(u"X", nullptr, nullptr, nullptr, name);
        EXPECT_NE(db->getERRNO(), KVT_ERRNO_INPUT_ELSEWHERE) << "selecting all asks nobody";
        party = QStringLiteral("client A");
        EXPECT_EQ(api->GetRealW(u"R", &number), 5100) << "the owner's own request still asks";
        EXPECT_EQ(number, 1);
    }
    // The query refers to the local party, so it must be removed before the test returns.
    FxCommandLineOwner::SetPartyQuery(nullptr);
}
