// The extension-dialogs object of the dialog library: its operations sit at their fixed positions,
// and it records its calls and hands back the text it was last given.
#include "CFxKVTDialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The position of a virtual function in its class's table, as this compiler encodes a pointer to
// it: one more than the entry's byte offset.
template <class Member> std::size_t Position(Member member) {
    std::uintptr_t raw = 0;
    std::memcpy(&raw, &member, sizeof raw);
    return (raw - 1) / sizeof(void*);
}

TEST(KVTDialogs, OperationsSitAtTheirPositions) {
    EXPECT_EQ(Position(&CFxKVTDialogs::Version), 0u);
    EXPECT_EQ(Position(&CFxKVTDialogs::SetDocument), 1u);
    EXPECT_EQ(Position(&CFxKVTDialogs::SetDialogData), 2u);
    EXPECT_EQ(Position(&CFxKVTDialogs::SetApi), 3u);
    EXPECT_EQ(Position(&CFxKVTDialogs::SetImages), 4u);
#define FX_EXPECT_POSITION(name, position, ...)                                                              \
    EXPECT_EQ(Position(&CFxKVTDialogs::name), std::size_t(position));
    FX_KVT_DIALOGS_OPERATIONS(FX_EXPECT_POSITION)
#undef FX_EXPECT_POSITION
}

TEST(KVTDialogs, RecordsCallsAndAnswersNormally) {
    FxKVTDialogsHook hook;
    SetKVTDialogsHook(&hook);
    CFxKVTDialogs* dialogs = CreateKVTDialogs();
    ASSERT_NE(dialogs, nullptr);
    EXPECT_EQ(dialogs->OpTwentyFour(u"kept"), 5100);
    char16_t buffer[8] = {};
    EXPECT_EQ(dialogs->OpTwentyFive(2, buffer, 8), 5100);
    EXPECT_EQ(std::u16string(buffer), u"kept");
    EXPECT_EQ(dialogs->OpThirtyThree(1, 2, 3, 4, 5), 5100);
    DeleteKVTDialogs(dialogs);
    hook.failCreate = true;
    EXPECT_EQ(CreateKVTDialogs(), nullptr);
    SetKVTDialogsHook(nullptr);
    EXPECT_EQ(hook.calls, (std::vector<std::string>{"create", "24 \"kept\"", "25 2 buffer 8", "33 1 2 3 4 5",
                                                    "delete", "create"}));
}

} // namespace
