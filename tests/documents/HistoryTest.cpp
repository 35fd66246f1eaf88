/*
 * Checks what a document remembers of past input: the answers given to its requests, the lines
 * typed at the command line and the commands that ran. Each fixture test gets its own document
 * attached to a new drawing, plays the prompt by calling Begin and End pairs, then reads a record
 * or walks through it with the recall calls. The tests of nested command records work on a store
 * reached through free functions rather than through the document, so they clear it before and
 * after use.
 */
#include "DocumentFixture.h"

#include "CFxHistoryCommandStore.h"
#include "CFxKeywordsResolver.h"
#include "CFxUnitsFormatter.h"

namespace {
const int kRTNORM = 5100;
const int kRTCAN = -5002;

// Counting references does nothing here because the commands are namespace objects that live as
// long as the program; a smart pointer letting go must not delete them.
class Command : public OdEdCommand {
public:
    Command(const char* name, OdInt32 flags = 0, const char* group = "FX_BUILTIN")
        : m_name(name), m_flags(flags), m_group(group) {}
    void addRef() override {}
    void release() override {}
    const OdString groupName() const override { return m_group; }
    const OdString globalName() const override { return m_name; }
    // The plus sign keeps the local name apart from the global one, so a test can tell which of
    // the two was used: LINE against +LINE.
    const OdString localName() const override { return OdString("+") + m_name; }
    OdInt32 flags() const override { return m_flags; }
    void execute(OdEdCommandContext*) override {}

private:
    OdString m_name;
    OdInt32 m_flags;
    OdString m_group;
};

Command g_line("LINE");
Command g_zoom("ZOOM");
Command g_silent("SILENT", OdEdCommand::kNoHistory);

class Keywords : public CFxKeywordsResolver {
public:
    bool GetLocalKeyword(const OdString& text, OdString& local) const override {
        // Both spellings give the same local word. For other text the output argument is left as
        // it was.
        if (text.iCompare(OdString("yes")) == 0 || text.iCompare(OdString("_Yes")) == 0) {
            local = OdString("Yes");
            return true;
        }
        return false;
    }
};

std::string text(const OdResBufPtr& rb) {
    return rb ? rb->getString().toUtf8() : std::string("<null>");
}
} // namespace

class HistoryTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        d = NewDocument();
        db = NewDrawing();
        d->AttachDatabase(db.get());
    }
    CFxDocumentImpl* d = nullptr;
    CFxDatabaseImplPtr db;
};

TEST_F(HistoryTest, EqualAnswersInARowAreKeptOnce) {
    d->BeginGetReal(nullptr);
    d->EndGetReal(kRTNORM, nullptr, 2.5);
    d->BeginGetReal(nullptr);
    d->EndGetReal(kRTNORM, nullptr, 2.5);
    d->BeginGetReal(nullptr);
    d->EndGetReal(kRTCAN, nullptr, 7.0);
    // Three requests leave one entry: the second 2.5 equals the newest answer, and the cancelled
    // 7.0 is no answer at all.
    ASSERT_EQ(d->GetRecord(CViRuvavudaHistoryImpl::kReals).size(), 1u);
    EXPECT_EQ(d->GetCurrentRecord(), -1);
}

TEST_F(HistoryTest, UpStopsAtTheOldestAndDownPastTheNewestGivesNothing) {
    for (double value : {1.0, 2.0, 3.0}) {
        d->BeginGetReal(nullptr);
        d->EndGetReal(kRTNORM, nullptr, value);
    }
    d->BeginGetReal(nullptr);
    std::vector<double> up;
    // Four steps up over three answers: 3, 2, 1, then 1 again because the walk stays at the
    // oldest.
    for (int i = 0; i < 4; ++i)
        up.push_back(d->RecallPreviousInput(false)->getDouble());
    EXPECT_EQ(up, (std::vector<double>{3.0, 2.0, 1.0, 1.0}));
    EXPECT_EQ(d->RecallNextInput(false)->getDouble(), 2.0);
    EXPECT_EQ(d->RecallNextInput(false)->getDouble(), 3.0);
    EXPECT_TRUE(d->RecallNextInput(false).isNull());

    // Integers have a record of their own, so the reals stored above are not offered here.
    d->BeginGetInteger(nullptr);
    EXPECT_TRUE(d->RecallPreviousInput(false).isNull()) << "an empty record recalls nothing";
}

TEST_F(HistoryTest, RecalledPointShowsTheMarker) {
    d->BeginGetPoint(nullptr);
    d->EndGetPoint(kRTNORM, nullptr, OdGePoint3d(1, 2, 3));
    d->BeginGetPoint(nullptr);
    ASSERT_FALSE(d->RecallPreviousInput(true).isNull());
    EXPECT_TRUE(d->GetLastPointTracker()->IsVisible());
    // A cancel is enough to hide the marker; no point needs to be given.
    d->EndGetPoint(kRTCAN, nullptr, OdGePoint3d());
    EXPECT_FALSE(d->GetLastPointTracker()->IsVisible());
}

