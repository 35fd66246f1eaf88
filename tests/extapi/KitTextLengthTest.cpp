// The kit's operations that take a text keep the limits the rest of the program keeps. An item of
// kvt_command or kvt_cmd is an entry of the command line, which holds at most kMaxEntryLength
// characters: one of that length reaches the command whole (kvt_command cut every text to 255
// characters), a longer one is refused (ERRNO 3) before anything runs (kvt_cmd ran it as typed,
// kvt_command a piece of it). A chain that kvt_textbox measures describes
// a text, which holds at most kOdDbMaxTextLength characters: a longer one is refused as
// kvt_entmake refuses it. And kvt_hookentmod outside a hook fails rather than answering 0.
#include "FxApiTestFixture.h"
#include "FxRunCommand.h"
#include "OdDbText.h"
#include "OdEdCommandStack.h"
#include "OdRxInit.h"
#include "kvt.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace fxapitest;

namespace {

// A command of a test group that takes one text from its input and keeps its length.
class TakeTextCommand : public OdEdCommand {
public:
    explicit TakeTextCommand(std::function<void()> body) : m_body(std::move(body)) {}
    const OdString groupName() const override { return OdString("KVT_TEXT_LENGTH_TEST"); }
    const OdString globalName() const override { return OdString("TAKETEXT"); }
    OdInt32 flags() const override { return 0x40000000; }
    void execute(OdEdCommandContext*) override { m_body(); }

private:
    std::function<void()> m_body;
};

class KitTextLengthTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        api->AttachDocument(document.get());
        odedRegCmds()->addCommand(OdRxObjectImpl<TakeTextCommand>::createObject([this] {
            ++runs;
            OdResBufPtr token;
            if (document->GetFxInputPointManager()->GetParameterParser()->GetToken(token))
                taken = size_t(token->getString().getLength());
        }));
    }
    void TearDown() override {
        odedRegCmds()->removeGroup(OdString("KVT_TEXT_LENGTH_TEST"));
        ApiDocumentTest::TearDown();
    }
    int runs = 0;
    size_t taken = 0;
};

TEST_F(KitTextLengthTest, ACommandItemLongerThanAnEntryIsRefusedBeforeAnythingRuns) {
    ASSERT_EQ(FXAPI(), api.get());
    const std::string longest(size_t(kMaxEntryLength), 'x');
    EXPECT_EQ(kvt_command(KVT_RT_STRING, "TAKETEXT", KVT_RT_STRING, longest.c_str(), 0), KVT_NORM);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(taken, longest.size());

    const std::string longer(size_t(kMaxEntryLength) + 1, 'x');
    const std::u16string wideLonger(longer.size(), u'x');
    const std::string printed = services.printed;
    kvt_resbufA* chain = kvt_buildlist(KVT_RT_STRING, "TAKETEXT", KVT_RT_STRING, longer.c_str(), 0);
    struct Case {
        const char* name;
        std::function<int()> call;
    };
    const Case cases[] = {
        {"kvt_command",
         [&] { return kvt_command(KVT_RT_STRING, "TAKETEXT", KVT_RT_STRING, longer.c_str(), 0); }},
        {"kvt_commandw",
         [&] { return kvt_commandw(KVT_RT_STRING, u"TAKETEXT", KVT_RT_STRING, wideLonger.c_str(), 0); }},
        {"kvt_command, the command itself", [&] { return kvt_command(KVT_RT_STRING, longer.c_str(), 0); }},
        {"kvt_cmd", [&] { return kvt_cmd(chain); }},
    };
    for (const Case& c : cases) {
        db->setERRNO(0);
        EXPECT_EQ(c.call(), KVT_ERROR) << c.name;
        EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE) << c.name;
    }
    kvt_relrb(chain);
    EXPECT_EQ(runs, 1) << "a refused list ran";
    EXPECT_EQ(services.printed, printed) << "a refused list was typed";
}

TEST_F(KitTextLengthTest, TextboxMeasuresOnlyATextOfALengthATextMayHave) {
    ASSERT_EQ(FXAPI(), api.get());
    double low[3], high[3];
    for (const size_t length : {size_t(kOdDbMaxTextLength), size_t(kOdDbMaxTextLength) + 1}) {
        const std::string text(length, 'x');
        kvt_resbufA* chain = kvt_buildlist(1, text.c_str(), 40, 1.0, 0);
        db->setERRNO(0);
        const int status = kvt_textbox(chain, low, high);
        // This drawing has no font to measure with: the text of the longest length is not
        // refused for its length, whatever its measure.
        if (length <= size_t(kOdDbMaxTextLength)) {
            EXPECT_NE(db->getERRNO(), KVT_ERRNO_BAD_VALUE) << length;
        } else {
            EXPECT_EQ(status, KVT_ERROR);
            EXPECT_EQ(db->getERRNO(), KVT_ERRNO_BAD_VALUE) << length;
        }
        kvt_relrb(chain);
    }
}

TEST_F(KitTextLengthTest, HookEntmodOutsideADatabaseHookFails) {
    ASSERT_EQ(FXAPI(), api.get());
    kvt_resbufA* chain = kvt_buildlist(1, "x", 0);
    db->setERRNO(0);
    EXPECT_EQ(kvt_hookentmod(chain), KVT_ERROR);
    EXPECT_NE(db->getERRNO(), 0);
    kvt_relrb(chain);
}

} // namespace
