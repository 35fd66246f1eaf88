// What the kit's command calls answer for the commands they run: kvt_command, kvt_cmd and their
// wide twins answer KVT_CANCEL when a command the input started was cancelled and KVT_ERROR when
// one failed, whatever input follows it in the list (the last item's result answered, so a
// cancelled command followed by more input answered KVT_NORM); input the program refuses (an
// unknown command answered KVT_NORM) fails with an ERRNO by the refusal's kind, and the command
// line says why. Every kind of the program's table of refusals has its number here, so a kind
// added later fails until it has one.
#include "../../platform/kernel/FxInputRefusalRows.h"
#include "FxApiTestFixture.h"
#include "FxInputRefusal.h"
#include "OdEdCancel.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdRxInit.h"
#include "kvt.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace fxapitest;

namespace {

const char kGroup[] = "KVT_COMMAND_ANSWERS_TEST";

// A command of the test group that runs a body of the test's.
class BodyCommand : public OdEdCommand {
public:
    BodyCommand(const char* name, std::function<void()> body) : m_name(name), m_body(std::move(body)) {}
    const OdString groupName() const override { return OdString(kGroup); }
    const OdString globalName() const override { return OdString(m_name); }
    OdInt32 flags() const override { return 0x40000000; }
    void execute(OdEdCommandContext*) override { m_body(); }

private:
    const char* m_name;
    std::function<void()> m_body;
};

// The error number an extension reads for each kind of refused input.
const std::map<std::string, int> kRefusalErrno = {
    {"EntryTooLong", KVT_ERRNO_BAD_VALUE},
    {"TypedEntryTooLong", KVT_ERRNO_BAD_VALUE},
    {"ScriptRefused", KVT_ERRNO_FAILED},
    {"UnknownCommand", KVT_ERRNO_BAD_VALUE},
    {"OpenFailed", KVT_ERRNO_FAILED},
    {"NeedsDrawing", KVT_ERRNO_FAILED},
    {"DrawingClosed", KVT_ERRNO_FAILED},
    {"NotTransparent", KVT_ERRNO_FAILED},
    {"TooDeep", KVT_ERRNO_FAILED},
    {"DuringReferenceEdit", KVT_ERRNO_FAILED},
    {"MacroExpression", KVT_ERRNO_BAD_VALUE},
    {"CommandLineOwned", KVT_ERRNO_INPUT_ELSEWHERE},
    {"BoxUnanswered", KVT_ERRNO_FAILED},
};

class KitCommandAnswersTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        api->AttachDocument(document.get());
        Add("NOOP", [] {});
        Add("FAILS", [] { throw OdError(eInvalidInput); });
        // Asks a point as a command does, and is cancelled by a cancelled request.
        Add("ASKPOINT", [this] {
            OdGePoint3d point;
            if (GetPoint(point) == KVT_CANCEL)
                throw OdEdCancel();
        });
        Add("REFUSE", [this] { FxNoteInputRefusal(refusal, QStringLiteral("Refused for the test.")); });
    }
    void TearDown() override {
        odedRegCmds()->removeGroup(OdString(kGroup));
        ApiDocumentTest::TearDown();
    }
    void Add(const char* name, std::function<void()> body) {
        odedRegCmds()->addCommand(OdRxObjectImpl<BodyCommand>::createObject(name, std::move(body)));
    }

    // The four calls, each running the same list of command-line entries. The error number is
    // read right after the call, before the list is released.
    struct Call {
        const char* name;
        std::function<int(const std::vector<std::string>&)> run;
    };
    struct Answer {
        int status;
        int errorNumber;
    };
    Answer Run(const Call& call, const std::vector<std::string>& items) {
        errorAfterCall = -1;
        const int status = call.run(items);
        return {status, errorAfterCall >= 0 ? errorAfterCall : db->getERRNO()};
    }
    static int ErrnoNow() {
        kvt_resbufA value{};
        return kvt_getvar("ERRNO", &value) == KVT_NORM ? value.value.shortValue : -1;
    }
    static std::vector<Call> Calls() {
        return {
            {"kvt_command",
             [](const std::vector<std::string>& items) {
                 switch (items.size()) {
                 case 1:
                     return kvt_command(KVT_RT_STRING, items[0].c_str(), 0);
                 case 2:
                     return kvt_command(KVT_RT_STRING, items[0].c_str(), KVT_RT_STRING, items[1].c_str(), 0);
                 default:
                     return kvt_command(KVT_RT_STRING, items[0].c_str(), KVT_RT_STRING, items[1].c_str(),
                                        KVT_RT_STRING, items[2].c_str(), 0);
                 }
             }},
            {"kvt_commandw",
             [](const std::vector<std::string>& items) {
                 std::vector<std::u16string> wide;
                 for (const std::string& item : items)
                     wide.emplace_back(item.begin(), item.end());
                 switch (wide.size()) {
                 case 1:
                     return kvt_commandw(KVT_RT_STRING, wide[0].c_str(), 0);
                 case 2:
                     return kvt_commandw(KVT_RT_STRING, wide[0].c_str(), KVT_RT_STRING, wide[1].c_str(), 0);
                 default:
                     return kvt_commandw(KVT_RT_STRING, wide[0].c_str(), KVT_RT_STRING, wide[1].c_str(),
                                         KVT_RT_STRING, wide[2].c_str(), 0);
                 }
             }},
            {"kvt_cmd",
             [](const std::vector<std::string>& items) {
                 kvt_resbufA* chain = nullptr;
                 for (auto it = items.rbegin(); it != items.rend(); ++it) {
                     kvt_resbufA* item = kvt_buildlist(KVT_RT_STRING, it->c_str(), 0);
                     item->next = chain;
                     chain = item;
                 }
                 const int status = kvt_cmd(chain);
                 errorAfterCall = ErrnoNow();
                 kvt_relrb(chain);
                 return status;
             }},
            {"kvt_cmdw",
             [](const std::vector<std::string>& items) {
                 kvt_resbufW* chain = nullptr;
                 for (auto it = items.rbegin(); it != items.rend(); ++it) {
                     const std::u16string text(it->begin(), it->end());
                     kvt_resbufW* item = kvt_buildlistw(KVT_RT_STRING, text.c_str(), 0);
                     item->next = chain;
                     chain = item;
                 }
                 const int status = kvt_cmdw(chain);
                 errorAfterCall = ErrnoNow();
                 kvt_relrbw(chain);
                 return status;
             }},
        };
    }

    FxRefusal refusal = FxRefusal::UnknownCommand;
    static int errorAfterCall;
};