TEST_F(HistoryTest, KeywordRecallSkipsAnswersThePromptDoesNotOffer) {
    Keywords keywords;
    UserIO(d).resolver = &keywords;
    for (const char* answer : {"yes", "Other", "Nope"}) {
        d->BeginGetKeyword(nullptr);
        d->EndGetKeyword(kRTNORM, nullptr, CFxString(answer));
    }
    // Going up passes "Nope" and "Other", which the resolver refuses, and ends at "yes", returned
    // in the resolver's spelling.
    d->BeginGetKeyword(nullptr);
    EXPECT_EQ(text(d->RecallPreviousInput(false)), "Yes");
}

TEST_F(HistoryTest, CommandLinesAndRecentCommands) {
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // LINE at the idle prompt, ZOOM transparently inside it, then a LISP expression, a silent
    // command and an unknown word.
    d->AddCommandLine(CFxCommandToken("_LINE\n", &g_line));
    // Marks LINE as running, which makes the ZOOM typed below a transparent command.
    d->PushCommandToken(CFxCommandToken("_LINE", &g_line));
    d->BeginGetPoint(nullptr);
    d->AddCommandLine(CFxCommandToken("'ZOOM", &g_zoom));
    EXPECT_EQ(d->GetRecord(CViRuvavudaHistoryImpl::kPoints).size(), 1u) << "waiting request's record";
    d->EndGetPoint(kRTCAN, nullptr, OdGePoint3d());
    d->PopCommandToken();
    d->AddCommandLine(CFxCommandToken("(setq a 1)  ", nullptr, CFxCommandToken::kLISP));
    d->AddCommandLine(CFxCommandToken("SILENT", &g_silent));
    d->AddCommandLine(CFxCommandToken("FOO", nullptr, CFxCommandToken::kUnresolved));

    EXPECT_EQ(d->GetRecentCommands().size(), 1u) << "transparent, LISP and silent are not recent";
    std::vector<std::string> lines;
    for (const OdResBufPtr& rb : d->GetRecord(CViRuvavudaHistoryImpl::kCommandLines))
        lines.push_back(text(rb));
    // The leading underscore and apostrophe, the line end and the trailing blanks are gone. SILENT
    // is missing because of its flag, while the unresolved FOO is kept.
    EXPECT_EQ(lines, (std::vector<std::string>{"LINE", "ZOOM", "(setq a 1)", "FOO"}));
    EXPECT_EQ(d->GetLastCommandLine().toUtf8(), "LINE") << "empty Enter after LISP repeats LINE";
}

TEST_F(HistoryTest, DisabledHistoryRecordsNothing) {
    UserIO(d).historyDisabled = true;
    d->AddCommandLine(CFxCommandToken("_LINE", &g_line));
    EXPECT_TRUE(d->GetRecentCommands().empty());
    EXPECT_TRUE(d->GetRecord(CViRuvavudaHistoryImpl::kCommandLines).empty());
}

TEST(HistoryCommandStore, RecordsNestAsTheyRunAndClearAll) {
    ClearHistoryCommands();
    PushHistoryCommand(&g_line);
    PushHistoryCommandText(CFxString("(getpoint)"));
    // An empty text closes the open text record, as a null command closes the open command.
    PushHistoryCommandText(CFxString());
    PushHistoryCommand(nullptr);
    PushHistoryCommand(nullptr); // nothing runs: ignored
    PushHistoryCommand(&g_zoom);
    PushHistoryCommand(nullptr);

    CFxHistoryCommandStore* store = GetHistoryCommandStore();
    // ZOOM becomes a second root because LINE was closed before it began; "(getpoint)" went under
    // LINE, which was still open.
    ASSERT_EQ(store->GetRoots().size(), 2u);
    CFxHistoryCommand* line = store->GetRoots()[0];
    EXPECT_EQ(line->GetGlobalName().toUtf8(), "LINE");
    ASSERT_EQ(line->GetChildCount(), 1u);
    // A text record has no command to take flags from and reports -1.
    EXPECT_EQ(line->GetChild(0)->GetFlags(), -1);
    EXPECT_EQ(line->GetChild(0)->GetInputs().at(0).GetValue()->getString(), OdString("(getpoint)"));
    EXPECT_EQ(GetCurrentHistoryCommand(), nullptr);
    ClearHistoryCommands();
    EXPECT_TRUE(store->GetRoots().empty());
}

TEST_F(HistoryTest, RecordsWriteThemselvesInTheDrawingsUnits) {
    ClearHistoryCommands();
    PushHistoryCommand(&g_line);
    GetCurrentHistoryCommand()->AddInput(OdResBuf::newRb(5009, OdGePoint3d(1, 2, 0)));
    PushHistoryCommandText(CFxString("(getdist)"));
    GetCurrentHistoryCommand()->AddInput(OdResBuf::newRb(5001, 2.5));
    PushHistoryCommandText(CFxString());
    PushHistoryCommand(nullptr);

    CFxString text;
    GetHistoryCommandStore()->GetRoots().at(0)->AppendText(text, *db->GetUnitsFormatter());
    // The local name comes first, then the record's own input, then the child with its input. The
    // four decimals come from the drawing's formatter.
    EXPECT_EQ(text.toUtf8(), "+LINE 1.0000,2.0000,0.0000 (getdist) 2.5000");
    ClearHistoryCommands();
}
