// The plug-in's functions, called directly as the LISP engine calls them, over the recording libKVT.
// Every test ends with every chain and string handed out given back, once.
#pragma once

#include "FxFakeKvt.h"

#include <gtest/gtest.h>

#define FX_TOLVANE_DECLARE(exportName) extern "C" int exportName();
#define FX_TOLVANE_EXPORTS(X)                                                                                \
    X(kvt_app_init)                                                                                          \
    X(kvt_app_init_555) X(kvt_app_exit) X(SetErrMsgFlag) X(GetCfgStr) X(GetCfgInt) X(SetCfgStr) X(SetCfgInt) \
        X(sysshell) X(HVQ_WinExec) X(ShExec) X(FindExtAssocExe) X(GetCmdLineArgs) X(strcase) X(StrChrSubst)  \
            X(StringCmp) X(Random) X(TickCount) X(PrintFcnRTArgType) X(Command) X(Close) X(FxInput)          \
                X(InitDrag) X(ExitDrag) X(ActProgrBar) X(SetProgrBar) X(DelProgrBar) X(BoundBox)             \
                    X(Set3DView) X(HVQ_poly2bspline) X(HVQ_bspline2poly) X(HVQ_poly2catrom2d)                \
                        X(HVQ_catrom2poly2d)
FX_TOLVANE_EXPORTS(FX_TOLVANE_DECLARE)
#undef FX_TOLVANE_DECLARE

class TolvaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        fake().Reset();
        // Error texts off, no drag mode: as after loading.
        FxCallWith(SetErrMsgFlag, FxArgs().Short(0));
        FxCallWithout(ExitDrag);
        fake().Reset();
    }
    void TearDown() override {
        EXPECT_EQ(fake().LiveRecords(), 0u) << "a chain was not released";
        EXPECT_EQ(fake().LiveStrings(), 0u) << "a string was not freed";
        EXPECT_TRUE(fake().faults.empty()) << fake().faults.front();
    }
    static FxFakeKvt& fake() { return FxFakeKvt::Get(); }
    // Calls the function and gives its result; printed text and calls stay in the fake.
    static std::string Call(int (*function)(), const FxArgs& args = FxArgs()) {
        FxFakeKvt& f = fake();
        f.printed.clear();
        f.alerts.clear();
        f.calls.clear();
        f.result.clear();
        f.resultCalls = 0;
        FxCallWith(function, args);
        return f.result;
    }
    static void EnableErrorTexts() { Call(SetErrMsgFlag, FxArgs().Short(1)); }
    static bool Called(const std::string& call) {
        for (const std::string& made : fake().calls)
            if (made == call)
                return true;
        return false;
    }
};
