// The plug-in's LISP functions in registration order: LISP name and the name of the export that
// serves it.
#pragma once

namespace tolvane {

// Both pointers refer to string literals in the table below, which live as long as the program, so
// nothing has to be freed.
struct TolvaneFunction {
    const char* lispName;
    const char* exportName;
};

// The two names often differ, as with Fx_WinExec served by HVQ_WinExec or Fx_GetBoundingBox by
// BoundBox, so neither can be derived from the other. An export name has to match its function
// letter for letter, case included, as in copyclip and strcase; being text, it is not checked by
// the compiler. The functions still pending, such as Fx_GetDir, have rows here like the finished
// ones, so building one needs no change to this table as long as its export name stays the same.
constexpr TolvaneFunction kTolvaneFunctions[] = {
    {"Fx_ActProgrBar", "ActProgrBar"},
    {"Fx_BSpline2Poly", "HVQ_bspline2poly"},
    {"Fx_Catrom2Poly2d", "HVQ_catrom2poly2d"},
    {"Fx_Close", "Close"},
    {"Fx_Command", "Command"},
    {"Fx_CopyClip", "copyclip"},
    {"Fx_DelProgrBar", "DelProgrBar"},
    {"Fx_DesktopColor", "DskColor"},
    {"Fx_ExitDragMode", "ExitDrag"},
    {"Fx_FileCopy", "FileCopy"},
    {"Fx_FileRename", "FileRename"},
    {"Fx_FileFind", "FileFind"},
    {"Fx_FileGetAttrib", "FileGetAttrib"},
    {"Fx_FileGetInfo", "FileGetInfo"},
    {"Fx_FileWrBin", "FileWrBin"},
    {"Fx_GetBoundingBox", "BoundBox"},
    {"Fx_GetCfgInt", "GetCfgInt"},
    {"Fx_GetCfgStr", "GetCfgStr"},
    {"Fx_GetCmdLineArgs", "GetCmdLineArgs"},
    {"Fx_GetCurrMousePos", "GetCurrMsPos"},
    {"Fx_GetCWD", "GetCurWorkDir"},
    {"Fx_GetDir", "GetDir"},
    {"Fx_GetLibImages", "RdImgLib"},
    {"Fx_GetProfileString", "HVQ_GetProfileString"},
    {"Fx_GetTickCount", "TickCount"},
    {"Fx_HourGlassOff", "hglassoff"},
    {"Fx_HourGlassOn", "hglasson"},
    {"Fx_InitDragMode", "InitDrag"},
    {"Fx_Input", "FxInput"},
    {"Fx_MkDir", "MkDir"},
    {"Fx_Poly2BSpline", "HVQ_poly2bspline"},
    {"Fx_Poly2Catrom2d", "HVQ_poly2catrom2d"},
    {"Fx_PrintFcnRTArgType", "PrintFcnRTArgType"},
    {"Fx_Random", "Random"},
    {"Fx_RGBColor", "RGBColor"},
    {"Fx_RmDir", "RmDir"},
    {"Fx_RmFile", "RmFile"},
    {"Fx_SendMsg2QDAR", "SendMsg2QDAR"},
    {"Fx_Set3DView", "Set3DView"},
    {"Fx_SetCADCursor", "QxSetCursor"},
    {"Fx_SetCfgInt", "SetCfgInt"},
    {"Fx_SetCfgStr", "SetCfgStr"},
    {"Fx_SetCWD", "SetCurWorkDir"},
    {"Fx_SetErrMsgFlag", "SetErrMsgFlag"},
    {"Fx_SetProgrBar", "SetProgrBar"},
    {"Fx_ShExec", "ShExec"},
    {"Fx_ShFindExtAssocExe", "FindExtAssocExe"},
    {"Fx_StrCase", "strcase"},
    {"Fx_StrChrSubst", "StrChrSubst"},
    {"Fx_StrCmp", "StringCmp"},
    {"Fx_SysShell", "sysshell"},
    {"Fx_WinCtrl", "QXWinCtrl"},
    {"Fx_WinExec", "HVQ_WinExec"},
    {"Fx_WinMinimize", "QXWinMin"},
    {"Fx_WinMaximize", "QXWinMax"},
    {"Fx_WinRectCoords", "WinRect"},
    {"Fx_WinRestore", "QXWinRestore"},
    {"Fx_WinSetTitle", "QXWinSetTitle"},
    {"Fx_DrwWinCtrl", "QXDrwWinCtrl"},
    {"Fx_DrwWinMinimize", "QXDrwWinMin"},
    {"Fx_DrwWinMaximize", "QXDrwWinMax"},
    {"Fx_DrwWinRestore", "QXDrwWinRestore"},
    {"Fx_DrwWinSetTitle", "QXDrwWinSetTitle"},
    {"Fx_WriteProfileString", "HVQ_WriteProfileString"},
};

// Stops the build when a row is added or dropped without changing the number here. It checks the
// count alone: a misspelt or doubled name still compiles.
static_assert(sizeof(kTolvaneFunctions) / sizeof(kTolvaneFunctions[0]) == 64, "the plug-in has 64 functions");

} // namespace tolvane
