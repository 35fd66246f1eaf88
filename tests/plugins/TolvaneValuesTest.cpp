// Configuration values, processes, strings and commands.
#include "FxTolvaneFixture.h"

#include "FxWinShell.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QStringList>

// Checks the plug-in's configuration, string, command and program functions by their result, its
// type and the text printed. The fake host keeps the configuration, system variables and
// environment in memory, and a test changes its answers to bring about a failure. Each Call starts
// with fresh printed text, alerts, call log and result count, while the changed answers and the
// error-text flag last through the test. For starting programs, the fixture further down replaces
// the launcher, the opener and the association lookup, so those tests just record what would be
// started.
TEST_F(TolvaneTest, ConfigurationStringsAreReadAndWrittenWithReadBack) {
    EXPECT_EQ(Call(SetCfgStr, FxArgs().Str("T").Str("K").Str("v")), "\"v\"");
    EXPECT_EQ(Call(GetCfgStr, FxArgs().Str("T").Str("K")), "\"v\"");
    EXPECT_EQ(fake().resultType, 5005);
    // The reader drops trailing blanks, so the read-back differs and the write does not count.
    EnableErrorTexts();
    EXPECT_EQ(Call(SetCfgStr, FxArgs().Str("T").Str("K").Str("v  ")), "nil");
    EXPECT_EQ(fake().printed, "\nError in (Fx_SetCfgStr ...): Failed to write configuration for [T] -> K ");
    // Now the write itself is refused, which gives another message than a write whose read-back
    // differs.
    fake().configWritable = false;
    EXPECT_EQ(Call(SetCfgStr, FxArgs().Str("T").Str("K").Str("w")), "nil");
    EXPECT_EQ(fake().printed,
              "\nError in (Fx_SetCfgStr ...): Unable to set configuration string for K in section [T] !");
    EXPECT_EQ(Call(GetCfgStr, FxArgs().Str("T").Str("missing")), "nil");
    EXPECT_EQ(
        fake().printed,
        "\nError in (Fx_GetCfgStr ...): Unable to get configuration string for missing in section [T] !");
}

TEST_F(TolvaneTest, ConfigurationArgumentErrorsPrintAlways) {
    struct Case {
        int (*function)();
        FxArgs args;
        const char* printed;
    };
    const Case cases[] = {
        {GetCfgStr, FxArgs().Str("T"),
         "\nError: invalid arguments calling (Fx_GetCfgStr Str:section Str:key)! "},
        {GetCfgInt, FxArgs().Str("T").Short(1),
         "\nError: Invalid arguments calling (Fx_GetCfgInt Str:section Str:key)! "},
        {SetCfgStr, FxArgs().Str("T").Str("K"),
         "\nError: invalid arguments calling (Fx_SetCfgStr Str:section Str:key Str:NewVal)! "},
        {SetCfgInt, FxArgs().Str("T").Str("K").Real(1.0),
         "\nError: invalid arguments calling (Fx_SetCfgInt Str:section Str:key Int:NewVal)! "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Call(c.function, c.args), "nil");
        EXPECT_EQ(fake().printed, c.printed);
        EXPECT_EQ(fake().resultCalls, 1);
    }
}

TEST_F(TolvaneTest, ConfigurationIntegersTellAMissingKeyFromAStoredMarker) {
    EnableErrorTexts();
    EXPECT_EQ(Call(GetCfgInt, FxArgs().Str("S").Str("K")), "nil");
    EXPECT_EQ(fake().printed, "\nError calling (Fx_GetConfInt S K): Unable to obtain the value! ");
    // The fake stores its entries as section|key. This number could serve as the default that
    // marks a missing key, so as a stored value it must still come back as a number.
    fake().config["S|K"] = "-2147483647";
    EXPECT_EQ(Call(GetCfgInt, FxArgs().Str("S").Str("K")), "-2147483647");
    EXPECT_EQ(fake().resultType, 5010);
    fake().config["S|K"] = "0";
    EXPECT_EQ(Call(GetCfgInt, FxArgs().Str("S").Str("K")), "0");
    EXPECT_EQ(fake().printed, "");
}

