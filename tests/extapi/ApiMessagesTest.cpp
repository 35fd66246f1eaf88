// Messages, prompts, the text screen, the progress bar and the character operations of the
// extension API, on a document whose command window output is recorded.

#include "CFxMainFrame.h"
#include "CFxStatusBar.h"
#include "FxApiTestFixture.h"

#include <gtest/gtest.h>

using namespace fxapitest;

namespace {

class RecordingStatusBar : public CFxStatusBar {
public:
    void StartProgress(const CFxString& text) override { started = text.toUtf8(); }
    void StopProgress() override { stopped = true; }
    void SetProgress(double percent) override { progress = percent; }
    CFxString GetText(bool) override { return CFxString(); }
    void SetText(const CFxString&, bool) override {}
    std::string started;
    bool stopped = false;
    // Outside the range of a percentage, so a call that never arrived cannot look like progress 0.
    double progress = -1;
};

// Reports the focus the test has set and logs each ShowTextWindow argument in order, so that a
// superfluous call shows as well as a missing one.
class TextScreenFrame : public CFxMainFrame {
public:
    CFxStatusBar* GetFxStatusBar() override { return bar; }
    QMainWindow* GetMainWindow() override { return nullptr; }
    bool IsCommandWindowFocused() override { return focused; }
    void ClearCommandWindow() override { cleared = true; }
    void ShowTextWindow(bool show) override { shown.push_back(show); }
    CFxStatusBar* bar = nullptr;
    bool focused = false;
    bool cleared = false;
    std::vector<bool> shown;
};

class ApiMessagesTest : public ApiDocumentTest {
protected:
    void TearDown() override {
        // The frame is a member of this fixture and goes away with it, so the services must let go
        // of it before the base class tears down.
        services.frame = nullptr;
        ApiDocumentTest::TearDown();
    }
    void WithFrame() {
        frame.bar = &bar;
        services.frame = &frame;
    }
    RecordingStatusBar bar;
    TextScreenFrame frame;
};

TEST_F(ApiMessagesTest, FailPrintsTheErrorLineEscaped) {
    api->FailW(u"a<b");
    EXPECT_EQ(services.printed, "***** ERROR: a&lt;b *****\n");
    services.printed.clear();
    // Without a text the colon goes too, instead of leaving an empty message after it.
    api->FailA(nullptr);
    EXPECT_EQ(services.printed, "***** ERROR *****\n");
}

// The command window shows rich text; what an extension prints shows as given, markup included.
TEST_F(ApiMessagesTest, PrintfAndPromptShowMarkupAsText) {
    // The '<' stands in the format here and in the argument of the next call; both come out
    // escaped, so the escaping works on the finished text.
    EXPECT_EQ(api->PrintfW(u"%ls<%d", u"x", 5), 5100);
    EXPECT_EQ(services.printed, "x&lt;5");
    services.printed.clear();
    EXPECT_EQ(api->PrintfA("Starting %s ...!", "<cmd>"), 5100);
    EXPECT_EQ(services.printed, "Starting &lt;cmd&gt; ...!");
    services.printed.clear();
    // Each '&' must be escaped before the brackets are, or "&lt;" would turn into "&amp;lt;".
    EXPECT_EQ(api->PromptW(u"<b>a & b</b>"), 5100);
    EXPECT_EQ(services.printed, "&lt;b&gt;a &amp; b&lt;/b&gt;");
    services.printed.clear();
    EXPECT_EQ(api->PromptA("x > y"), 5100);
    EXPECT_EQ(services.printed, "x &gt; y");
}

TEST_F(ApiMessagesTest, AlertShowsATaskModalWarningBox) {
    EXPECT_EQ(api->AlertA("Careful"), 5100);
    EXPECT_EQ(services.boxText, "Careful");
    EXPECT_EQ(services.boxFlags, 0x2010);
}

TEST_F(ApiMessagesTest, CharacterOperations) {
    // -1 and 0x10000 lie just outside the 16-bit range and must answer 0; the C library functions
    // leave such arguments undefined.
    EXPECT_EQ(api->IsDigit(-1), 0);
    // Exactly 1 is expected, where the C function promises only a value other than zero.
    EXPECT_EQ(api->IsDigit('7'), 1);
    EXPECT_EQ(api->IsDigit(0x10000), 0);
    EXPECT_EQ(api->IsAlpha('A'), 1);
    EXPECT_EQ(api->IsAlpha('1'), 0);
    EXPECT_EQ(api->IsSpace(' '), 1);
    EXPECT_EQ(api->IsXDigit('f'), 1);
    EXPECT_EQ(api->IsCntrl('\n'), 1);
    EXPECT_EQ(api->ToUpper('a'), 'A');
    EXPECT_EQ(api->ToLower('A'), 'a');
    // A character without another case, and a value out of range, come back unchanged.
    EXPECT_EQ(api->ToUpper(0x1234), 0x1234);
    EXPECT_EQ(api->ToUpper(-1), -1);
}

TEST_F(ApiMessagesTest, WcMatchAnswersByStatus) {
    EXPECT_EQ(api->WcMatchW(u"Door", u"D*"), 5100);
    EXPECT_EQ(api->WcMatchW(u"Door", u"W*"), -5001);
    // A comma separates alternatives: "WALL" fails the first and matches the second.
    EXPECT_EQ(api->WcMatchA("WALL", "DOOR,WALL"), 5100);
    // A NULL text or pattern is no answer but a failure (ERRNO 4 in a drawing).
    EXPECT_EQ(api->WcMatchA(nullptr, "*"), -5001);
    EXPECT_EQ(api->WcMatchW(u"Door", nullptr), -5001);
}

TEST_F(ApiMessagesTest, TextScreenAndProgressWithoutAWindowRefuse) {
    EXPECT_EQ(api->GraphScr(), -5001);
    EXPECT_EQ(api->TextScr(), -5001);
    EXPECT_EQ(api->ClearTextScr(), -5001);
    EXPECT_EQ(api->ActivateProgressBarW(u"x"), -5001);
    EXPECT_EQ(api->SetProgressState(5), -5001);
    EXPECT_EQ(api->HideProgressBar(), -5001);
}

TEST_F(ApiMessagesTest, TextScreenFollowsTheFocus) {
    WithFrame();
    // The focus alone decides. Unfocused, GraphScr shows nothing new and TextScr logs true;
    // focused, TextPage does nothing and GraphScr logs false. Four successful calls thus leave two
    // entries.
    EXPECT_EQ(api->GraphScr(), 5100); // nothing to hide, and it says so as a success
    EXPECT_EQ(api->TextScr(), 5100);
    frame.focused = true;
    EXPECT_EQ(api->TextPage(), 5100); // already in front: unchanged
    EXPECT_EQ(api->GraphScr(), 5100);
    EXPECT_EQ(frame.shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(api->ClearTextScr(), 5100);
    EXPECT_TRUE(frame.cleared);
}

TEST_F(ApiMessagesTest, ProgressBarThroughTheStatusBar) {
    WithFrame();
    EXPECT_EQ(api->ActivateProgressBarA("Loading"), 5100);
    EXPECT_EQ(bar.started, "Loading");
    // The number is passed on as a percentage without scaling.
    EXPECT_EQ(api->SetProgressState(50), 5100);
    EXPECT_DOUBLE_EQ(bar.progress, 50.0);
    EXPECT_EQ(api->HideProgressBar(), 5100);
    EXPECT_TRUE(bar.stopped);
}

} // namespace
