// The DCL bridge: each operation reaches its DCL-library function with the caller's arguments and
// answers its result; the LISP engine hears of dialogs made, started and terminated; the ANSI
// twins convert strings and text buffers.
#include "FxApiTestFixture.h"
#include "FxDclFunctions.h"
#include "FxRecordingEngine.h"

#include <QString>

#include <string>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;
using fxapitest::RecordingEngine;

// Swaps the table returned by DclFunctions() for lambdas that log each call as text and answer a
// preset result, then drives the API methods and compares the log with what the recording engine
// was told. The lambdas capture nothing, so their log, answer and text sit in variables at
// namespace scope, which SetUp resets for each test. A test sets g_result or g_text first, calls
// the API, and then reads Calls() and engine.messages. The table is shared beyond one test, so
// TearDown has to put the saved copy back.
constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;

// What the library stand-in was called with, and what it answers.
std::vector<std::string> g_calls;
int g_result = kRtNorm;
std::u16string g_text;

// A null pointer is logged as "(null)", so the log tells a null string from an empty one.
std::string Str(const char16_t* text) {
    return text ? QString::fromUtf16(text).toStdString() : std::string("(null)");
}

// Writes only on success and into a buffer of at least one character; otherwise the buffer is left
// untouched, so any clearing seen by a test was done by the bridge.
int Fill(char16_t* buffer, int size) {
    if (g_result == kRtNorm && buffer && size > 0) {
        // One place is kept for the terminator: with 16 characters of text and size 10, 9 are
        // copied and the zero goes to index 9. The check for size > 0 must come first, since size
        // - 1 would turn into a huge unsigned count at size 0.
        const std::size_t count = std::min(g_text.size(), static_cast<std::size_t>(size - 1));
        std::copy(g_text.begin(), g_text.begin() + static_cast<std::ptrdiff_t>(count), buffer);
        buffer[count] = 0;
    }
    return g_result;
}

class DclBridgeTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        // Has to be copied before the assignments below, which go through a reference into the
        // live table.
        saved = DclFunctions();
        g_calls.clear();
        g_result = kRtNorm;
        g_text.clear();
        document->lispEngine = &engine;
        FxDclFunctions& dcl = DclFunctions();
        // The handle is written whatever g_result says, so a failing call still changes it. The
        // three creating functions write 77, 78 and 79, which shows in the engine's messages which
        // of them ran.
        dcl.dlg_new_dialogW = [](const char16_t* name, int id, intptr_t action, int* handle) {
            g_calls.push_back("new W " + Str(name) + " " + std::to_string(id) + " " + std::to_string(action));
            *handle = 77;
            return g_result;
        };
        // The ANSI entry also takes char16_t text, so the name must already be converted when it
        // gets here.
        dcl.dlg_new_dialogA = [](const char16_t* name, int, intptr_t, int* handle) {
            g_calls.push_back("new A " + Str(name));
            *handle = 78;
            return g_result;
        };
        dcl.dlg_new_positioned_dialogA = [](const char16_t* name, int, intptr_t, int x, int y, int* handle) {
            g_calls.push_back("positioned A " + Str(name) + " " + std::to_string(x) + "," +
                              std::to_string(y));
            *handle = 79;
            return g_result;
        };
        dcl.dlg_start_dialog = [](int handle, intptr_t status) {
            g_calls.push_back("start " + std::to_string(handle) + " " + std::to_string(status));
            return g_result;
        };
        dcl.dlg_term_dialog = [] {
            g_calls.push_back("term");
            return g_result;
        };
        dcl.dlg_get_tile = [](int handle, const char16_t* key, char16_t* buffer, int size) {
            g_calls.push_back("get " + std::to_string(handle) + " " + Str(key) + " " + std::to_string(size));
            return Fill(buffer, size);
        };
        dcl.dlg_set_tile = [](int handle, const char16_t* key, const char16_t* value) {
            g_calls.push_back("set " + std::to_string(handle) + " " + Str(key) + " [" + Str(value) + "]");
            return g_result;
        };
        dcl.dlg_action_tileA = [](int, const char16_t* key, intptr_t action) {
            g_calls.push_back("action A " + Str(key) + " " + std::to_string(action));
            return g_result;
        };
        dcl.dlg_action_tileW = [](int, const char16_t* key, intptr_t action) {
            g_calls.push_back("action W " + Str(key) + " " + std::to_string(action));
            return g_result;
        };
        dcl.dlg_get_tile_key = [](int tile, char16_t* buffer, int size) {
            g_calls.push_back("key " + std::to_string(tile) + " " + std::to_string(size));
            return Fill(buffer, size);
        };
    }
    // Restores the table for later tests and takes the engine pointer out of the document before
    // the engine, a member of this fixture, is destroyed.
    void TearDown() override {
        DclFunctions() = saved;
        document->lispEngine = nullptr;
        ApiDocumentTest::TearDown();
    }
    std::vector<std::string> Calls() const { return g_calls; }

    FxDclFunctions saved;
    RecordingEngine engine;
};