int KitCommandAnswersTest::errorAfterCall = -1;

TEST_F(KitCommandAnswersTest, ACancelledOrFailedCommandIsTheAnswerWhateverInputFollows) {
    ASSERT_EQ(FXAPI(), api.get());
    struct Row {
        std::vector<std::string> items;
        int status;
        int errorNumber;
    };
    const Row rows[] = {
        {{"NOOP"}, KVT_NORM, 0},
        {{"ASKPOINT", "1,2"}, KVT_NORM, 0},
        {{"ASKPOINT", "^C"}, KVT_CANCEL, 0},
        // A command after the cancelled one, as the rest of an Escape's input runs after it.
        {{"ASKPOINT", "^C", "NOOP"}, KVT_CANCEL, 0},
        {{"FAILS"}, KVT_ERROR, KVT_ERRNO_FAILED},
        {{"FAILS", "NOOP"}, KVT_ERROR, KVT_ERRNO_FAILED},
    };
    for (const Call& call : Calls()) {
        for (const Row& row : rows) {
            std::string items;
            for (const std::string& item : row.items)
                items += " " + item;
            SCOPED_TRACE(call.name + items);
            db->setERRNO(77);
            const Answer answer = Run(call, row.items);
            EXPECT_EQ(answer.status, row.status);
            EXPECT_EQ(answer.errorNumber, row.errorNumber);
        }
    }
}

TEST_F(KitCommandAnswersTest, AnUnknownCommandFailsWithErrno3AndTheCommandLineSaysWhy) {
    ASSERT_EQ(FXAPI(), api.get());
    for (const int echo : {1, 0}) {
        db->setCMDECHO(static_cast<short>(echo));
        for (const Call& call : Calls()) {
            SCOPED_TRACE(std::string(call.name) + " CMDECHO " + std::to_string(echo));
            services.printed.clear();
            FxTakeInputRefusal();
            const Answer answer = Run(call, {"FROBNICATE"});
            EXPECT_EQ(answer.status, KVT_ERROR);
            EXPECT_EQ(answer.errorNumber, KVT_ERRNO_BAD_VALUE);
            EXPECT_NE(services.printed.find("Unrecognized command FROBNICATE."), std::string::npos)
                << services.printed;
            // The refusal stays noted for whoever gave the input around the extension's call.
            EXPECT_EQ(FxTakeInputRefusal(), QStringLiteral("Unrecognized command FROBNICATE."));
        }
    }
    // A refusal noted before the call is none of its own.
    FxNoteInputRefusal(FxRefusal::UnknownCommand, QStringLiteral("Unrecognized command EARLIER."));
    EXPECT_EQ(kvt_command(KVT_RT_STRING, "NOOP", 0), KVT_NORM);
    EXPECT_EQ(db->getERRNO(), 0);
    FxTakeInputRefusal();
}

TEST_F(KitCommandAnswersTest, EveryKindOfRefusalFailsTheCallWithItsErrno) {
    ASSERT_EQ(FXAPI(), api.get());
#define FX_REFUSAL_ROW(ID) {#ID, FxRefusal::ID},
    const std::vector<std::pair<std::string, FxRefusal>> kinds = {FX_INPUT_REFUSALS(FX_REFUSAL_ROW)};
#undef FX_REFUSAL_ROW
    for (const auto& [name, kind] : kinds) {
        SCOPED_TRACE(name);
        const auto expected = kRefusalErrno.find(name);
        ASSERT_NE(expected, kRefusalErrno.end()) << name << " has no error number for extensions";
        refusal = kind;
        for (const Call& call : Calls()) {
            SCOPED_TRACE(call.name);
            const Answer answer = Run(call, {"REFUSE"});
            EXPECT_EQ(answer.status, KVT_ERROR);
            EXPECT_EQ(answer.errorNumber, expected->second);
        }
    }
    EXPECT_EQ(kRefusalErrno.size(), kinds.size()) << "a kind named here is not in the program's table";
    FxTakeInputRefusal();
}

} // namespace