TEST_F(TolvaneTest, ConfigurationIntegerWritesReadBackWithADifferentDefault) {
    EXPECT_EQ(Call(SetCfgInt, FxArgs().Str("S").Str("K").Short(5)), "5");
    // The read-back asks with -4 as the default, which is not the 5 just written, so a lost write
    // cannot pass for a stored one.
    EXPECT_TRUE(Called("kvt_getconfint S K -4"));
    EXPECT_EQ(fake().resultType, 5003) << "the argument comes back as it was";
    // The lowest 32-bit integer is written as a difference because 2147483648 does not fit an int.
    // It also needs a default that differs from it.
    EXPECT_EQ(Call(SetCfgInt, FxArgs().Str("S").Str("K").Long(-2147483647 - 1)), "-2147483648");
    EnableErrorTexts();
    fake().configWritable = false;
    EXPECT_EQ(Call(SetCfgInt, FxArgs().Str("S").Str("N").Long(7)), "nil");
    EXPECT_EQ(fake().printed,
              "\nError calling (Fx_SetConfInt S N): Failed to write new value for [S]->N = 7! ");
}

TEST_F(TolvaneTest, StringTools) {
    struct Case {
        const char* name;
        int (*function)();
        FxArgs args;
        std::string result;
        std::string printed;
    };
    // Replacement goes by position, and a single new character serves for both old ones: with -_
    // and . the text a-b_c becomes a.b.c. With no new characters the text ends at the first match.
    // Letters are matched as whole UTF-8 characters: C3 A4 and C3 B6 share their first byte and
    // still differ. The literal is split before b because a hex escape would swallow it. StringCmp
    // gives 1 when the first text sorts before the second, so abc against abd is 1, and 99 when
    // the first is the beginning of the second.
    const Case cases[] = {
        {"upper case", strcase, FxArgs().Str("abc"), "\"ABC\"", ""},
        {"lower case with a flag", strcase, FxArgs().Str("AbC").Short(1), "\"abc\"", ""},
        {"flag 0 is upper", strcase, FxArgs().Str("aé").Long(0), "\"AÉ\"", ""},
        {"bad flag", strcase, FxArgs().Str("a").Real(1), "nil",
         "Error: wrong or missing argument in calling (strcase STR Flag)!\n"},
        {"no text", strcase, FxArgs(), "nil",
         "Error: wrong or missing argument in calling (strcase STR Flag)!\n"},
        {"substitute by position", StrChrSubst, FxArgs().Str("a-b_c").Str("-_").Str("."), "\"a.b.c\"", ""},
        {"substitute in parallel", StrChrSubst, FxArgs().Str("a-b_c").Str("-_").Str("+="), "\"a+b=c\"", ""},
        {"no new characters cuts", StrChrSubst, FxArgs().Str("a-b").Str("-"), "\"a\"", ""},
        {"a two-byte letter is one character", StrChrSubst,
         FxArgs()
             .Str("\xC3\xA4"
                  "b")
             .Str("\xC3\xA4")
             .Str("x"),
         "\"xb\"", ""},
        {"letters sharing a lead byte differ", StrChrSubst, FxArgs().Str("\xC3\xA4").Str("\xC3\xB6").Str("x"),
         "\"\xC3\xA4\"", ""},
        {"a letter for a letter", StrChrSubst, FxArgs().Str("a-b").Str("-").Str("\xE2\x82\xAC"),
         "\"a\xE2\x82\xAC"
         "b\"",
         ""},
        {"too few", StrChrSubst, FxArgs().Str("a-b"), "nil",
         "\nWarning: Bad argument list calling (fx_StrChrSubst str OldCharStr [NewCharStr])! "},
        {"something after the strings", StrChrSubst, FxArgs().Str("a").Str("b").Short(1), "nil",
         "\nWarning: Bad argument list calling (fx_StrChrSubst str OldCharStr [NewCharStr])! "},
        {"compare greater", StringCmp, FxArgs().Str("abc").Str("abd"), "1", ""},
        {"compare less", StringCmp, FxArgs().Str("abd").Str("abc"), "-1", ""},
        {"compare prefix", StringCmp, FxArgs().Str("ab").Str("abc"), "99", ""},
        {"compare equal", StringCmp, FxArgs().Str("ab").Str("ab"), "0", ""},
        {"compare a number", StringCmp, FxArgs().Str("ab").Short(1), "nil", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Call(c.function, c.args), c.result);
        EXPECT_EQ(fake().printed, c.printed);
        EXPECT_EQ(fake().resultCalls, 1);
    }
}

TEST_F(TolvaneTest, RandomNumbersFillZeroToOne) {
    double lowest = 1.0;
    double highest = 0.0;
    // For evenly spread numbers the chance that 2000 draws all miss the lowest or the highest
    // tenth is about 10 to the power -91, so the limits after the loop do not fail by bad luck.
    for (int i = 0; i < 2000; ++i) {
        Call(Random);
        ASSERT_GE(fake().resultReal, 0.0);
        ASSERT_LE(fake().resultReal, 1.0);
        lowest = std::min(lowest, fake().resultReal);
        highest = std::max(highest, fake().resultReal);
    }
    EXPECT_LT(lowest, 0.1);
    EXPECT_GT(highest, 0.9);
}

