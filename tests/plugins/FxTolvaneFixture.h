// The plug-in's functions, called directly as the LISP engine calls them, over the recording libKVT.
// Every test ends with every chain and string handed out given back, once.
#pragma once

#include "FxFakeKvt.h"

#include <gtest/gtest.h>

#define FX_TOLVANE_DECLARE(exportName) extern "C" int exportName();
FX_TOLVANE_DECLARE(kvt_app_init)
FX_TOLVANE_DECLARE(kvt_app_init_555)
FX_TOLVANE_DECLARE(kvt_app_exit)
FX_TOLVANE_DECLARE(SetErrMsgFlag)
FX_TOLVANE_DECLARE(GetCfgStr)
FX_TOLVANE_DECLARE(GetCfgInt)
FX_TOLVANE_DECLARE(SetCfgStr)
FX_TOLVANE_DECLARE(SetCfgInt)
FX_TOLVANE_DECLARE(sysshell)
FX_TOLVANE_DECLARE(HVQ_WinExec)
FX_TOLVANE_DECLARE(ShExec)
FX_TOLVANE_DECLARE(FindExtAssocExe)
FX_TOLVANE_DECLARE(GetCmdLineArgs)
FX_TOLVANE_DECLARE(strcase)
FX_TOLVANE_DECLARE(StrChrSubst)
FX_TOLVANE_DECLARE(StringCmp)
FX_TOLVANE_DECLARE(Random)
FX_TOLVANE_DECLARE(TickCount)
FX_TOLVANE_DECLARE(PrintFcnRTArgType)
FX_TOLVANE_DECLARE(Command)
FX_TOLVANE_DECLARE(Close)
FX_TOLVANE_DECLARE(FxInput)
FX_TOLVANE_DECLARE(InitDrag)
FX_TOLVANE_DECLARE(ExitDrag)
FX_TOLVANE_DECLARE(ActProgrBar)
FX_TOLVANE_DECLARE(SetProgrBar)
FX_TOLVANE_DECLARE(DelProgrBar)
FX_TOLVANE_DECLARE(BoundBox)
FX_TOLVANE_DECLARE(Set3DView)
FX_TOLVANE_DECLARE(HVQ_poly2bspline)
FX_TOLVANE_DECLARE(HVQ_bspline2poly)
FX_TOLVANE_DECLARE(HVQ_poly2catrom2d)
FX_TOLVANE_DECLARE(HVQ_catrom2poly2d)
FX_TOLVANE_DECLARE(MkDir)
FX_TOLVANE_DECLARE(RmDir)
FX_TOLVANE_DECLARE(RmFile)
FX_TOLVANE_DECLARE(FileRename)
FX_TOLVANE_DECLARE(FileGetAttrib)
FX_TOLVANE_DECLARE(GetCurWorkDir)
FX_TOLVANE_DECLARE(SetCurWorkDir)
FX_TOLVANE_DECLARE(FileCopy)
FX_TOLVANE_DECLARE(FileGetInfo)
FX_TOLVANE_DECLARE(FileFind)
FX_TOLVANE_DECLARE(FileWrBin)
FX_TOLVANE_DECLARE(RdImgLib)
FX_TOLVANE_DECLARE(HVQ_GetProfileString)
FX_TOLVANE_DECLARE(HVQ_WriteProfileString)
FX_TOLVANE_DECLARE(QXWinMin)
FX_TOLVANE_DECLARE(QXWinMax)
FX_TOLVANE_DECLARE(QXWinRestore)
FX_TOLVANE_DECLARE(QXWinCtrl)
FX_TOLVANE_DECLARE(QXWinSetTitle)
FX_TOLVANE_DECLARE(QXDrwWinMin)
FX_TOLVANE_DECLARE(QXDrwWinMax)
FX_TOLVANE_DECLARE(QXDrwWinRestore)
FX_TOLVANE_DECLARE(QXDrwWinCtrl)
FX_TOLVANE_DECLARE(QXDrwWinSetTitle)
FX_TOLVANE_DECLARE(WinRect)
FX_TOLVANE_DECLARE(GetCurrMsPos)
FX_TOLVANE_DECLARE(DskColor)
FX_TOLVANE_DECLARE(RGBColor)
FX_TOLVANE_DECLARE(hglasson)
FX_TOLVANE_DECLARE(hglassoff)
FX_TOLVANE_DECLARE(copyclip)
FX_TOLVANE_DECLARE(SendMsg2QDAR)
FX_TOLVANE_DECLARE(QxSetCursor)
FX_TOLVANE_DECLARE(GetDir)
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