TEST_F(DclBridgeTest, MadeDialogsAreToldToTheEngineOnlyOnSuccess) {
    int handle = 5;
    g_result = -5001;
    EXPECT_EQ(api->NewDialogW(u"probe", 3, 42, &handle), -5001);
    EXPECT_EQ(handle, 77) << "the handle stays as the library left it";
    EXPECT_TRUE(engine.messages.empty());

    g_result = kRtNorm;
    EXPECT_EQ(api->NewDialogW(u"probe", 3, 42, &handle), kRtNorm);
    EXPECT_EQ(api->NewDialogA("probe", 3, 42, &handle), kRtNorm);
    EXPECT_EQ(api->NewPositionedDialogA("probe", 3, 42, 10, 20, &handle), kRtNorm);
    // The library log holds the failed first call too, hence two W entries, while the engine got
    // one message for each of the three successes.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"new W probe 3 42", "new W probe 3 42", "new A probe",
                                                 "positioned A probe 10,20"}));
    // Each message ends with the handle its library function wrote, so the engine is told the new
    // handle and not the caller's earlier value.
    EXPECT_EQ(engine.messages, (std::vector<std::string>{"18 77", "18 78", "18 79"}));
}

TEST_F(DclBridgeTest, StartAndTermAreToldWhateverTheLibraryAnswers) {
    g_result = kRtError;
    int status = 0;
    // 999 was never handed out by a creating call, and the status is a real address; both must
    // arrive as given.
    EXPECT_EQ(api->StartDialog(999, reinterpret_cast<intptr_t>(&status)), kRtError);
    EXPECT_EQ(api->TermDialog(), kRtError);
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "start 999 " + std::to_string(reinterpret_cast<intptr_t>(&status)), "term"}));
    // Unlike creation, starting and terminating produce their messages even though the library
    // answered kRtError.
    EXPECT_EQ(engine.messages, (std::vector<std::string>{"19", "20"}));
}

TEST_F(DclBridgeTest, WithoutAnEngineNothingIsToldAndResultsStand) {
    document->lispEngine = nullptr;
    int handle = 0;
    EXPECT_EQ(api->NewDialogW(u"probe", 3, 0, &handle), kRtNorm);
    EXPECT_EQ(api->StartDialog(handle, 0), kRtNorm);
    EXPECT_EQ(api->TermDialog(), kRtNorm);
    // Creating, starting and terminating each still reach the library, so a missing engine only
    // drops the messages.
    EXPECT_EQ(Calls().size(), 3u);
    EXPECT_TRUE(engine.messages.empty());
}

TEST_F(DclBridgeTest, AnsiTextBuffersAreTruncatedAndStartEmpty) {
    g_text = u"abcdefghijklmnop";
    char buffer[16];
    // A known filler makes each byte that a call writes, or leaves alone, visible afterwards.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    EXPECT_EQ(api->GetTileA(4, "name", buffer, 10), kRtNorm);
    EXPECT_STREQ(buffer, "abcdefghi");
    EXPECT_EQ(buffer[10], 'x') << "nothing is written past the buffer";

    // A failed call leaves the buffer empty, not holding what the temporary buffer held.
    g_result = kRtError;
    // The buffer still holds "abcdefghi" from the successful call, so the empty string below shows
    // that the failing call cleared it.
    EXPECT_EQ(api->GetTileA(4, "name", buffer, 10), kRtError);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(api->GetTileKeyA(12, buffer, 10), kRtError);
    EXPECT_STREQ(buffer, "");

    // Below size 1 the buffer gets nothing, and the call still answers.
    g_result = kRtNorm;
    buffer[0] = 'x';
    EXPECT_EQ(api->GetTileA(4, "name", buffer, 0), kRtNorm);
    EXPECT_EQ(buffer[0], 'x');
    // The size is passed on as given, so the library itself sees 0.
    EXPECT_EQ(Calls().back(), "get 4 name 0");
}

TEST_F(DclBridgeTest, AnsiStringsAreConvertedAndValuesPassUnchanged) {
    // A null ANSI string reaches the library as an empty one: the log shows "[]" and not
    // "[(null)]". The next call shows the same for the key.
    EXPECT_EQ(api->SetTileA(4, "name", nullptr), kRtNorm);
    EXPECT_EQ(api->SetTileA(4, nullptr, "value"), kRtNorm);
    // Needs more than 32 bits, so passing it through an int anywhere on the way would cut it to
    // 0x456789ab and change the logged number.
    const intptr_t action = static_cast<intptr_t>(0x123456789abLL);
    EXPECT_EQ(api->ActionTileA(4, "accept", action), kRtNorm);
    EXPECT_EQ(api->ActionTileW(4, u"accept", action), kRtNorm);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"set 4 name []", "set 4  [value]",
                                                 "action A accept " + std::to_string(action),
                                                 "action W accept " + std::to_string(action)}));
}

} // namespace