TEST_F(TolvaneTest, TickCountIsALongAndTheCommandLineIsTheProcesss) {
    Call(TickCount);
    EXPECT_EQ(fake().resultType, 5010);
    // The test program's own command line must contain test_plugins for this to hold.
    EXPECT_NE(Call(GetCmdLineArgs).find("test_plugins"), std::string::npos) << fake().result;
    EXPECT_TRUE(fake().calls.empty()) << "no arguments fetched";
}

TEST_F(TolvaneTest, PrintFcnRTArgTypePrintsEachArgumentAndGivesThemBack) {
    EXPECT_EQ(Call(PrintFcnRTArgType, FxArgs().Short(7).Str("s").Point(1, 2).Name(0x1A)),
              "7 \"s\" (1 2) <name 26>");
    const std::string printed = fake().printed;
    EXPECT_EQ(printed.rfind("0:NONE    1:REAL    2:POINT   3:SHORT   4:ANG     5:STR     ", 0), 0u)
        << printed;
    EXPECT_NE(printed.find("23:FUNC    \nType(arg0)=SHORT    Val: 7\nType(arg1)=STR      Val: \"s\"\n"
                           "Type(arg2)=POINT    Val: 1,2\nType(arg3)=ENAME    Val: <0:      1A>\n"),
              std::string::npos)
        << printed;
    // The legend number is the type less 5000: 5003 is 3, SHORT. For 4999 that gives -1, which has
    // no name, yet the argument still comes back.
    EXPECT_EQ(Call(PrintFcnRTArgType, FxArgs().Type(4999)), "<4999>");
    EXPECT_NE(fake().printed.find("\nUnnown Type of arg0 (-1) \n"), std::string::npos);
    EXPECT_EQ(Call(PrintFcnRTArgType), "void");
}

TEST_F(TolvaneTest, CommandHandsItsArgumentsToTheHost) {
    EXPECT_EQ(Call(Command, FxArgs().Str("_LINE").Point(0, 0).Point(5, 5).Str("")), "nil");
    EXPECT_TRUE(Called("kvt_cmd \"_LINE\" (0 0) (5 5) \"\""));
    // A status other than success is handed back as a number, where success gives nil.
    fake().cmdAnswer = -5002;
    EXPECT_EQ(Call(Command, FxArgs().Str("_LINE")), "-5002");
    EXPECT_EQ(Call(Command), "-1");
    EXPECT_FALSE(Called("kvt_cmd ")) << "nothing to run";
}

TEST_F(TolvaneTest, CloseGivesTheDrawingsName) {
    fake().dwgname = FxArgs().Str("house.dwg");
    EXPECT_EQ(Call(Close, FxArgs().Short(1)), "\"house.dwg\"");
    EXPECT_TRUE(Called("kvt_zvkclose 1"));
    EXPECT_EQ(Call(Close), "\"house.dwg\"");
    EXPECT_TRUE(Called("kvt_zvkclose 0"));
    fake().closeAnswer = -5001;
    EXPECT_EQ(Call(Close), "-5001");
    // closeAnswer still says -5001, so the empty string shows that a name that is not text ends
    // the call before the drawing is closed.
    fake().dwgname = FxArgs().Short(3);
    EXPECT_EQ(Call(Close), "\"\"");
    EXPECT_FALSE(Called("kvt_zvkclose 0")) << "nothing closed without a name";
    fake().getvarAnswer = -5004;
    EXPECT_EQ(Call(Close), "-5004");
    // The flag is checked before the name is fetched, since the failing getvar answer is still in
    // place and the result is nil. A long is refused here where the short 1 was taken.
    EXPECT_EQ(Call(Close, FxArgs().Long(1)), "nil");
    EXPECT_EQ(fake().printed, "Wrong argument type at calling (fx_close [0|1])\n");
}

TEST_F(TolvaneTest, SysShellRunsTheCommandProcessor) {
    EXPECT_NE(Call(sysshell), "0") << "a command processor is there";
    // The exit code itself comes back, not the raw wait status, which on Linux would be 3 * 256 =
    // 768.
    EXPECT_EQ(Call(sysshell, FxArgs().Str("exit 3")), "3");
    fake().environment["COMSPEC"] = "/bin/sh";
    EXPECT_EQ(Call(sysshell, FxArgs().Str("")), "\"/bin/sh\"");
    EXPECT_EQ(Call(sysshell, FxArgs().Short(1)), "nil");
    EXPECT_EQ(fake().printed, "\nError: Invalid argument in calling (Fx_SysShell CmdStr)! ");
}

