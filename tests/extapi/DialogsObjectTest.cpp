// The extension-dialogs object: made, wired and destroyed with the attaching and detaching of the
// API object, and the dialog operations forwarded to their operations of the object.
#include "CFxKVTDialogs.h"
#include "FxApiTestFixture.h"
#include "FxRecordingEngine.h"

#include <string>
#include <vector>

namespace {

using fxapitest::ApiDocumentTest;
using fxapitest::RecordingEngine;
using Lines = std::vector<std::string>;

// Attaches and detaches a document on the API object while a hook records, as text lines, what is
// asked of the extension-dialogs object. Attaching creates the object once and wires it,
// operations are then forwarded to it, and detaching clears the wiring and deletes it. Before
// attaching, after detaching, or when creation fails, operations answer kRtError and record
// nothing. Tests call Taken() to drop the lines of the attach before they look at an operation.
constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;

class DialogsObjectTest : public ApiDocumentTest {
protected:
    void SetUp() override {
        ApiDocumentTest::SetUp();
        SetKVTDialogsHook(&hook);
    }
    // Detaches while the hook is still installed, so the object is taken down through the hook
    // that made it; only then is the hook, a member of this fixture, removed.
    void TearDown() override {
        api->AttachDocument(nullptr);
        SetKVTDialogsHook(nullptr);
        document->lispEngine = nullptr;
        ApiDocumentTest::TearDown();
    }
    // The calls recorded since the last look.
    Lines Taken() {
        Lines calls = hook.calls;
        hook.calls.clear();
        return calls;
    }
    FxKVTDialogsHook hook;
    RecordingEngine engine;
};

TEST_F(DialogsObjectTest, AttachMakesAndWiresTheObjectAndDetachUndoesIt) {
    EXPECT_EQ(api->DialogsOpSix(1), kRtError) << "not attached yet";
    EXPECT_TRUE(Taken().empty());

    api->AttachDocument(document.get());
    EXPECT_EQ(Taken(), (Lines{"create", "1 set", "2 null", "4 set", "3 set"}))
        << "no engine before a drawing";
    document->lispEngine = &engine;
    api->AttachDocument(document.get());
    EXPECT_EQ(Taken(), (Lines{"1 set", "2 set", "4 set", "3 set"})) << "made once, wired again";

    api->AttachDocument(nullptr);
    // Detaching clears the four links in the same order as they were set, and the deletion comes
    // last.
    EXPECT_EQ(Taken(), (Lines{"1 null", "2 null", "4 null", "3 null", "delete"}));
    EXPECT_EQ(api->GetKVTDialogs(), nullptr);
    api->AttachDocument(nullptr);
    EXPECT_TRUE(Taken().empty()) << "a second detach calls nothing";
    EXPECT_EQ(api->DialogsOpSix(1), kRtError);
    EXPECT_TRUE(Taken().empty());
}

TEST_F(DialogsObjectTest, OperationsReachTheirObjectOperations) {
    api->AttachDocument(document.get());
    Taken();
    // The recorded number can differ from the one in the method name: this ANSI form records 7 and
    // its wide twin 8, and the Sixteen pair records 15 and 16.
    EXPECT_EQ(api->DialogsOpEightA("abc", 1, 2, 3), kRtNorm);
    EXPECT_EQ(api->DialogsOpEightW(u"abc", 1, 2, 3), kRtNorm);
    EXPECT_EQ(api->DialogsOpTenA("t", 1, 2, 3, 4, 5), kRtNorm);
    EXPECT_EQ(api->DialogsOpSixteenA(9, "s", 8), kRtNorm);
    EXPECT_EQ(api->DialogsOpSixteenW(9, u"s", 8), kRtNorm);
    // The null string arrives as an empty one, recorded as 5 "" 6.
    EXPECT_EQ(api->DialogsOpFiveA(nullptr, 6), kRtNorm);
    EXPECT_EQ(api->DialogsOpSix(6), kRtNorm);
    EXPECT_EQ(api->DialogsOpFourteen(), kRtNorm);
    EXPECT_EQ(api->DialogsOpThirtyNineA(1, 2, 3, 4, "x", "y"), kRtNorm);
    EXPECT_EQ(Taken(), (Lines{"7 \"abc\" 1 2 3", "8 \"abc\" 1 2 3", "9 \"t\" 1 2 3 4 5", "15 9 \"s\" 8",
                              "16 9 \"s\" 8", "5 \"\" 6", "6 6", "14", "39 1 2 3 4 \"x\" \"y\""}));
}

TEST_F(DialogsObjectTest, ReservedOperationsAlwaysRefuse) {
    EXPECT_EQ(api->DialogsReservedFirst(1, 2), kRtError);
    api->AttachDocument(document.get());
    Taken();
    // Attaching makes no difference here: the answer stays kRtError and the object is not reached.
    EXPECT_EQ(api->DialogsReservedFirst(1, 2), kRtError);
    EXPECT_EQ(api->DialogsReservedSecond(1, 2), kRtError);
    EXPECT_TRUE(Taken().empty());
}

TEST_F(DialogsObjectTest, AnsiTextBuffersAreTruncated) {
    api->AttachDocument(document.get());
    ASSERT_EQ(api->DialogsOpTwentyFourA("hello"), kRtNorm);
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(api->DialogsOpTwentyFiveA(3, buffer, 1), kRtNorm);
    EXPECT_STREQ(buffer, "");
    // Size 4 leaves room for three characters and the terminator, so "hello" comes back as "hel";
    // size 1 above leaves only the terminator.
    EXPECT_EQ(api->DialogsOpEighteenA(3, "key", buffer, 4), kRtNorm);
    EXPECT_STREQ(buffer, "hel");
    buffer[0] = 'x';
    EXPECT_EQ(api->DialogsOpTwentyFiveA(3, buffer, 0), kRtNorm);
    EXPECT_EQ(buffer[0], 'x') << "a size below 1 gets nothing";
}

TEST_F(DialogsObjectTest, WithoutAnObjectNothingIsCalled) {
    hook.failCreate = true;
    api->AttachDocument(document.get());
    // After a failed creation no wiring is attempted, so "create" is the only line.
    EXPECT_EQ(Taken(), (Lines{"create"}));
    char buffer[4] = "xxx";
    EXPECT_EQ(api->DialogsOpEightA("abc", 1, 2, 3), kRtError);
    EXPECT_EQ(api->DialogsOpTwentyFiveA(1, buffer, 4), kRtError);
    // The buffer is emptied even though there was no object to ask, so the caller does not read
    // its old "xxx".
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(api->DialogsOpThirtyTwo(), kRtError);
    api->AttachDocument(nullptr);
    EXPECT_TRUE(Taken().empty());
}

} // namespace
