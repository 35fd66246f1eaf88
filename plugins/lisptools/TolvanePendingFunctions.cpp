// The file, folder, profile, window, cursor, colour and clipboard functions are registered with the
// others but not built yet: each says so and gives nil, so that LISP programs see a clear message
// rather than a missing function. Each row leaves this table as its function is built.

#include "TolvaneApi.h"

#define TOLVANE_PENDING_FUNCTIONS(X)                                                                         \
    X(Fx_CopyClip, copyclip)                                                                                 \
    X(Fx_DesktopColor, DskColor)                                                                             \
    X(Fx_FileCopy, FileCopy)                                                                                 \
    X(Fx_FileRename, FileRename)                                                                             \
    X(Fx_FileFind, FileFind)                                                                                 \
    X(Fx_FileGetAttrib, FileGetAttrib)                                                                       \
    X(Fx_FileGetInfo, FileGetInfo)                                                                           \
    X(Fx_FileWrBin, FileWrBin)                                                                               \
    X(Fx_GetCurrMousePos, GetCurrMsPos)                                                                      \
    X(Fx_GetCWD, GetCurWorkDir)                                                                              \
    X(Fx_GetDir, GetDir)                                                                                     \
    X(Fx_GetLibImages, RdImgLib)                                                                             \
    X(Fx_GetProfileString, HVQ_GetProfileString)                                                             \
    X(Fx_HourGlassOff, hglassoff)                                                                            \
    X(Fx_HourGlassOn, hglasson)                                                                              \
    X(Fx_MkDir, MkDir)                                                                                       \
    X(Fx_RGBColor, RGBColor)                                                                                 \
    X(Fx_RmDir, RmDir)                                                                                       \
    X(Fx_RmFile, RmFile)                                                                                     \
    X(Fx_SendMsg2QDAR, SendMsg2QDAR)                                                                         \
    X(Fx_SetCADCursor, QxSetCursor)                                                                          \
    X(Fx_SetCWD, SetCurWorkDir)                                                                              \
    X(Fx_WinCtrl, QXWinCtrl)                                                                                 \
    X(Fx_WinMinimize, QXWinMin)                                                                              \
    X(Fx_WinMaximize, QXWinMax)                                                                              \
    X(Fx_WinRectCoords, WinRect)                                                                             \
    X(Fx_WinRestore, QXWinRestore)                                                                           \
    X(Fx_WinSetTitle, QXWinSetTitle)                                                                         \
    X(Fx_DrwWinCtrl, QXDrwWinCtrl)                                                                           \
    X(Fx_DrwWinMinimize, QXDrwWinMin)                                                                        \
    X(Fx_DrwWinMaximize, QXDrwWinMax)                                                                        \
    X(Fx_DrwWinRestore, QXDrwWinRestore)                                                                     \
    X(Fx_DrwWinSetTitle, QXDrwWinSetTitle)                                                                   \
    X(Fx_WriteProfileString, HVQ_WriteProfileString)

#define TOLVANE_DEFINE_PENDING(lispName, exportName)                                                         \
    TOLVANE_EXPORT int exportName() {                                                                        \
        tolvane::TolvaneArgs args;                                                                           \
        kvt_printf("\n%s is not available in this version. ", #lispName);                                    \
        kvt_retnil();                                                                                        \
        return 0;                                                                                            \
    }

TOLVANE_PENDING_FUNCTIONS(TOLVANE_DEFINE_PENDING)