// Programs start through the platform's launcher, which the test replaces.
class TolvaneProcessTest : public TolvaneTest {
protected:
    // The base fixture comes up first and goes down last. Two of the replacements hold this
    // fixture's address, so TearDown must remove them before the object goes away.
    void SetUp() override {
        TolvaneTest::SetUp();
        FxSetShellLauncher([this](const QString& program, const QStringList& arguments) {
            started << program + " " + arguments.join(' ');
            return true;
        });
        FxSetShellOpener([this](const QString& target) {
            opened << target;
            return true;
        });
        FxSetAssociationLookup([](const QString& file) {
            return file.endsWith("notes.txt") ? QStringLiteral("/usr/bin/editor") : QString();
        });
    }
    void TearDown() override {
        FxSetShellLauncher(nullptr);
        FxSetShellOpener(nullptr);
        FxSetAssociationLookup(nullptr);
        TolvaneTest::TearDown();
    }
    QStringList started;
    QStringList opened;
};

TEST_F(TolvaneProcessTest, WinExecStartsOrSaysWhyNotInBoxes) {
    const std::string longArgument(300, 'x');
    EXPECT_EQ(Call(HVQ_WinExec, FxArgs().Str("sh -c " + longArgument)), "") << "no result is set";
    ASSERT_EQ(started.size(), 1);
    EXPECT_TRUE(started[0].endsWith(QString::fromStdString(longArgument))) << "nothing is cut";
    EXPECT_EQ(fake().printed, "Starting <sh -c " + longArgument + "> ...!");
    EXPECT_TRUE(fake().alerts.empty());
    fake().hasArgs = false;
    // Called directly to see the function's own return value; Call gives the result text instead.
    EXPECT_EQ(HVQ_WinExec(), -5001);
    EXPECT_EQ(fake().alerts.back(), "FX_WinExec: No Parameters specified!");
    Call(HVQ_WinExec, FxArgs().Short(1));
    // A different box from the one above: Call has supplied arguments again, and the first is not
    // a string.
    EXPECT_EQ(fake().alerts, std::vector<std::string>{"Invalid program call!"});
    // The %d must show up unchanged, so the name may not be used as a format string.
    Call(HVQ_WinExec, FxArgs().Str("no-such-program-here %d"));
    EXPECT_EQ(fake().alerts, std::vector<std::string>{"Program <no-such-program-here %d> not found!"});
    EXPECT_EQ(fake().resultCalls, 0);
}

TEST_F(TolvaneProcessTest, ShellExecuteAndAssociationsGiveTheCodes) {
    const std::string folder = FX_SOURCE_DIR "/tests/plugins";
    EXPECT_EQ(Call(ShExec, FxArgs().Str(folder + "/CMakeLists.txt")), "42");
    EXPECT_EQ(opened, QStringList{QString::fromStdString(folder + "/CMakeLists.txt")});
    // An existing document goes to the opener and a program to the launcher, and both give 42. The
    // program is searched for and started by its full path, with the parameters after it.
    EXPECT_EQ(Call(ShExec, FxArgs().Str("sh").Str("-c true")), "42");
    EXPECT_TRUE(started.value(0).endsWith("/sh -c true")) << started.join('|').toStdString();
    EXPECT_EQ(Call(ShExec, FxArgs().Str("/no/such/file.txt")), "3");
    EnableErrorTexts();
    EXPECT_EQ(Call(ShExec, FxArgs().Short(1)), "2");
    EXPECT_EQ(fake().printed, "\nError calling (Fx_ShExec Command [Param])! ");

    EXPECT_EQ(Call(FindExtAssocExe, FxArgs().Str(folder + "/CMakeLists.txt")), "31") << "no association";
    QTemporaryDir home;
    QFile notes(home.filePath("notes.txt"));
    // The lookup wants a file that exists, as the 2 for missing.txt below shows, so an empty one
    // is made.
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.close();
    EXPECT_EQ(Call(FindExtAssocExe, FxArgs().Str(notes.fileName().toStdString())), "\"/usr/bin/editor\"");
    EXPECT_EQ(Call(FindExtAssocExe, FxArgs().Str(folder + "/missing.txt")), "2");
    EXPECT_EQ(Call(FindExtAssocExe), "nil");
    EXPECT_EQ(fake().printed, "\nError calling (Fx_FindExtAssocExe DocFileName)");
}
