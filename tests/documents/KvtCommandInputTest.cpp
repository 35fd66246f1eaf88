// Command input that extension programs and the LISP engine hand over as wide result-buffer
// chains: it runs on the document through the run-command entry, numbers and points as the text
// a user would type, and the status tells done, nothing, cancelled or failed. Also the start-up
// LISP files of a document whose program has no LISP engine.

#include "CFxAppInfoImpl.h"
#include "CKVTWrapper.h"
#include "CommandParserFixture.h"
#include "OdError.h"
#include "kvt_resbufW.h"

namespace {

class KvtCommandInputTest : public CommandParserTest {
protected:
    void SetUp() override {
        CommandParserTest::SetUp();
        GetFxDocumentPartFactories().api = [](CFxDocument* d) { return std::make_unique<CKVTWrapper>(d); };
        AddCommand("ASK", 0, [this](OdEdCommandContext* context) {
            answers.push_back(
                CFxString(context->userIO()->getString(OdString("Value"), 0, OdString())).toUtf8());
        });
        AddCommand("FAIL", 0, [](OdEdCommandContext*) { throw OdError(eInvalidInput); });
    }

    // Links the records into one chain.
    static kvt_resbufW* Link(std::vector<kvt_resbufW>& records) {
        for (size_t i = 0; i + 1 < records.size(); ++i)
            records[i].next = &records[i + 1];
        return records.data();
    }
    static kvt_resbufW Text(const char16_t* text) {
        kvt_resbufW rb{};
        rb.restype = 5005;
        rb.value.string = const_cast<char16_t*>(text);
        return rb;
    }
    static kvt_resbufW Of(short type) {
        kvt_resbufW rb{};
        rb.restype = type;
        return rb;
    }

    std::vector<std::string> answers;
};

TEST_F(KvtCommandInputTest, ValuesBecomeTheTextAUserWouldType) {
    CFxDocumentImpl* d = ReadyDocument();
    CFxAPI* api = d->GetFxAPI();
    EXPECT_EQ(api->CmdW(nullptr), 5000);

    kvt_resbufW shortValue = Of(5003), longValue = Of(5010), real = Of(5001), angle = Of(5004),
                point = Of(5009), flat = Of(5002);
    shortValue.value.shortValue = -7;
    longValue.value.longValue = 70000;
    real.value.real = 2.5;
    angle.value.real = 0.5;
    point.value.point[0] = 1, point.value.point[1] = 2.25, point.value.point[2] = -3;
    flat.value.point[0] = 4, flat.value.point[1] = 5;
    for (const kvt_resbufW& value : {shortValue, longValue, real, angle, point, flat, Text(u"word")}) {
        std::vector<kvt_resbufW> chain = {Text(u"ASK"), value};
        EXPECT_EQ(api->CmdW(Link(chain)), 5100);
    }
    EXPECT_EQ(answers, (std::vector<std::string>{"-7", "70000", "2.5", "0.5r", "1,2.25,-3", "4,5", "word"}));
    EXPECT_TRUE(d->IsIdle());
}

TEST_F(KvtCommandInputTest, CancelFailureAndBadChainsHaveTheirOwnStatus) {
    CFxDocumentImpl* d = ReadyDocument();
    CFxAPI* api = d->GetFxAPI();
    std::vector<kvt_resbufW> cancelled = {Text(u"ASK"), Of(-5002)};
    EXPECT_EQ(api->CmdW(Link(cancelled)), -5002);
    std::vector<kvt_resbufW> failed = {Text(u"FAIL")};
    EXPECT_EQ(api->CmdW(Link(failed)), -5001);
    std::vector<kvt_resbufW> entityName = {Text(u"ASK"), Of(5006)};
    EXPECT_EQ(api->CmdW(Link(entityName)), -5001);
    kvt_resbufW loop = Text(u"ASK");
    loop.next = &loop;
    EXPECT_EQ(api->CmdW(&loop), -5001) << "a chain that never ends is refused";
    EXPECT_TRUE(answers.empty()) << "a refused chain runs nothing";
}

TEST_F(KvtCommandInputTest, WithoutAnEngineAStartupLispFileFailsAndTheDrawingStaysUsable) {
    CFxDocumentImpl* d = ReadyDocument();
    EXPECT_EQ(d->GetLISPEngine(), nullptr);
    CFxAppInfoImpl record(CFxString("/tools/startup.lsp"));
    record.SetType(CFxAppInfo::kLisp);
    record.SetReasons(CFxAppInfo::kStartup);
    EXPECT_FALSE(record.Load(d));
    EXPECT_EQ(record.GetState(), 4);
    std::vector<kvt_resbufW> chain = {Text(u"ASK"), Text(u"still")};
    EXPECT_EQ(d->GetFxAPI()->CmdW(Link(chain)), 5100);
    EXPECT_EQ(answers, std::vector<std::string>{"still"});
}

// Changes extensions make during one LISP evaluation share one undo record; under a running
// command that is no LISP command they open none of their own.
TEST_F(KvtCommandInputTest, ChangesOfOneLispEvaluationShareOneUndoRecord) {
    CFxDocumentImpl* d = ReadyDocument();
    CKVTWrapper* wrapper = d->GetKVTWrapper();
    CFxDatabase* db = d->GetFxDatabase();
    ASSERT_NE(wrapper, nullptr);
    d->GetKVTLink()->ResetUndoGroup();
    wrapper->StartUndoGroup();
    const OdDbObjectId first = AddLine(db);
    wrapper->StartUndoGroup();
    const OdDbObjectId second = AddLine(db);
    EXPECT_TRUE(wrapper->IsUndoGroupStarted());
    d->GetKVTLink()->ResetUndoGroupAgain();
    EXPECT_FALSE(wrapper->IsUndoGroupStarted());
    db->startUndoRecord();
    db->undo();
    EXPECT_TRUE(first.isErased());
    EXPECT_TRUE(second.isErased()) << "one undo takes back both changes";

    bool startedInCommand = true;
    AddCommand("CHANGE", 0, [&](OdEdCommandContext*) {
        wrapper->StartUndoGroup();
        startedInCommand = wrapper->IsUndoGroupStarted();
    });
    std::vector<kvt_resbufW> chain = {Text(u"CHANGE")};
    EXPECT_EQ(d->GetFxAPI()->CmdW(Link(chain)), 5100);
    EXPECT_FALSE(startedInCommand);
}

} // namespace
