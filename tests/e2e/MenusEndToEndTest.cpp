// The real program's menus and keys as the test aid reaches them: the keyboard shortcuts on the
// main window, and a menu path that the menu bar does not hold.
#include "FxProgramHome.h"

#include <gtest/gtest.h>

TEST(MenusEndToEnd, TheMainWindowHoldsTheBuiltInKeysAndAMissingMenuIsReported) {
    const FxProgramHome home;
    const QStringList events = {
        "probe shortcuts",
        "menu Nosuch/Entry",
        "probe menus",
        "quit",
    };
    const FxProgramHome::Run run = home.Start({"-nologo"}, home.WithTestEvents(home.Environment(), events));
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    const std::string output = run.output.toStdString();
    for (const char* line : {
             "probe shortcuts: host 0 CFxMainWindowImpl",
             "probe shortcuts: 0 F2 builtin\n",
             "probe shortcuts: 0 F11 builtin\n",
             "menu Nosuch/Entry: missing Nosuch\n",
         })
        EXPECT_NE(output.find(line), std::string::npos) << line << "\n" << output;
}
