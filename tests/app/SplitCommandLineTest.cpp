// Splitting of the "TarvekArgs" text into arguments.
#include "FxSplitCommandLine.h"

#include <gtest/gtest.h>

// Checks the splitter in two forms: text to a list of strings, and text to an argc/argv pair
// headed by a program path. In the table, quotes keep blanks inside an argument and vanish, a
// backslash keeps the next character literally, and an unclosed quote runs to the end of the text.
TEST(SplitCommandLine, Table) {
    using Args = std::vector<std::string>;
    const std::pair<const char*, Args> cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b", {"a", "b"}},
        {"  a   b  ", {"a", "b"}},
        {"\"C:/My Drawings/plan a.dwg\" /p Work", {"C:/My Drawings/plan a.dwg", "/p", "Work"}},
        {"\"\" x", {"", "x"}},
        {"a\"b c\"d", {"ab c", "d"}},
        {"a\\ b", {"a b"}},
        {"\\\"q\\\"", {"\"q\""}},
        {"a\\\\b", {"a\\b"}},
        {"tail\\", {"tail"}},
        {"\"open", {"open"}},
        {"\"", {""}},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SplitCommandLineText(text), expected) << "text: [" << text << "]";
    EXPECT_TRUE(SplitCommandLineText(nullptr).empty());
}

TEST(SplitCommandLine, ProgramPathComesFirstAndArrayEndsWithNull) {
    int argc = 0;
    char** argv = nullptr;
    SplitCommandLine("\"my file.dwg\" /nologo", "/opt/tarvek/TARVEKQT", argc, argv);
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[0], "/opt/tarvek/TARVEKQT");
    EXPECT_STREQ(argv[1], "my file.dwg");
    EXPECT_STREQ(argv[2], "/nologo");
    // The null sits at argv[argc], as in main's own array, so three arguments take four slots.
    EXPECT_EQ(argv[3], nullptr);
}
