// Loading the plug-in: the registration table, the info flags, the exit entry and the error-message
// flag.
#include "FxTolvaneFixture.h"

#include "TolvaneRegistration.h"

namespace {

// Loads and unloads the plug-in against a fake host and checks what it registers, prints and
// calls. Loading reads the host symbol named here, whose integer value decides how much is echoed:
// 1 prints the version line, 3 also the function names. Registration walks one table in order, and
// its result is the number of rows the host accepted. The error flag and the drag state live in
// the plug-in and last from call to call.
const char kInfoFlag[] = "*TOLVANE_DLLFCNINFOFLAG*";

// Takes the registrations out of the fake's call log, in the order made. The prefix with its blank
// is 13 characters, so what is left is the Lisp name and the function name.
std::vector<std::string> Registered() {
    std::vector<std::string> names;
    for (const std::string& call : FxFakeKvt::Get().calls)
        if (call.rfind("kvt_register ", 0) == 0)
            names.push_back(call.substr(13));
    return names;
}

} // namespace

TEST_F(TolvaneTest, InitRegistersTheTableInOrderAndEchoesWithInfoFlagThree) {
    fake().symbols[kInfoFlag] = FxArgs().Short(3);
    EXPECT_EQ(Call(kvt_app_init), "64");
    const std::vector<std::string> names = Registered();
    ASSERT_EQ(names.size(), 64u);
    EXPECT_EQ(names.front(), "Fx_ActProgrBar ActProgrBar");
    EXPECT_EQ(names.back(), "Fx_WriteProfileString HVQ_WriteProfileString");
    std::string expected = "\nTolvane_Dll_VersionDate: Dec  5 2006 \n";
    for (const tolvane::TolvaneFunction& row : tolvane::kTolvaneFunctions)
        expected += std::string(" (") + row.lispName + " ..) ";
    EXPECT_EQ(fake().printed, expected);
}

TEST_F(TolvaneTest, InfoFlagsThatAreNoIntegerPrintNothing) {
    struct Case {
        const char* name;
        FxArgs value;
        bool set;
    };
    const Case cases[] = {{"unset", FxArgs(), false},
                          {"real", FxArgs().Real(3.0), true},
                          {"string", FxArgs().Str("3"), true},
                          {"long 1 prints only the version", FxArgs().Long(1), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake().symbols.clear();
        if (c.set)
            fake().symbols[kInfoFlag] = c.value;
        EXPECT_EQ(Call(kvt_app_init_555), "64");
        // Type 5010 is a long, so the last case alone expects the version line. The size test
        // comes first because the unset case has no value to index.
        const bool versionOnly = c.value.Values().size() == 1 && c.value.Values()[0].record.restype == 5010;
        EXPECT_EQ(fake().printed, versionOnly ? "\nTolvane_Dll_VersionDate: Dec  5 2006 \n" : "");
    }
}

TEST_F(TolvaneTest, ARefusedRowStopsTheRegistrationAndCountsTheRowsBefore) {
    fake().registerAnswers["Fx_FileCopy"] = -5001;
    EXPECT_EQ(Call(kvt_app_init), "9");
    EXPECT_EQ(Registered().size(), 10u) << "the refused row is the last one tried";
    EXPECT_EQ(fake().printed, "\nError: function Fx_FileCopy could not be registered (result=-5001)!");
}

TEST_F(TolvaneTest, ErrorMessageFlagWord) {
    struct Case {
        const char* name;
        FxArgs args;
        std::string result;
        std::string printed;
    };
    // The flag carries over between the rows, so their order matters: the string in the third row
    // leaves the 1 set by the second.
    const Case cases[] = {
        {"none keeps 0", FxArgs(), "0", ""},
        {"1 sets it", FxArgs().Short(1), "1", ""},
        {"a string keeps it", FxArgs().Str("x"), "1",
         "\nError calling (Fx_SetErrMsgFlag [Int:ErrMsgFlag])! "},
        {"short -1", FxArgs().Short(-1), "-1", ""},
        {"long", FxArgs().Long(70000), "70000", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Call(SetErrMsgFlag, c.args), c.result);
        EXPECT_EQ(fake().resultType, 5010) << "the word is a long";
        EXPECT_EQ(fake().printed, c.printed);
    }
}

TEST_F(TolvaneTest, ExitEndsOnlyADragModeThePlugInStarted) {
    Call(kvt_app_exit);
    EXPECT_TRUE(fake().calls.empty());
    // With this answer from the host the drag start counts as successful, which sets the flag that
    // the exit entry looks at.
    fake().dragAnswer = 5100;
    Call(InitDrag, FxArgs().Short(2));
    Call(kvt_app_exit);
    EXPECT_EQ(fake().calls, std::vector<std::string>{"kvt_exit_dragmode"});
    Call(kvt_app_exit);
    EXPECT_TRUE(fake().calls.empty()) << "the flag was cleared";
}
