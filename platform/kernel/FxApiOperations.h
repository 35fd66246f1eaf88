// The operations of the extension API, in the fixed order of the binary interface between the
// program and the extension-side library: one row per operation with its name, the name of its
// export in libKVT, its result, the number of its arguments ("V" when variadic arguments follow)
// and their types. The interface class, the libKVT exports and their C header are all expanded
// from this one list, so that their order cannot drift apart. The header is plain C as well.
//
// Types are the C forms that cross the boundary: wide strings are UTF-16 (kvt_wchar), entity and
// selection-set names point to two 64-bit values, points to three doubles, matrices are 4 by 4
// doubles. The dialog values that the dialog library reads as addresses (its out-parameters, action
// callbacks and client data) are pointer-sized: in the 32-bit design they were 32-bit values, which
// cannot hold an address in this 64-bit build. The host's objects are opaque pointers to C code.
// Drawing-library result-buffer chains are passed as plain pointers; an output chain pointer holds one
// reference for the caller.
#pragma once

#include "kvt_types.h"

// X(name, export, result, arity, argument types...); XK marks the four conversions that the
// kernel implements itself.
#define FX_API_OPERATIONS(X, XK)                                                                             \
    X(RegAppA, kvt_regapp, int, 1, const char*)                                                              \
    X(RegAppW, kvt_regappw, int, 1, const kvt_wchar*)                                                        \
    X(RegisterFunctionA, kvt_register, int, 2, const char*, const char*)                                     \
    X(RegisterFunctionW, kvt_registerw, int, 2, const kvt_wchar*, const kvt_wchar*)                          \
    X(RegisterFunctionExA, kvt_registerfunctionex, int, 3, const char*, const char*, int)                    \
    X(RegisterFunctionExW, kvt_registerfunctionexw, int, 3, const kvt_wchar*, const kvt_wchar*, int)         \
    X(LispRequestNameIntA, kvt_lisprequestnameint, int, 2, const char*, int)                                 \
    X(LispRequestNameIntW, kvt_lisprequestnameintw, int, 2, const kvt_wchar*, int)                           \
    X(LispRequestNameA, kvt_lisprequestname, int, 1, const char*)                                            \
    X(LispRequestNameW, kvt_lisprequestnamew, int, 1, const kvt_wchar*)                                      \
    X(GetAppDataA, kvt_getappdata, int, 3, const char*, char*, int)                                          \
    X(GetAppDataW, kvt_getappdataw, int, 3, const kvt_wchar*, kvt_wchar*, int)                               \
    X(SetAppDataA, kvt_setappdata, int, 2, const char*, const char*)                                         \
    X(SetAppDataW, kvt_setappdataw, int, 2, const kvt_wchar*, const kvt_wchar*)                              \
    X(LoadLispFileA, kvt_loadlispfile, int, 1, const char*)                                                  \
    X(LoadLispFileW, kvt_loadlispfilew, int, 1, const kvt_wchar*)                                            \
    X(LoadExtensionA, kvt_loadextension, int, 1, const char*)                                                \
    X(LoadExtensionW, kvt_loadextensionw, int, 1, const kvt_wchar*)                                          \
    X(UnloadExtensionA, kvt_unloadextension, int, 1, const char*)                                            \
    X(UnloadExtensionW, kvt_unloadextensionw, int, 1, const kvt_wchar*)                                      \
    X(GetArgsA, kvt_getargs, kvt_resbufA*, 0)                                                                \
    X(GetArgsW, kvt_getargsw, kvt_resbufW*, 0)                                                               \
    X(RetInt, kvt_retint, int, 1, int)                                                                       \
    X(RetReal, kvt_retreal, int, 1, double)                                                                  \
    X(RetPoint, kvt_retpoint, int, 1, const double*)                                                         \
    X(RetNil, kvt_retnil, int, 0)                                                                            \
    X(RetT, kvt_rett, int, 0)                                                                                \
    X(RetVoid, kvt_retvoid, int, 0)                                                                          \
    X(RetStrA, kvt_retstr, int, 1, const char*)                                                              \
    X(RetStrW, kvt_retstrw, int, 1, const kvt_wchar*)                                                        \
    X(RetName, kvt_retname, int, 1, const int64_t*)                                                          \
    X(RetListA, kvt_retlist, int, 1, const kvt_resbufA*)                                                     \
    X(RetListW, kvt_retlistw, int, 1, const kvt_resbufW*)                                                    \
    X(RetValA, kvt_retval, int, 1, const kvt_resbufA*)                                                       \
    X(RetValW, kvt_retvalw, int, 1, const kvt_resbufW*)                                                      \
    X(InvokeA, kvt_invoke, int, 2, const kvt_resbufA*, kvt_resbufA**)                                        \
    X(InvokeW, kvt_invokew, int, 2, const kvt_resbufW*, kvt_resbufW**)                                       \
    X(EvaluateLispA, kvt_evaluatelisp, int, 2, const char*, kvt_resbufA**)                                   \
    X(EvaluateLispW, kvt_evaluatelispw, int, 2, const kvt_wchar*, kvt_resbufW**)                             \
    X(LispRequestListA, kvt_lisprequestlist, kvt_resbufA*, 0)                                                \
    X(LispRequestListW, kvt_lisprequestlistw, kvt_resbufW*, 0)                                               \
    X(LoadApplicationA, kvt_loadapplication, int, 1, const char*)                                            \
    X(LoadApplicationW, kvt_loadapplicationw, int, 1, const kvt_wchar*)                                      \
    X(UnloadApplicationA, kvt_unloadapplication, int, 1, const char*)                                        \
    X(UnloadApplicationW, kvt_unloadapplicationw, int, 1, const kvt_wchar*)                                  \
    X(GetSymA, kvt_getsym, int, 2, const char*, kvt_resbufA**)                                               \
    X(GetSymW, kvt_getsymw, int, 2, const kvt_wchar*, kvt_resbufW**)                                         \
    X(PutSymA, kvt_putsym, int, 2, const char*, const kvt_resbufA*)                                          \
    X(PutSymW, kvt_putsymw, int, 2, const kvt_wchar*, const kvt_resbufW*)                                    \
    X(GetUIStringA, kvt_getuistring, int, 2, char*, int)                                                     \
    X(GetUIStringW, kvt_getuistringw, int, 2, kvt_wchar*, int)                                               \
    X(GetToolbarListA, kvt_gettoolbarlist, int, 1, kvt_resbufA**)                                            \
    X(GetToolbarListW, kvt_gettoolbarlistw, int, 1, kvt_resbufW**)                                           \
    X(LoadMenuGroupA, kvt_loadmenugroup, int, 1, const char*)                                                \
    X(LoadMenuGroupW, kvt_loadmenugroupw, int, 1, const kvt_wchar*)                                          \
    X(RemoveToolbarA, kvt_removetoolbar, int, 1, const char*)                                                \
    X(RemoveToolbarW, kvt_removetoolbarw, int, 1, const kvt_wchar*)                                          \
    X(ShowToolbarA, kvt_showtoolbar, int, 1, const char*)                                                    \
    X(ShowToolbarW, kvt_showtoolbarw, int, 1, const kvt_wchar*)                                              \
    X(HideToolbarA, kvt_hidetoolbar, int, 1, const char*)                                                    \
    X(HideToolbarW, kvt_hidetoolbarw, int, 1, const kvt_wchar*)                                              \
    X(ShowToolbarConfig, kvt_showtoolbarconfig, int, 0)                                                      \
    X(GetMatrixToolbarListA, kvt_getmatrixtoolbarlist, int, 1, kvt_resbufA**)                                \
    X(GetMatrixToolbarListW, kvt_getmatrixtoolbarlistw, int, 1, kvt_resbufW**)                               \
    X(AddToolbarToMatrixA, kvt_addtoolbartomatrix, int, 2, const char*, int)                                 \
    X(AddToolbarToMatrixW, kvt_addtoolbartomatrixw, int, 2, const kvt_wchar*, int)                           \
    X(RemoveToolbarFromMatrixA, kvt_removetoolbarfrommatrix, int, 1, const char*)                            \
    X(RemoveToolbarFromMatrixW, kvt_removetoolbarfrommatrixw, int, 1, const kvt_wchar*)                      \
    X(IsMatrixToolbarExpandedA, kvt_ismatrixtoolbarexpanded, int, 2, const char*, int*)                      \
    X(IsMatrixToolbarExpandedW, kvt_ismatrixtoolbarexpandedw, int, 2, const kvt_wchar*, int*)                \
    X(ExpandMatrixToolbarA, kvt_expandmatrixtoolbar, int, 2, const char*, int)                               \
    X(ExpandMatrixToolbarW, kvt_expandmatrixtoolbarw, int, 2, const kvt_wchar*, int)                         \
    X(GetToolbarDockA, kvt_gettoolbardock, int, 2, const char*, int*)                                        \
    X(GetToolbarDockW, kvt_gettoolbardockw, int, 2, const kvt_wchar*, int*)                                  \
    X(DockToolbarA, kvt_docktoolbar, int, 2, const char*, int)                                               \
    X(DockToolbarW, kvt_docktoolbarw, int, 2, const kvt_wchar*, int)                                         \
    X(GetMatrixDockA, kvt_getmatrixdock, int, 1, int*)                                                       \
    X(GetMatrixDockW, kvt_getmatrixdockw, int, 1, int*)                                                      \
    X(SetMatrixDockA, kvt_setmatrixdock, int, 1, int)                                                        \
    X(SetMatrixDockW, kvt_setmatrixdockw, int, 1, int)                                                       \
    X(ShowAllToolbarsA, kvt_showalltoolbars, int, 1, int)                                                    \
    X(ShowAllToolbarsW, kvt_showalltoolbarsw, int, 1, int)                                                   \
    X(ToolbarExistsA, kvt_toolbarexists, int, 2, const char*, bool*)                                         \
    X(ToolbarExistsW, kvt_toolbarexistsw, int, 2, const kvt_wchar*, bool*)                                   \
    X(SetToolbarPositionA, kvt_settoolbarposition, int, 6, const char*, int, int, int, int, int)             \
    X(SetToolbarPositionW, kvt_settoolbarpositionw, int, 6, const kvt_wchar*, int, int, int, int, int)       \
    X(AlertA, kvt_alert, int, 1, const char*)                                                                \
    X(AlertW, kvt_alertw, int, 1, const kvt_wchar*)                                                          \
    X(FailA, kvt_fail, void, 1, const char*)                                                                 \
    X(FailW, kvt_failw, void, 1, const kvt_wchar*)                                                           \
    X(VBuildListA, kvt_vbuildlist, kvt_resbufA*, 2, int, va_list)                                            \
    X(BuildListA, kvt_buildlist, kvt_resbufA*, 1V, int)                                                      \
    X(VBuildListW, kvt_vbuildlistw, kvt_resbufW*, 2, int, va_list)                                           \
    X(BuildListW, kvt_buildlistw, kvt_resbufW*, 1V, int)                                                     \
    X(NewRbA, kvt_newrb, kvt_resbufA*, 1, int)                                                               \
    X(NewRbW, kvt_newrbw, kvt_resbufW*, 1, int)                                                              \
    X(CopyResbufA, kvt_copyresbuf, int, 2, const kvt_resbufA*, kvt_resbufA**)                                \
    X(CopyResbufW, kvt_copyresbufw, int, 2, const kvt_resbufW*, kvt_resbufW**)                               \
    X(RelRbA, kvt_relrb, int, 1, kvt_resbufA*)                                                               \
    X(RelRbW, kvt_relrbw, int, 1, kvt_resbufW*)                                                              \
    X(VCommandA, kvt_vcommand, int, 2, int, va_list)                                                         \
    X(CommandA, kvt_command, int, 1V, int)                                                                   \
    X(VCommandW, kvt_vcommandw, int, 2, int, va_list)                                                        \
    X(CommandW, kvt_commandw, int, 1V, int)                                                                  \
    X(CmdA, kvt_cmd, int, 1, const kvt_resbufA*)                                                             \
    X(CmdW, kvt_cmdw, int, 1, const kvt_resbufW*)                                                            \
    X(SetCommandContextValue, kvt_setcommandcontextvalue, int, 1, int)                                       \
    X(RedefineCommandA, kvt_redefinecommand, int, 1, const char*)                                            \
    X(RedefineCommandW, kvt_redefinecommandw, int, 1, const kvt_wchar*)                                      \
    X(UndefineCommandA, kvt_undefinecommand, int, 1, const char*)                                            \
    X(UndefineCommandW, kvt_undefinecommandw, int, 1, const kvt_wchar*)                                      \
    X(GetCommandNameA, kvt_getcommandname, int, 2, const char*, char**)                                      \
    X(GetCommandNameW, kvt_getcommandnamew, int, 2, const kvt_wchar*, kvt_wchar**)                           \
    X(IsValidNameA, kvt_isvalidname, int, 2, const char*, int)                                               \
    X(IsValidNameW, kvt_isvalidnamew, int, 2, const kvt_wchar*, int)                                         \
    X(ResolveSpecialNameA, kvt_resolvespecialname, int, 2, const char*, char*)                               \
    X(ResolveSpecialNameW, kvt_resolvespecialnamew, int, 2, const kvt_wchar*, kvt_wchar*)                    \
    X(GetEnvA, kvt_getenv, int, 5, const char*, const char*, const char*, int, char*)                        \
    X(GetEnvW, kvt_getenvw, int, 5, const kvt_wchar*, const kvt_wchar*, const kvt_wchar*, int, kvt_wchar*)   \
    X(SetEnvA, kvt_setenv, int, 2, const char*, const char*)                                                 \
    X(SetEnvW, kvt_setenvw, int, 2, const kvt_wchar*, const kvt_wchar*)                                      \
    X(StrMallocA, kvt_strmalloc, char*, 1, int)                                                              \
    X(StrMallocW, kvt_strmallocw, kvt_wchar*, 1, int)                                                        \
    X(StrFreeA, kvt_strfree, void, 1, char*)                                                                 \
    X(StrFreeW, kvt_strfreew, void, 1, kvt_wchar*)                                                           \
    X(Malloc, kvt_malloc, void*, 1, int)                                                                     \
    X(Free, kvt_free, void, 1, void*)                                                                        \
    X(IsAlpha, kvt_isalpha, int, 1, int)                                                                     \
    X(IsUpper, kvt_isupper, int, 1, int)                                                                     \
    X(IsLower, kvt_islower, int, 1, int)                                                                     \
    X(IsDigit, kvt_isdigit, int, 1, int)                                                                     \
    X(IsXDigit, kvt_isxdigit, int, 1, int)                                                                   \
    X(IsSpace, kvt_isspace, int, 1, int)                                                                     \
    X(IsPunct, kvt_ispunct, int, 1, int)                                                                     \
    X(IsAlNum, kvt_isalnum, int, 1, int)                                                                     \
    X(IsPrint, kvt_isprint, int, 1, int)                                                                     \
    X(IsGraph, kvt_isgraph, int, 1, int)                                                                     \
    X(IsCntrl, kvt_iscntrl, int, 1, int)                                                                     \
    X(ToUpper, kvt_toupper, int, 1, int)                                                                     \
    X(ToLower, kvt_tolower, int, 1, int)                                                                     \
    X(NotifyAppsStr, kvt_notifyappsstr, int, 2, int, const kvt_wchar*)                                       \
    X(NotifyAppsInt, kvt_notifyappsint, int, 2, int, int)                                                    \
    X(SetVarA, kvt_setvar, int, 2, const char*, const kvt_resbufA*)                                          \
    X(SetVarW, kvt_setvarw, int, 2, const kvt_wchar*, const kvt_resbufW*)                                    \
    X(GetVarA, kvt_getvar, int, 2, const char*, kvt_resbufA*)                                                \
    X(GetVarW, kvt_getvarw, int, 2, const kvt_wchar*, kvt_resbufW*)                                          \
    X(CvUnitA, kvt_cvunit, int, 4, double, const char*, const char*, double*)                                \
    X(CvUnitW, kvt_cvunitw, int, 4, double, const kvt_wchar*, const kvt_wchar*, double*)                     \
    X(AngToSA, kvt_angtos, int, 5, double, int, int, char*, int)                                             \
    X(AngToSW, kvt_angtosw, int, 5, double, int, int, kvt_wchar*, int)                                       \
    X(RToSA, kvt_rtos, int, 5, double, int, int, char*, int)                                                 \
    X(RToSW, kvt_rtosw, int, 5, double, int, int, kvt_wchar*, int)                                           \
    X(AngToFA, kvt_angtof, int, 3, const char*, int, double*)                                                \
    X(AngToFW, kvt_angtofw, int, 3, const kvt_wchar*, int, double*)                                          \
    X(DistOfA, kvt_distof, int, 3, const char*, int, double*)                                                \
    X(DistOfW, kvt_distofw, int, 3, const kvt_wchar*, int, double*)                                          \
    X(ReadRealA, kvt_readreal, int, 2, const char*, double*)                                                 \
    X(ReadRealW, kvt_readrealw, int, 2, const kvt_wchar*, double*)                                           \
    X(WcMatchA, kvt_wcmatch, int, 2, const char*, const char*)                                               \
    X(WcMatchW, kvt_wcmatchw, int, 2, const kvt_wchar*, const kvt_wchar*)                                    \
    X(PromptA, kvt_prompt, int, 1, const char*)                                                              \
    X(PromptW, kvt_promptw, int, 1, const kvt_wchar*)                                                        \
    X(VPrintfA, kvt_vprintf, int, 2, const char*, va_list)                                                   \
    X(PrintfA, kvt_printf, int, 1V, const char*)                                                             \
    X(VPrintfW, kvt_vprintfw, int, 2, const kvt_wchar*, va_list)                                             \
    X(PrintfW, kvt_printfw, int, 1V, const kvt_wchar*)                                                       \
    X(GraphScr, kvt_graphscr, int, 0)                                                                        \
    X(TextScr, kvt_textscr, int, 0)                                                                          \
    X(TextPage, kvt_textpage, int, 0)                                                                        \
    X(ClearTextScr, kvt_cleartextscr, int, 0)                                                                \
    X(ActivateProgressBarA, kvt_activate_progress_bar, int, 1, const char*)                                  \
    X(ActivateProgressBarW, kvt_activate_progress_barw, int, 1, const kvt_wchar*)                            \
    X(HideProgressBar, kvt_hide_progress_bar, int, 0)                                                        \
    X(SetProgressState, kvt_set_progress_state, int, 1, int)                                                 \
    X(IsEntityValid, kvt_isentityvalid, int, 1, const int64_t*)                                              \
    X(SsGetA, kvt_ssget, int, 5, const char*, const void*, const void*, const kvt_resbufA*, int64_t*)        \
    X(SsGetW, kvt_ssgetw, int, 5, const kvt_wchar*, const void*, const void*, const kvt_resbufW*, int64_t*)  \
    X(SsFree, kvt_ssfree, int, 1, const int64_t*)                                                            \
    X(SsLength, kvt_sslength, int, 2, const int64_t*, int32_t*)                                              \
    X(SsAdd, kvt_ssadd, int, 3, const int64_t*, const int64_t*, int64_t*)                                    \
    X(SsName, kvt_ssname, int, 3, const int64_t*, int32_t, int64_t*)                                         \
    X(SsNameXA, kvt_ssnamex, int, 4, kvt_resbufA**, const int64_t*, int32_t, int)                            \
    X(SsNameXW, kvt_ssnamexw, int, 4, kvt_resbufW**, const int64_t*, int32_t, int)                           \
    X(SsDocumentNumber, kvt_ssdocumentnumber, int, 2, const int64_t*, int32_t*)                              \
    X(SsMemb, kvt_ssmemb, int, 2, const int64_t*, const int64_t*)                                            \
    X(SsDel, kvt_ssdel, int, 2, const int64_t*, const int64_t*)                                              \
    X(SsDelFromAll, kvt_ssdelfromall, int, 1, const int64_t*)                                                \
    X(XformSs, kvt_xformss, int, 2, const int64_t*, const kvt_matrix)                                        \
    X(RestypeValueType, kvt_restypevaluetype, int, 1, int)                                                   \
    X(SsAddRef, kvt_ssaddref, int, 1, const int64_t*)                                                        \
    X(EntNext, kvt_entnext, int, 2, const int64_t*, int64_t*)                                                \
    X(EntWalk, kvt_entwalk, int, 2, int, int64_t*)                                                           \
    X(EntLast, kvt_entlast, int, 1, int64_t*)                                                                \
    X(EntDel, kvt_entdel, int, 1, const int64_t*)                                                            \
    X(EntGetA, kvt_entget, kvt_resbufA*, 2, const int64_t*, int)                                             \
    X(EntGetW, kvt_entgetw, kvt_resbufW*, 2, const int64_t*, int)                                            \
    X(EntGetXA, kvt_entgetx, kvt_resbufA*, 3, const int64_t*, const kvt_resbufA*, int)                       \
    X(EntGetXW, kvt_entgetxw, kvt_resbufW*, 3, const int64_t*, const kvt_resbufW*, int)                      \
    X(EntModA, kvt_entmod, int, 1, const kvt_resbufA*)                                                       \
    X(EntModW, kvt_entmodw, int, 1, const kvt_resbufW*)                                                      \
    X(EntMakeA, kvt_entmake, int, 1, const kvt_resbufA*)                                                     \
    X(EntMakeW, kvt_entmakew, int, 1, const kvt_resbufW*)                                                    \
    X(EntMakeXA, kvt_entmakex, int, 2, const kvt_resbufA*, int64_t*)                                         \
    X(EntMakeXW, kvt_entmakexw, int, 2, const kvt_resbufW*, int64_t*)                                        \
    X(EntUpd, kvt_entupd, int, 1, const int64_t*)                                                            \
    X(IsEntity, kvt_isentity, int, 1, const int64_t*)                                                        \
    X(EntSelA, kvt_entsel, int, 3, const char*, int64_t*, double*)                                           \
    X(EntSelW, kvt_entselw, int, 3, const kvt_wchar*, int64_t*, double*)                                     \
    X(NEntSelA, kvt_nentsel, int, 5, const char*, int64_t*, double*, kvt_matrix, kvt_resbufA**)              \
    X(NEntSelW, kvt_nentselw, int, 5, const kvt_wchar*, int64_t*, double*, kvt_matrix, kvt_resbufW**)        \
    X(NEntSelPA, kvt_nentselp, int, 6, const char*, int64_t*, double*, int, kvt_matrix, kvt_resbufA**)       \
    X(NEntSelPW, kvt_nentselpw, int, 6, const kvt_wchar*, int64_t*, double*, int, kvt_matrix, kvt_resbufW**) \
    X(ReservedStub, kvt_reservedstub, int, 2, int, int)                                                      \
    X(TblNextA, kvt_tblnext, kvt_resbufA*, 2, const char*, int)                                              \
    X(TblNextW, kvt_tblnextw, kvt_resbufW*, 2, const kvt_wchar*, int)                                        \
    X(TblSearchA, kvt_tblsearch, kvt_resbufA*, 3, const char*, const char*, int)                             \
    X(TblSearchW, kvt_tblsearchw, kvt_resbufW*, 3, const kvt_wchar*, const kvt_wchar*, int)                  \
    X(TblObjNameA, kvt_tblobjname, int, 3, const char*, const char*, int64_t*)                               \
    X(TblObjNameW, kvt_tblobjnamew, int, 3, const kvt_wchar*, const kvt_wchar*, int64_t*)                    \
    X(TblModA, kvt_tblmod, int, 1, const kvt_resbufA*)                                                       \
    X(TblModW, kvt_tblmodw, int, 1, const kvt_resbufW*)                                                      \
    X(TblMakeA, kvt_tblmake, int, 1, const kvt_resbufA*)                                                     \
    X(TblMakeW, kvt_tblmakew, int, 1, const kvt_resbufW*)                                                    \
    X(TblSetCurrentA, kvt_tblsetcurrent, int, 2, const char*, const char*)                                   \
    X(TblSetCurrentW, kvt_tblsetcurrentw, int, 2, const kvt_wchar*, const kvt_wchar*)                        \
    X(TblRenameA, kvt_tblrename, int, 3, const char*, const char*, const char*)                              \
    X(TblRenameW, kvt_tblrenamew, int, 3, const kvt_wchar*, const kvt_wchar*, const kvt_wchar*)              \
    X(TblDelA, kvt_tbldel, int, 2, const char*, const char*)                                                 \
    X(TblDelW, kvt_tbldelw, int, 2, const kvt_wchar*, const kvt_wchar*)                                      \
    X(TblStubA, kvt_tblstub, int, 2, const char*, int)                                                       \
    X(TblStubW, kvt_tblstubw, int, 2, const kvt_wchar*, int)                                                 \
    X(TblPurgeCheckA, kvt_tblpurgecheck, int, 2, const char*, const char*)                                   \
    X(TblPurgeCheckW, kvt_tblpurgecheckw, int, 2, const kvt_wchar*, const kvt_wchar*)                        \
    X(Inters, kvt_inters, int, 6, const double*, const double*, const double*, const double*, int, double*)  \
    X(Angle, kvt_angle, double, 2, const double*, const double*)                                             \
    X(Distance, kvt_distance, double, 2, const double*, const double*)                                       \
    X(Polar, kvt_polar, void, 4, const double*, double, double, double*)                                     \
    X(InitGetA, kvt_initget, int, 2, int, const char*)                                                       \
    X(InitGetW, kvt_initgetw, int, 2, int, const kvt_wchar*)                                                 \
    X(GetAngleA, kvt_getangle, int, 3, const double*, const char*, double*)                                  \
    X(GetAngleW, kvt_getanglew, int, 3, const double*, const kvt_wchar*, double*)                            \
    X(GetCornerA, kvt_getcorner, int, 3, const double*, const char*, double*)                                \
    X(GetCornerW, kvt_getcornerw, int, 3, const double*, const kvt_wchar*, double*)                          \
    X(GetDistA, kvt_getdist, int, 3, const double*, const char*, double*)                                    \
    X(GetDistW, kvt_getdistw, int, 3, const double*, const kvt_wchar*, double*)                              \
    X(GetOrientA, kvt_getorient, int, 3, const double*, const char*, double*)                                \
    X(GetOrientW, kvt_getorientw, int, 3, const double*, const kvt_wchar*, double*)                          \
    X(GetPointA, kvt_getpoint, int, 3, const double*, const char*, double*)                                  \
    X(GetPointW, kvt_getpointw, int, 3, const double*, const kvt_wchar*, double*)                            \
    X(GetIntA, kvt_getint, int, 2, const char*, int*)                                                        \
    X(GetIntW, kvt_getintw, int, 2, const kvt_wchar*, int*)                                                  \
    X(GetKwordA, kvt_getkword, int, 3, const char*, char*, int)                                              \
    X(GetKwordW, kvt_getkwordw, int, 3, const kvt_wchar*, kvt_wchar*, int)                                   \
    X(GetRealA, kvt_getreal, int, 2, const char*, double*)                                                   \
    X(GetRealW, kvt_getrealw, int, 2, const kvt_wchar*, double*)                                             \
    X(GetInputA, kvt_getinput, int, 2, char*, int)                                                           \
    X(GetInputW, kvt_getinputw, int, 2, kvt_wchar*, int)                                                     \
    X(GetStringA, kvt_getstring, int, 4, int, const char*, char*, int)                                       \
    X(GetStringW, kvt_getstringw, int, 4, int, const kvt_wchar*, kvt_wchar*, int)                            \
    X(ClearErrorStub, kvt_clearerrorstub, void, 0)                                                           \
    X(UsrBrk, kvt_usrbrk, int, 0)                                                                            \
    X(MenuCmdA, kvt_menucmd, int, 1, const char*)                                                            \
    X(MenuCmdW, kvt_menucmdw, int, 1, const kvt_wchar*)                                                      \
    X(FindFileA, kvt_findfile, int, 2, const char*, char*)                                                   \
    X(FindFileW, kvt_findfilew, int, 2, const kvt_wchar*, kvt_wchar*)                                        \
    X(GetFiledA, kvt_getfiled, int, 5, const char*, const char*, const char*, int, kvt_resbufA*)             \
    X(GetFiledW, kvt_getfiledw, int, 5, const kvt_wchar*, const kvt_wchar*, const kvt_wchar*, int,           \
      kvt_resbufW*)                                                                                          \
    X(HandEntA, kvt_handent, int, 2, const char*, int64_t*)                                                  \
    X(HandEntW, kvt_handentw, int, 2, const kvt_wchar*, int64_t*)                                            \
    X(TransA, kvt_trans, int, 5, const double*, const kvt_resbufA*, const kvt_resbufA*, int, double*)        \
    X(TransW, kvt_transw, int, 5, const double*, const kvt_resbufW*, const kvt_resbufW*, int, double*)       \
    X(Redraw, kvt_redraw, int, 2, const int64_t*, int)                                                       \
    X(RegenView, kvt_regenview, int, 0)                                                                      \
    X(GrReadA, kvt_grread, int, 4, int, int*, kvt_resbufA*, int)                                             \
    X(GrReadW, kvt_grreadw, int, 4, int, int*, kvt_resbufW*, int)                                            \
    X(ReservedGraphicsFirst, kvt_reservedgraphicsfirst, int, 0)                                              \
    X(ReservedGraphicsSecond, kvt_reservedgraphicssecond, int, 0)                                            \
    X(GrDraw, kvt_grdraw, int, 4, const double*, const double*, int, int)                                    \
    X(GrVecsA, kvt_grvecs, int, 2, const kvt_resbufA*, const kvt_matrix)                                     \
    X(GrVecsW, kvt_grvecsw, int, 2, const kvt_resbufW*, const kvt_matrix)                                    \
    X(GrTextA, kvt_grtext, int, 3, const char*, int, int)                                                    \
    X(GrTextW, kvt_grtextw, int, 3, const kvt_wchar*, int, int)                                              \
    X(ReservedGraphicsThird, kvt_reservedgraphicsthird, int, 0)                                              \
    X(OsnapA, kvt_osnap, int, 3, const double*, const char*, double*)                                        \
    X(OsnapW, kvt_osnapw, int, 3, const double*, const kvt_wchar*, double*)                                  \
    X(OsnapByFlags, kvt_osnapbyflags, int, 3, const double*, short, double*)                                 \
    X(OsnapModeFlagsA, kvt_osnapmodeflags, int, 2, const char*, short*)                                      \
    X(OsnapModeFlagsW, kvt_osnapmodeflagsw, int, 2, const kvt_wchar*, short*)                                \
    X(ReservedOsnap, kvt_reservedosnap, int, 3, int, int, int)                                               \
    X(TextBoxA, kvt_textbox, int, 3, const kvt_resbufA*, double*, double*)                                   \
    X(TextBoxW, kvt_textboxw, int, 3, const kvt_resbufW*, double*, double*)                                  \
    X(GetCurrMousePos, kvt_getcurr_mousepos, int, 1, double*)                                                \
    X(DragGenA, kvt_draggen, int, 5, const int64_t*, const char*, int, kvt_drag_callback, double*)           \
    X(DragGenW, kvt_draggenw, int, 5, const int64_t*, const kvt_wchar*, int, kvt_drag_callback, double*)     \
    X(GrPolylineA, kvt_grpolyline, int, 2, int, const kvt_resbufA*)                                          \
    X(GrPolylineW, kvt_grpolylinew, int, 2, int, const kvt_resbufW*)                                         \
    X(GrClear, kvt_grclear, int, 0)                                                                          \
    X(ReservedViewFirst, kvt_reservedviewfirst, int, 1, int)                                                 \
    X(ReservedViewSecond, kvt_reservedviewsecond, int, 1, int)                                               \
    X(ReservedDocumentFirst, kvt_reserveddocumentfirst, int, 1, int)                                         \
    X(ReservedDocumentSecond, kvt_reserveddocumentsecond, int, 1, int)                                       \
    X(NewFromTemplateA, kvt_newfromtemplate, int, 2, const char*, const char*)                               \
    X(NewFromTemplateW, kvt_newfromtemplatew, int, 2, const kvt_wchar*, const kvt_wchar*)                    \
    X(NewDrawingA, kvt_newdrawing, int, 2, const char*, const char*)                                         \
    X(NewDrawingW, kvt_newdrawingw, int, 2, const kvt_wchar*, const kvt_wchar*)                              \
    X(OpenDocumentA, kvt_opendocument, int, 2, const char*, int)                                             \
    X(OpenDocumentW, kvt_opendocumentw, int, 2, const kvt_wchar*, int)                                       \
    X(LoadDrawingA, kvt_loaddrawing, int, 2, const char*, int)                                               \
    X(LoadDrawingW, kvt_loaddrawingw, int, 2, const kvt_wchar*, int)                                         \
    X(SaveDrawing, kvt_savedrawing, int, 0)                                                                  \
    X(SaveAsA, kvt_saveas, int, 1, const char*)                                                              \
    X(SaveAsW, kvt_saveasw, int, 1, const kvt_wchar*)                                                        \
    X(CloseDrawing, kvt_zvkclose, int, 1, int)                                                               \
    X(ReservedDocumentThird, kvt_reserveddocumentthird, int, 0)                                              \
    X(GetDocumentListA, kvt_getdocumentlist, int, 1, kvt_resbufA**)                                          \
    X(GetDocumentListW, kvt_getdocumentlistw, int, 1, kvt_resbufW**)                                         \
    X(ReservedDocumentFourth, kvt_reserveddocumentfourth, int, 4, int, int, int, int)                        \
    X(ReservedDocumentFifth, kvt_reserveddocumentfifth, int, 4, int, int, int, int)                          \
    X(ReservedDocumentSixth, kvt_reserveddocumentsixth, int, 2, int, int)                                    \
    X(ReservedDocumentSeventh, kvt_reserveddocumentseventh, int, 2, int, int)                                \
    X(ReservedDocumentStringA, kvt_reserveddocumentstring, int, 3, const char*, int, int)                    \
    X(ReservedDocumentStringW, kvt_reserveddocumentstringw, int, 3, const kvt_wchar*, int, int)              \
    X(ColorDialog, kvt_colordialog, int, 4, int, int, int, int*)                                             \
    X(GetViewColorValue, kvt_getviewcolorvalue, int, 1, int*)                                                \
    X(GetColorRef, kvt_getcolorref, int, 2, int, int*)                                                       \
    X(SetColorRef, kvt_setcolorref, int, 3, int, int, int*)                                                  \
    X(GetDesktopColor, kvt_getdesktopcolor, int, 2, int, short*)                                             \
    X(SetDesktopColor, kvt_setdesktopcolor, int, 2, int, int)                                                \
    X(AciToRgb, kvt_acitorgb, int, 1, int)                                                                   \
    X(GetCurrentDrawingA, kvt_getcurrentdrawing, int, 1, kvt_resbufA**)                                      \
    X(GetCurrentDrawingW, kvt_getcurrentdrawingw, int, 1, kvt_resbufW**)                                     \
    X(Set3dView, kvt_set3dview, int, 6, int, int, const double*, const double*, const double*, double)       \
    X(SetViewportConfigA, kvt_setviewportconfig, int, 2, const kvt_resbufA*, int)                            \
    X(SetViewportConfigW, kvt_setviewportconfigw, int, 2, const kvt_resbufW*, int)                           \
    X(GetCurrentViewport, kvt_getcurrentviewport, int, 2, short*, short*)                                    \
    X(SetCurrentViewport, kvt_setcurrentviewport, int, 2, int, int)                                          \
    X(GetDrawingExtents, kvt_getdrawingextents, int, 2, int, int)                                            \
    X(GetHandle, kvt_gethandle, int, 2, kvt_hwnd*, kvt_hwnd*)                                                \
    X(ReservedTwoStringsA, kvt_reservedtwostrings, int, 2, const char*, const char*)                         \
    X(ReservedTwoStringsW, kvt_reservedtwostringsw, int, 2, const kvt_wchar*, const kvt_wchar*)              \
    X(ActivateDocumentByNumber, kvt_setcursor, int, 14, int, int, int, int, int, int, int, int, int, int,    \
      int, int, int, int)                                                                                    \
    X(ReservedDocumentByNumber, kvt_getcursor, int, 2, int, void*)                                           \
    X(PolylineSplineFit, kvt_poly2bspline, int, 2, const int64_t*, int)                                      \
    X(PolylineDecurve, kvt_bspline2poly, int, 1, const int64_t*)                                             \
    X(PolylineEdit, kvt_poly2catrom_2d, int, 3, const int64_t*, int, double)                                 \
    X(PolylineDecurveStatus, kvt_catrom2poly_2d, int, 1, const int64_t*)                                     \
    X(InputA, kvt_input, kvt_resbufA*, 2, const char*, int)                                                  \
    X(InputW, kvt_inputw, kvt_resbufW*, 2, const kvt_wchar*, int)                                            \
    X(BoundingBox, kvt_boundingbox, int, 3, const int64_t*, double*, double*)                                \
    X(ReservedNoArgs, kvt_reservednoargs, int, 4, int, int, int, int)                                        \
    X(ReservedDocumentCallA, kvt_reserveddocumentcall, int, 8, const char*, int, int, int, int, int, int,    \
      int)                                                                                                   \
    X(ReservedDocumentCallW, kvt_reserveddocumentcallw, int, 8, const kvt_wchar*, int, int, int, int, int,   \
      int, int)                                                                                              \
    X(AddSelectHookA, kvt_addselecthook, int, 2, kvt_entity_hook, const char*)                               \
    X(AddSelectHookW, kvt_addselecthookw, int, 2, kvt_entity_hook, const kvt_wchar*)                         \
    X(SetSelectSetHook, kvt_setselectsethook, int, 2, kvt_selset_hook, kvt_selset_hook*)                     \
    X(RemoveSelectHook, kvt_removeselecthook, int, 1, kvt_entity_hook)                                       \
    X(ClearSelectSetHook, kvt_clearselectsethook, int, 0)                                                    \
    X(ClearSelectHooks, kvt_clearselecthooks, int, 0)                                                        \
    X(SetMouseHook, kvt_setmousehook, int, 2, kvt_mouse_hook, int)                                           \
    X(ClearMouseHook, kvt_clearmousehook, int, 0)                                                            \
    X(AddDatabaseHookA, kvt_adddatabasehook, int, 2, kvt_entity_hook, const char*)                           \
    X(AddDatabaseHookW, kvt_adddatabasehookw, int, 2, kvt_entity_hook, const kvt_wchar*)                     \
    X(RemoveDatabaseHook, kvt_removedatabasehook, int, 1, kvt_entity_hook)                                   \
    X(ClearDatabaseHooks, kvt_cleardatabasehooks, int, 0)                                                    \
    X(GetHookEntity, kvt_gethookentity, int, 2, const int64_t*, int64_t*)                                    \
    X(HookEntGetA, kvt_hookentget, kvt_resbufA*, 2, const int64_t*, int)                                     \
    X(HookEntGetW, kvt_hookentgetw, kvt_resbufW*, 2, const int64_t*, int)                                    \
    X(HookEntModA, kvt_hookentmod, int, 1, const kvt_resbufA*)                                               \
    X(HookEntModW, kvt_hookentmodw, int, 1, const kvt_resbufW*)                                              \
    X(GetHookReason, kvt_gethookreason, int, 0)                                                              \
    X(IsDatabaseHookActive, kvt_isdatabasehookactive, int, 0)                                                \
    X(IsDatabaseHookActiveAgain, kvt_isdatabasehookactiveagain, int, 0)                                      \
    X(GetMouseHookMask, kvt_getmousehookmask, int, 0)                                                        \
    X(DefineCommandA, kvt_definecommand, int, 3, const char*, const char*, const char*)                      \
    X(DefineCommandW, kvt_definecommandw, int, 3, const kvt_wchar*, const kvt_wchar*, const kvt_wchar*)      \
    X(ReservedCommandA, kvt_reservedcommand, int, 4, const char*, const char*, const char*, int)             \
    X(ReservedCommandW, kvt_reservedcommandw, int, 4, const kvt_wchar*, const kvt_wchar*, const kvt_wchar*,  \
      int)                                                                                                   \
    X(ReservedCommandQueryA, kvt_reservedcommandquery, unsigned short, 2, const char*, const char*)          \
    X(ReservedCommandQueryW, kvt_reservedcommandqueryw, int, 2, const kvt_wchar*, const kvt_wchar*)          \
    X(ReservedCommandPairA, kvt_reservedcommandpair, int, 2, const char*, const char*)                       \
    X(ReservedCommandPairW, kvt_reservedcommandpairw, int, 2, const kvt_wchar*, const kvt_wchar*)            \
    X(EraseSs, kvt_erasess, int, 1, const int64_t*)                                                          \
    X(EraseAll, kvt_eraseall, int, 0)                                                                        \
    X(ClearUndo, kvt_clearundo, int, 0)                                                                      \
    X(SsSetFirst, kvt_sssetfirst, int, 1, const int64_t*)                                                    \
    X(ReservedFirst, kvt_reservedfirst, int, 3, int, int, int)                                               \
    X(ReservedSecond, kvt_reservedsecond, int, 3, int, int, int)                                             \
    X(ReservedEntity, kvt_reservedentity, int, 4, const int64_t*, int, int, int)                             \
    X(ReservedListA, kvt_reservedlist, int, 1, kvt_resbufA**)                                                \
    X(ReservedListW, kvt_reservedlistw, int, 1, kvt_resbufW**)                                               \
    X(CreateImageTracker, kvt_createimagetracker, void*, 7, double, double, double, double, int,             \
      kvt_image_painter, int)                                                                                \
    X(DeleteImageTracker, kvt_deleteimagetracker, int, 1, void*)                                             \
    X(ReservedThird, kvt_reservedthird, int, 2, int, int)                                                    \
    X(ReservedClearError, kvt_reservedclearerror, void, 1, int)                                              \
    X(ReservedDocumentLookup, kvt_reserveddocumentlookup, int, 3, int, int, int)                             \
    X(ReservedFourth, kvt_reservedfourth, int, 1, int)                                                       \
    X(ReservedFifth, kvt_reservedfifth, void, 0)                                                             \
    X(ReservedSixth, kvt_reservedsixth, int, 1, int)                                                         \
    X(ReservedSeventh, kvt_reservedseventh, int, 6, int, int, int, int, int, int)                            \
    X(ReservedEighth, kvt_reservedeighth, int, 0)                                                            \
    X(GetConfStringA, kvt_getconfstring, int, 5, const char*, const char*, const char*, char*, int)          \
    X(GetConfStringW, kvt_getconfstringw, int, 5, const kvt_wchar*, const kvt_wchar*, const kvt_wchar*,      \
      kvt_wchar*, int)                                                                                       \
    X(GetConfIntA, kvt_getconfint, int, 3, const char*, const char*, int)                                    \
    X(GetConfIntW, kvt_getconfintw, int, 3, const kvt_wchar*, const kvt_wchar*, int)                         \
    X(SetConfStringA, kvt_setconfstring, int, 3, const char*, const char*, const char*)                      \
    X(SetConfStringW, kvt_setconfstringw, int, 3, const kvt_wchar*, const kvt_wchar*, const kvt_wchar*)      \
    X(SetConfIntA, kvt_setconfint, int, 3, const char*, const char*, int)                                    \
    X(SetConfIntW, kvt_setconfintw, int, 3, const kvt_wchar*, const kvt_wchar*, int)                         \
    X(RegDeleteA, kvt_regdelete, int, 2, const char*, const char*)                                           \
    X(RegDeleteW, kvt_regdeletew, int, 2, const kvt_wchar*, const kvt_wchar*)                                \
    X(RegEnumKeysA, kvt_regenumkeys, kvt_resbufA*, 2, const char*, int)                                      \
    X(RegEnumKeysW, kvt_regenumkeysw, kvt_resbufW*, 2, const kvt_wchar*, int)                                \
    X(RegQueryA, kvt_regquery, kvt_resbufA*, 2, const char*, const char*)                                    \
    X(RegQueryW, kvt_regqueryw, kvt_resbufW*, 2, const kvt_wchar*, const kvt_wchar*)                         \
    X(RegSetA, kvt_regset, int, 3, const char*, const char*, const char*)                                    \
    X(RegSetW, kvt_regsetw, int, 3, const kvt_wchar*, const kvt_wchar*, const kvt_wchar*)                    \
    X(DeleteFileA, kvt_deletefile, int, 1, const char*)                                                      \
    X(DeleteFileW, kvt_deletefilew, int, 1, const kvt_wchar*)                                                \
    X(CopyFileA, kvt_copyfile, int, 4, const char*, const char*, int, int32_t*)                              \
    X(CopyFileW, kvt_copyfilew, int, 4, const kvt_wchar*, const kvt_wchar*, int, int32_t*)                   \
    X(RenameFileA, kvt_renamefile, int, 2, const char*, const char*)                                         \
    X(RenameFileW, kvt_renamefilew, int, 2, const kvt_wchar*, const kvt_wchar*)                              \
    X(GetFileSizeA, kvt_getfilesize, int, 2, const char*, int32_t*)                                          \
    X(GetFileSizeW, kvt_getfilesizew, int, 2, const kvt_wchar*, int32_t*)                                    \
    X(GetFileDateA, kvt_getfiledate, int, 9, const char*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*,  \
      int32_t*, int32_t*, int32_t*)                                                                          \
    X(GetFileDateW, kvt_getfiledatew, int, 9, const kvt_wchar*, int32_t*, int32_t*, int32_t*, int32_t*,      \
      int32_t*, int32_t*, int32_t*, int32_t*)                                                                \
    X(IsDirectoryA, kvt_isdirectory, int, 1, const char*)                                                    \
    X(IsDirectoryW, kvt_isdirectoryw, int, 1, const kvt_wchar*)                                              \
    X(ListDirectoryA, kvt_listdirectory, int, 4, const char*, const char*, int, kvt_resbufA**)               \
    X(ListDirectoryW, kvt_listdirectoryw, int, 4, const kvt_wchar*, const kvt_wchar*, int, kvt_resbufW**)    \
    X(GetFilePathA, kvt_getfilepath, int, 3, const char*, char*, int)                                        \
    X(GetFilePathW, kvt_getfilepathw, int, 3, const kvt_wchar*, kvt_wchar*, int)                             \
    X(GetFileBaseNameA, kvt_getfilebasename, int, 3, const char*, char*, int)                                \
    X(GetFileBaseNameW, kvt_getfilebasenamew, int, 3, const kvt_wchar*, kvt_wchar*, int)                     \
    X(GetFileSuffixA, kvt_getfilesuffix, int, 3, const char*, char*, int)                                    \
    X(GetFileSuffixW, kvt_getfilesuffixw, int, 3, const kvt_wchar*, kvt_wchar*, int)                         \
    X(TempFileNameA, kvt_tempfilename, int, 5, const char*, const char*, const char*, char*, int)            \
    X(TempFileNameW, kvt_tempfilenamew, int, 5, const kvt_wchar*, const kvt_wchar*, const kvt_wchar*,        \
      kvt_wchar*, int)                                                                                       \
    X(DictAddA, kvt_dictadd, int, 3, const int64_t*, const char*, const int64_t*)                            \
    X(DictAddW, kvt_dictaddw, int, 3, const int64_t*, const kvt_wchar*, const int64_t*)                      \
    X(DictRemoveA, kvt_dictremove, int, 3, const int64_t*, const char*, int64_t*)                            \
    X(DictRemoveW, kvt_dictremovew, int, 3, const int64_t*, const kvt_wchar*, int64_t*)                      \
    X(DictNextA, kvt_dictnext, kvt_resbufA*, 2, const int64_t*, int)                                         \
    X(DictNextW, kvt_dictnextw, kvt_resbufW*, 2, const int64_t*, int)                                        \
    X(DictSearchA, kvt_dictsearch, kvt_resbufA*, 3, const int64_t*, const char*, int)                        \
    X(DictSearchW, kvt_dictsearchw, kvt_resbufW*, 3, const int64_t*, const kvt_wchar*, int)                  \
    X(DictRenameA, kvt_dictrename, int, 3, const int64_t*, const char*, const char*)                         \
    X(DictRenameW, kvt_dictrenamew, int, 3, const int64_t*, const kvt_wchar*, const kvt_wchar*)              \
    X(NamedObjDict, kvt_namedobjdict, int, 1, int64_t*)                                                      \
    X(CurveGetArea, kvt_curvegetarea, int, 2, const int64_t*, double*)                                       \
    X(CurveGetClosestPointTo, kvt_curvegetclosestpointto, int, 4, const int64_t*, const double*, int,        \
      double*)                                                                                               \
    X(CurveGetClosestPointToDir, kvt_curvegetclosestpointtodir, int, 5, const int64_t*, const double*,       \
      const double*, int, double*)                                                                           \
    X(CurveGetDistAtParam, kvt_curvegetdistatparam, int, 3, const int64_t*, double, double*)                 \
    X(CurveGetDistAtPoint, kvt_curvegetdistatpoint, int, 3, const int64_t*, const double*, double*)          \
    X(CurveGetEndParam, kvt_curvegetendparam, int, 2, const int64_t*, double*)                               \
    X(CurveGetEndPoint, kvt_curvegetendpoint, int, 2, const int64_t*, double*)                               \
    X(CurveGetStartParam, kvt_curvegetstartparam, int, 2, const int64_t*, double*)                           \
    X(CurveGetStartPoint, kvt_curvegetstartpoint, int, 2, const int64_t*, double*)                           \
    X(CurveGetParamAtDist, kvt_curvegetparamatdist, int, 3, const int64_t*, double, double*)                 \
    X(CurveGetPointAtDist, kvt_curvegetpointatdist, int, 3, const int64_t*, double, double*)                 \
    X(CurveGetPointAtParam, kvt_curvegetpointatparam, int, 3, const int64_t*, double, double*)               \
    X(CurveGetParamAtPoint, kvt_curvegetparamatpoint, int, 3, const int64_t*, const double*, double*)        \
    X(CurveGetFirstDeriv, kvt_curvegetfirstderiv, int, 3, const int64_t*, double, double*)                   \
    X(CurveGetSecondDeriv, kvt_curvegetsecondderiv, int, 3, const int64_t*, double, double*)                 \
    X(CurveIsClosed, kvt_curveisclosed, int, 2, const int64_t*, int*)                                        \
    X(CurveIsPeriodic, kvt_curveisperiodic, int, 2, const int64_t*, int*)                                    \
    X(CurveIsPlanar, kvt_curveisplanar, int, 2, const int64_t*, int*)                                        \
    X(GetTranslatedTextA, kvt_gettranslatedtext, int, 4, const char*, const char*, char*, int)               \
    X(GetTranslatedTextW, kvt_gettranslatedtextw, int, 4, const kvt_wchar*, const kvt_wchar*, kvt_wchar*,    \
      int)                                                                                                   \
    X(DialogsReservedFirst, kvt_dialogsreservedfirst, int, 2, int, int)                                      \
    X(DialogsReservedSecond, kvt_dialogsreservedsecond, int, 2, int, int)                                    \
    X(DialogsOpFiveA, kvt_dialogsopfive, int, 2, const char*, int)                                           \
    X(DialogsOpFiveW, kvt_dialogsopfivew, int, 2, const kvt_wchar*, int)                                     \
    X(DialogsOpSix, kvt_dialogsopsix, int, 1, int)                                                           \
    X(DialogsOpEightA, kvt_dialogsopeight, int, 4, const char*, int, int, int)                               \
    X(DialogsOpEightW, kvt_dialogsopeightw, int, 4, const kvt_wchar*, int, int, int)                         \
    X(DialogsOpTenA, kvt_dialogsopten, int, 6, const char*, int, int, int, int, int)                         \
    X(DialogsOpTenW, kvt_dialogsoptenw, int, 6, const kvt_wchar*, int, int, int, int, int)                   \
    X(DialogsOpEleven, kvt_dialogsopeleven, int, 3, int, int, int)                                           \
    X(DialogsOpTwelve, kvt_dialogsoptwelve, int, 2, int, int)                                                \
    X(DialogsOpThirteen, kvt_dialogsopthirteen, int, 4, int, int, int, int)                                  \
    X(DialogsOpFourteen, kvt_dialogsopfourteen, int, 0)                                                      \
    X(DialogsOpSixteenA, kvt_dialogsopsixteen, int, 3, int, const char*, int)                                \
    X(DialogsOpSixteenW, kvt_dialogsopsixteenw, int, 3, int, const kvt_wchar*, int)                          \
    X(DialogsOpSeventeenA, kvt_dialogsopseventeen, int, 3, int, const char*, const char*)                    \
    X(DialogsOpSeventeenW, kvt_dialogsopseventeenw, int, 3, int, const kvt_wchar*, const kvt_wchar*)         \
    X(DialogsOpEighteenA, kvt_dialogsopeighteen, int, 4, int, const char*, char*, int)                       \
    X(DialogsOpEighteenW, kvt_dialogsopeighteenw, int, 4, int, const kvt_wchar*, kvt_wchar*, int)            \
    X(DialogsOpNineteenA, kvt_dialogsopnineteen, int, 3, int, const char*, int)                              \
    X(DialogsOpNineteenW, kvt_dialogsopnineteenw, int, 3, int, const kvt_wchar*, int)                        \
    X(DialogsOpTwentyA, kvt_dialogsoptwenty, int, 3, int, const char*, int)                                  \
    X(DialogsOpTwentyW, kvt_dialogsoptwentyw, int, 3, int, const kvt_wchar*, int)                            \
    X(DialogsOpTwentyOneA, kvt_dialogsoptwentyone, int, 4, int, const char*, int, int)                       \
    X(DialogsOpTwentyOneW, kvt_dialogsoptwentyonew, int, 4, int, const kvt_wchar*, int, int)                 \
    X(DialogsOpTwentyTwoA, kvt_dialogsoptwentytwo, int, 3, int, const char*, int)                            \
    X(DialogsOpTwentyTwoW, kvt_dialogsoptwentytwow, int, 3, int, const kvt_wchar*, int)                      \
    X(DialogsOpTwentyThreeA, kvt_dialogsoptwentythree, int, 4, int, const char*, int, int)                   \
    X(DialogsOpTwentyThreeW, kvt_dialogsoptwentythreew, int, 4, int, const kvt_wchar*, int, int)             \
    X(DialogsOpTwentyFourA, kvt_dialogsoptwentyfour, int, 1, const char*)                                    \
    X(DialogsOpTwentyFourW, kvt_dialogsoptwentyfourw, int, 1, const kvt_wchar*)                              \
    X(DialogsOpTwentyFiveA, kvt_dialogsoptwentyfive, int, 3, int, char*, int)                                \
    X(DialogsOpTwentyFiveW, kvt_dialogsoptwentyfivew, int, 3, int, kvt_wchar*, int)                          \
    X(DialogsOpTwentySix, kvt_dialogsoptwentysix, int, 0)                                                    \
    X(DialogsOpTwentySevenA, kvt_dialogsoptwentyseven, int, 3, int, const char*, const char*)                \
    X(DialogsOpTwentySevenW, kvt_dialogsoptwentysevenw, int, 3, int, const kvt_wchar*, const kvt_wchar*)     \
    X(DialogsOpTwentyEightA, kvt_dialogsoptwentyeight, int, 3, int, const char*, const char*)                \
    X(DialogsOpTwentyEightW, kvt_dialogsoptwentyeightw, int, 3, int, const kvt_wchar*, const kvt_wchar*)     \
    X(DialogsOpTwentyNineA, kvt_dialogsoptwentynine, int, 7, int, const char*, int, int, int, int, int)      \
    X(DialogsOpTwentyNineW, kvt_dialogsoptwentyninew, int, 7, int, const kvt_wchar*, int, int, int, int,     \
      int)                                                                                                   \
    X(DialogsOpThirtyA, kvt_dialogsopthirty, int, 7, int, const char*, int, int, int, int, int)              \
    X(DialogsOpThirtyW, kvt_dialogsopthirtyw, int, 7, int, const kvt_wchar*, int, int, int, int, int)        \
    X(DialogsOpThirtyOneA, kvt_dialogsopthirtyone, int, 2, int, const char*)                                 \
    X(DialogsOpThirtyOneW, kvt_dialogsopthirtyonew, int, 2, int, const kvt_wchar*)                           \
    X(DialogsOpThirtyTwo, kvt_dialogsopthirtytwo, int, 0)                                                    \
    X(DialogsOpThirtyThree, kvt_dialogsopthirtythree, int, 5, int, int, int, int, int)                       \
    X(DialogsOpThirtyFour, kvt_dialogsopthirtyfour, int, 5, int, int, int, int, int)                         \
    X(DialogsOpThirtyFiveA, kvt_dialogsopthirtyfive, int, 5, int, int, int, int, const char*)                \
    X(DialogsOpThirtyFiveW, kvt_dialogsopthirtyfivew, int, 5, int, int, int, int, const kvt_wchar*)          \
    X(DialogsOpThirtySixA, kvt_dialogsopthirtysix, int, 5, int, int, int, int, const char*)                  \
    X(DialogsOpThirtySixW, kvt_dialogsopthirtysixw, int, 5, int, int, int, int, const kvt_wchar*)            \
    X(DialogsOpThirtySevenA, kvt_dialogsopthirtyseven, int, 5, int, int, int, int, const char*)              \
    X(DialogsOpThirtySevenW, kvt_dialogsopthirtysevenw, int, 5, int, int, int, int, const kvt_wchar*)        \
    X(DialogsOpThirtyEightA, kvt_dialogsopthirtyeight, int, 5, int, int, int, int, const char*)              \
    X(DialogsOpThirtyEightW, kvt_dialogsopthirtyeightw, int, 5, int, int, int, int, const kvt_wchar*)        \
    X(DialogsOpThirtyNineA, kvt_dialogsopthirtynine, int, 6, int, int, int, int, const char*, const char*)   \
    X(DialogsOpThirtyNineW, kvt_dialogsopthirtyninew, int, 6, int, int, int, int, const kvt_wchar*,          \
      const kvt_wchar*)                                                                                      \
    X(NewDialogA, kvt_newdialog, int, 4, const char*, int, intptr_t, int*)                                   \
    X(NewDialogW, kvt_newdialogw, int, 4, const kvt_wchar*, int, intptr_t, int*)                             \
    X(LoadDialogA, kvt_loaddialog, int, 2, const char*, intptr_t)                                            \
    X(LoadDialogW, kvt_loaddialogw, int, 2, const kvt_wchar*, intptr_t)                                      \
    X(UnloadDialog, kvt_unloaddialog, int, 1, int)                                                           \
    X(StartDialog, kvt_startdialog, int, 2, int, intptr_t)                                                   \
    X(DoneDialog, kvt_donedialog, int, 2, int, int)                                                          \
    X(NewPositionedDialogA, kvt_newpositioneddialog, int, 6, const char*, int, intptr_t, int, int, int*)     \
    X(NewPositionedDialogW, kvt_newpositioneddialogw, int, 6, const kvt_wchar*, int, intptr_t, int, int,     \
      int*)                                                                                                  \
    X(DonePositionedDialog, kvt_donepositioneddialog, int, 4, int, int, intptr_t, intptr_t)                  \
    X(TermDialog, kvt_termdialog, int, 0)                                                                    \
    X(StartListA, kvt_startlist, int, 4, int, const char*, int, int)                                         \
    X(StartListW, kvt_startlistw, int, 4, int, const kvt_wchar*, int, int)                                   \
    X(AddListA, kvt_addlist, int, 1, const char*)                                                            \
    X(AddListW, kvt_addlistw, int, 1, const kvt_wchar*)                                                      \
    X(GetListStringA, kvt_getliststring, int, 5, int, const char*, char*, int, int)                          \
    X(GetListStringW, kvt_getliststringw, int, 5, int, const kvt_wchar*, kvt_wchar*, int, int)               \
    X(EndList, kvt_endlist, int, 0)                                                                          \
    X(GetAttrA, kvt_getattr, int, 5, int, const char*, const char*, char*, int)                              \
    X(GetAttrW, kvt_getattrw, int, 5, int, const kvt_wchar*, const kvt_wchar*, kvt_wchar*, int)              \
    X(GetAttrStringA, kvt_getattrstring, int, 4, int, const char*, char*, int)                               \
    X(GetAttrStringW, kvt_getattrstringw, int, 4, int, const kvt_wchar*, kvt_wchar*, int)                    \
    X(GetTileA, kvt_gettile, int, 4, int, const char*, char*, int)                                           \
    X(GetTileW, kvt_gettilew, int, 4, int, const kvt_wchar*, kvt_wchar*, int)                                \
    X(SetTileA, kvt_settile, int, 3, int, const char*, const char*)                                          \
    X(SetTileW, kvt_settilew, int, 3, int, const kvt_wchar*, const kvt_wchar*)                               \
    X(ActionTileA, kvt_actiontile, int, 3, int, const char*, intptr_t)                                       \
    X(ActionTileW, kvt_actiontilew, int, 3, int, const kvt_wchar*, intptr_t)                                 \
    X(ModeTileA, kvt_modetile, int, 3, int, const char*, int)                                                \
    X(ModeTileW, kvt_modetilew, int, 3, int, const kvt_wchar*, int)                                          \
    X(DimensionsTileA, kvt_dimensionstile, int, 4, int, const char*, intptr_t, intptr_t)                     \
    X(DimensionsTileW, kvt_dimensionstilew, int, 4, int, const kvt_wchar*, intptr_t, intptr_t)               \
    X(StartImageA, kvt_startimage, int, 2, int, const char*)                                                 \
    X(StartImageW, kvt_startimagew, int, 2, int, const kvt_wchar*)                                           \
    X(FillImage, kvt_fillimage, int, 5, int, int, int, int, int)                                             \
    X(SlideImageA, kvt_slideimage, int, 5, int, int, int, int, const char*)                                  \
    X(SlideImageW, kvt_slideimagew, int, 5, int, int, int, int, const kvt_wchar*)                            \
    X(VectorImage, kvt_vectorimage, int, 5, int, int, int, int, int)                                         \
    X(EndImage, kvt_endimage, int, 0)                                                                        \
    X(ClientDataTileA, kvt_clientdatatile, int, 3, int, const char*, intptr_t)                               \
    X(ClientDataTileW, kvt_clientdatatilew, int, 3, int, const kvt_wchar*, intptr_t)                         \
    X(GetTileKeyA, kvt_gettilekey, int, 3, int, char*, int)                                                  \
    X(GetTileKeyW, kvt_gettilekeyw, int, 3, int, kvt_wchar*, int)                                            \
    X(PushResourceHandle, kvt_pushresourcehandle, void, 1, kvt_hinstance)                                    \
    X(PopResourceHandle, kvt_popresourcehandle, void, 0)                                                     \
    X(RegisterModelessDialog, kvt_registermodelessdialog, int, 2, kvt_hwnd, kvt_hinstance)                   \
    X(UnregisterModelessDialog, kvt_unregistermodelessdialog, int, 1, kvt_hwnd)                              \
    X(AddSupportPathA, kvt_addsupportpath, int, 1, const char*)                                              \
    X(AddSupportPathW, kvt_addsupportpathw, int, 1, const kvt_wchar*)                                        \
    X(RemoveSupportPathA, kvt_removesupportpath, int, 1, const char*)                                        \
    X(RemoveSupportPathW, kvt_removesupportpathw, int, 1, const kvt_wchar*)                                  \
    X(GetLoadedAppsA, kvt_getloadedapps, int, 2, int, kvt_resbufA**)                                         \
    X(GetLoadedAppsW, kvt_getloadedappsw, int, 2, int, kvt_resbufW**)                                        \
    X(GetPlotDeviceListA, kvt_getplotdevicelist, int, 1, kvt_resbufA**)                                      \
    X(GetPlotDeviceListW, kvt_getplotdevicelistw, int, 1, kvt_resbufW**)                                     \
    X(GetPlotMediaListA, kvt_getplotmedialist, int, 2, const char*, kvt_resbufA**)                           \
    X(GetPlotMediaListW, kvt_getplotmedialistw, int, 2, const kvt_wchar*, kvt_resbufW**)                     \
    X(ConvertFromOdResBuf, kvt_convertfromodresbuf, int, 4, OdResBuf*, kvt_resbufW**, bool, bool)            \
    X(ResbufChainToOdResBuf, kvt_resbufchaintoodresbuf, int, 2, const kvt_resbufW*, OdResBuf**)              \
    X(PushResbuf, kvt_pushresbuf, int, 3, kvt_resbufW**, int, const void*)                                   \
    X(GetDocument, kvt_getdocument, CFxDocument*, 0)                                                         \
    X(GetDatabase, kvt_getdatabase, CFxDatabase*, 0)                                                         \
    X(GetDatabaseIfAny, kvt_getdatabaseifany, CFxDatabase*, 0)                                               \
    X(GetUserIO, kvt_getuserio, CFxUserIO*, 0)                                                               \
    X(GetUserIOAgain, kvt_getuserioagain, CFxUserIO*, 0)                                                     \
    X(GetActiveView, kvt_getactiveview, CFxView*, 0)                                                         \
    X(MatchEntityFilter, kvt_matchentityfilter, bool, 2, const int64_t*, const kvt_resbufW*)                 \
    X(GetImages, kvt_getimages, CFxImages*, 0)                                                               \
    XK(ConvertToW, kvt_converttow_rb, int, 2, const kvt_resbufA*, kvt_resbufW*)                              \
    XK(ConvertToW, kvt_converttow, kvt_resbufW*, 1, const kvt_resbufA*)                                      \
    XK(ConvertToA, kvt_converttoa_rb, int, 2, const kvt_resbufW*, kvt_resbufA*)                              \
    XK(ConvertToA, kvt_converttoa, kvt_resbufA*, 1, const kvt_resbufW*)                                      \
    X(SetToolbarVisible, kvt_settoolbarvisible, int, 2, const kvt_wchar*, int)                               \
    X(SetResbufName, kvt_setresbufname, int, 2, kvt_resbufW*, const int64_t*)                                \
    X(RemoveResbufByType, kvt_removeresbufbytype, int, 2, kvt_resbufW**, int)                                \
    X(GetDatabaseReactor, kvt_getdatabasereactor, CKVTDatabaseReactor*, 0)                                   \
    X(GetDatabaseReactorAgain, kvt_getdatabasereactoragain, CKVTDatabaseReactor*, 0)                         \
    X(GetSelectReactor, kvt_getselectreactor, CKVTSelectReactor*, 0)                                         \
    X(GetSelectReactorAgain, kvt_getselectreactoragain, CKVTSelectReactor*, 0)                               \
    X(OdResBufToResbufChain, kvt_odresbuftoresbufchain, int, 4, OdResBuf*, kvt_resbufW**, bool, bool)        \
    X(StartUndoGroup, kvt_startundogroup, void, 0)                                                           \
    X(GetSelectionSets, kvt_getselectionsets, CKVTSelectionSets*, 0)                                         \
    X(EngineRegisterFunction, kvt_engineregisterfunction, int, 3, const kvt_wchar*, const kvt_wchar*, int*)  \
    X(EngineNameInt, kvt_enginenameint, int, 2, const kvt_wchar*, int)                                       \
    X(EngineName, kvt_enginename, int, 1, const kvt_wchar*)                                                  \
    X(EngineExtension, kvt_engineextension, int, 2, const kvt_wchar*, unsigned char)                         \
    X(EngineLoadLisp, kvt_engineloadlisp, int, 1, const kvt_wchar*)                                          \
    X(EngineGetArgs, kvt_enginegetargs, kvt_resbufW*, 0)                                                     \
    X(EngineSetResult, kvt_enginesetresult, int, 1, kvt_resbufW*)                                            \
    X(EngineEvaluate, kvt_engineevaluate, int, 2, const kvt_wchar*, kvt_resbufW**)                           \
    X(EngineInvoke, kvt_engineinvoke, int, 2, const kvt_resbufW*, kvt_resbufW**)                             \
    X(EngineListRequest, kvt_enginelistrequest, kvt_resbufW*, 0)                                             \
    X(EngineGetSym, kvt_enginegetsym, int, 2, const kvt_wchar*, kvt_resbufW**)                               \
    X(EnginePutSym, kvt_engineputsym, int, 2, const kvt_wchar*, const kvt_resbufW*)                          \
    X(ClearError, kvt_clearerror, void, 0)                                                                   \
    X(AppendString, kvt_appendstring, int, 3, int, const kvt_wchar*, kvt_resbufW**)                          \
    X(AppendLongString, kvt_appendlongstring, int, 3, int, const kvt_wchar*, kvt_resbufW**)                  \
    X(AppendBinary, kvt_appendbinary, int, 4, int, const void*, int, kvt_resbufW**)                          \
    X(AppendShort, kvt_appendshort, int, 3, int, int, kvt_resbufW**)                                         \
    X(AppendLong, kvt_appendlong, int, 3, int, int32_t, kvt_resbufW**)                                       \
    X(AppendReal, kvt_appendreal, int, 3, int, double, kvt_resbufW**)                                        \
    X(AppendPoint, kvt_appendpoint, int, 3, int, const double*, kvt_resbufW**)                               \
    X(AppendName, kvt_appendname, int, 3, int, const int64_t*, kvt_resbufW**)

// Parameter lists and argument lists of up to 14 arguments, a1 ... a14; "1V" is one argument
// followed by variadic ones.
#define FX_API_PARAMS_0()
// RetNil shows the empty case: its row ends right after the 0, so the macros of this arity are
// called with empty parentheses and leave nothing behind, giving `RetNil()` in a declaration and
// in a call alike. Code that places a fixed argument of its own ahead of the list has to treat the
// comma separately here, or the call would end in `x, )`. C++ reads an empty parameter list as
// taking no arguments, while C before C23 leaves the arguments of such a declaration unchecked.
#define FX_API_ARGS_0()
// The name is written directly after the type, so a type in the operation list must be one that a
// name can simply follow. `const char*` and `void*` qualify, but a function pointer written out as
// `int (*)(int)` would need its name inside the parentheses; that is why callbacks appear in the
// rows under type names such as kvt_entity_hook. For RemoveSelectHook the result is
// `kvt_entity_hook a1`. A row that says 1 but forgets its type is still accepted by the
// preprocessor, as an empty T1, and goes wrong only when the bare `a1` is compiled.
#define FX_API_PARAMS_1(T1) T1 a1
// T1 is taken and then dropped, so that the same tail of a row can be handed to the parameter
// macro and to this one without taking the types out first. The name produced must be the one that
// the parameter macro of equal arity declares: for Malloc, `int a1` in the signature pairs with
// `a1` in the call. The two therefore belong in the same function, and renaming the parameter in
// one macro means renaming it in the other.
#define FX_API_ARGS_1(T1) a1
// The dots belong to the text produced; the macro itself still takes exactly one type. For PrintfA
// it gives `const char* a1, ...`, and a1 is the named parameter that va_start needs before the
// variadic values can be read. The types used with this suffix are int and two string pointers,
// which default argument promotion leaves unchanged, as va_start requires. An ellipsis cannot be
// passed on by name, so a body has to collect the values in a va_list; in the operation list each
// such row comes directly after a twin taking a va_list, as VPrintfA stands before PrintfA.
#define FX_API_PARAMS_1V(T1) T1 a1, ...
// Two operations in the list share a name and are told apart by arity alone: ConvertToW appears
// with 2 arguments, giving `const kvt_resbufA* a1, kvt_resbufW* a2`, and with 1 argument, giving
// `const kvt_resbufA* a1`. ConvertToA is paired in the same way. C++ can overload on this
// difference, but C cannot, which is why their export names differ (kvt_converttow_rb and
// kvt_converttow). A name must not be used for two rows with identical parameter types, since the
// result type does not distinguish overloads.
#define FX_API_PARAMS_2(T1, T2) T1 a1, T2 a2
// In VPrintfA and the other rows ending in va_list, a2 is the caller's argument cursor. Passing it
// on is allowed, but once the called function has read values from it with va_arg, a2 is
// indeterminate in the calling function and may only be given to va_end by its owner. A body that
// needs to walk the values twice must make a va_copy before the first call, not pass a2 again.
#define FX_API_ARGS_2(T1, T2) a1, a2
// The types are used without parentheses, against the usual habit for macro arguments, because
// `(const char*) a1` would not be a parameter declaration. The const written in a row is carried
// into the signature and shows the direction of the data: SsName becomes `const int64_t* a1,
// int32_t a2, int64_t* a3`, so the name at a1 can only be read through its pointer, while a3 can
// be written. Dropping a const in a row would also make callers that hold const data fail to
// compile in C++.
#define FX_API_PARAMS_3(T1, T2, T3) T1 a1, T2 a2, T3 a3
// The order of the names matters more than the compiler can show. TblRenameA has three `const
// char*` arguments, so writing a2 and a3 the wrong way round would still compile and would
// silently exchange two strings. Where the types differ, as in SsName with a pointer, an integer
// and a pointer, part of such a slip is reported, but a list that serves every row of this arity
// has to be right without that help.
#define FX_API_ARGS_3(T1, T2, T3) a1, a2, a3
// A position says nothing about the role of an argument; only the row does. In SsNameXA the output
// chain comes first, giving `kvt_resbufA** a1, const int64_t* a2, int32_t a3, int a4`, whereas in
// CvUnitA the pointer that can be written through is last, giving `double a1, const char* a2,
// const char* a3, double* a4`. Code written for one row of this arity therefore cannot be reused
// for another by number alone.
#define FX_API_PARAMS_4(T1, T2, T3, T4) T1 a1, T2 a2, T3 a3, T4 a4
// No cast is applied, so each value travels in the type its row declares. This matters for
// DonePositionedDialog, `int a1, int a2, intptr_t a3, intptr_t a4`: the last two are wide enough
// for an address, and they stay so as long as the receiving function is declared from the same
// row. If one side were written by hand with int in those places, the implicit conversion could
// cut a 64-bit address down to its low 32 bits, often with no more than a warning.
#define FX_API_ARGS_4(T1, T2, T3, T4) a1, a2, a3, a4
// Rows that look alike can order their last arguments differently. GetEnvA gives `const char* a1,
// const char* a2, const char* a3, int a4, char* a5`, but GetConfStringA has the same three strings
// followed by `char* a4, int a5`. The integer and the writable pointer change places, so a call
// copied from one to the other has to be reordered. C++ rejects a char pointer passed for the int,
// but a literal 0 is accepted in either place, since it also converts to a null pointer.
#define FX_API_PARAMS_5(T1, T2, T3, T4, T5) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5
// The commas produced here are ordinary ones. Used directly between the parentheses of a function
// call they separate five arguments, but if the expansion is passed through a further
// function-like macro, they are seen again when the result is rescanned and split it into five
// macro arguments. A helper macro placed between this one and the call must therefore be variadic
// or take the names one by one.
#define FX_API_ARGS_5(T1, T2, T3, T4, T5) a1, a2, a3, a4, a5
// Compare NEntSelA, of arity 5, with NEntSelPA, of arity 6. The extra int of the latter is
// inserted as a4 and not added at the end: the matrix moves from a4 to a5 and the output chain
// from a5 to a6. The same happens between NewDialogA and NewPositionedDialogA, where two more
// integers push the final `int*` from a4 to a6. When an operation is carried over to its longer
// relative, every number after the insertion has to be shifted.
#define FX_API_PARAMS_6(T1, T2, T3, T4, T5, T6) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6
// Only pointers are passed on for points, names and chains; nothing they point to is copied at
// this step. For Inters, a1 to a4 are four addresses, each of three doubles, a5 is an integer and
// a6 the address for the resulting point. The caller's arrays must therefore stay alive until the
// call returns, and if a6 is the same array as one of the inputs, the called function sees that
// overlap.
#define FX_API_ARGS_6(T1, T2, T3, T4, T5, T6) a1, a2, a3, a4, a5, a6
// This arity shows why a callback needs a type name of its own. CreateImageTracker expands to
// `double a1, double a2, double a3, double a4, int a5, kvt_image_painter a6, int a7`; the painter
// stands as a plain type before its name, like the numbers around it. A type spelled with a comma
// outside parentheses, such as a template with two arguments, would be split by the preprocessor
// and counted as two types, giving eight arguments where seven are expected.
#define FX_API_PARAMS_7(T1, T2, T3, T4, T5, T6, T7) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7
// The names are looked up where the macro is expanded, so the body of the function must not hide
// them. A variable called a3 declared in an inner block would be passed instead of the parameter,
// without an error if the types fit; in the outermost block of the body the same declaration is
// rejected as a redefinition. For that reason the names a1 to a7 are best treated as reserved in
// functions whose signature comes from the parameter macro.
#define FX_API_ARGS_7(T1, T2, T3, T4, T5, T6, T7) a1, a2, a3, a4, a5, a6, a7
// The two rows of this arity, ReservedDocumentCallA and ReservedDocumentCallW, differ only in T1:
// `const char* a1` or `const kvt_wchar* a1`, followed by seven integers a2 to a8. The character
// type does not affect the arity, so a change to the number of arguments of such a pair has to be
// made in both rows, each with its own count.
#define FX_API_PARAMS_8(T1, T2, T3, T4, T5, T6, T7, T8) T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8
// The types are listed one by one although none is used, because this makes the preprocessor check
// the count. A row that says 8 but lists seven or nine types is rejected here just as in the
// parameter macro, while a variadic form would accept it and still write eight names. The check
// covers the number of types only; it cannot tell whether they stand in the right order.
#define FX_API_ARGS_8(T1, T2, T3, T4, T5, T6, T7, T8) a1, a2, a3, a4, a5, a6, a7, a8
#define FX_API_PARAMS_9(T1, T2, T3, T4, T5, T6, T7, T8, T9)                                                  \
    T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9
// GetFileDateA and GetFileDateW use all nine places: a1 is the path string, and a2 to a9 are eight
// pointers of the same type, `int32_t*`. Since they cannot be told apart by type, the sequence of
// the names is the only thing that keeps each result in its own variable. Their rows are broken
// over two lines in the list, which has no effect here, because the joined lines reach the macro
// as a single list of types.
#define FX_API_ARGS_9(T1, T2, T3, T4, T5, T6, T7, T8, T9) a1, a2, a3, a4, a5, a6, a7, a8, a9
// T10 and a10 are single identifiers to the preprocessor. T1 is not found inside T10, so passing
// int as T1 and double as T10 gives `int a1` and `double a10`, never `int0`. The names can thus go
// on in plain decimal numbers without leading zeros, and the arity in a row must be written the
// same way, since it has to match the suffix of the macro name character for character.
#define FX_API_PARAMS_10(T1, T2, T3, T4, T5, T6, T7, T8, T9, T10)                                            \
    T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10
// A row that grows from nine types to ten needs its arity changed from 9 to 10 in the same edit;
// otherwise it still selects the macros for nine and the preprocessor reports too many arguments.
// Getting the count right is not the whole of it: the export then has another signature, so an
// extension built against the former declaration would call it with nine values and leave the
// tenth undefined.
#define FX_API_ARGS_10(T1, T2, T3, T4, T5, T6, T7, T8, T9, T10) a1, a2, a3, a4, a5, a6, a7, a8, a9, a10
#define FX_API_PARAMS_11(T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11)                                       \
    T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11
// The arguments are bare names without side effects, so it makes no difference that C and C++ do
// not fix the order in which the arguments of a call are evaluated. This would change if an
// expression such as `a11++` or a conversion call were put in the list; conversions belong in the
// function body before the call.
#define FX_API_ARGS_11(T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11)                                         \
    a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11
#define FX_API_PARAMS_12(T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12)                                  \
    T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12
// Expanding this macro more than once in the same body is allowed and yields the same twelve names
// each time, for example once for a trace and once for the actual call. The second use passes
// whatever the parameters hold by then, so an assignment to one of them in between changes what is
// passed on.
#define FX_API_ARGS_12(T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12)                                    \
    a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12
#define FX_API_PARAMS_13(T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13)                             \
    T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13
// When this list is edited, compare it name by name with the parameter macro of the same arity. A
// parameter that is left out gives a call with too few arguments and fails to compile, but a name
// written twice, such as a12 in the place of a13, keeps the count at thirteen and passes unnoticed
// when the two types agree.
#define FX_API_ARGS_13(T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13)                               \
    a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13
// ActivateDocumentByNumber is the row that needs this length: fourteen times int, giving `int a1`
// through `int a14`. Its export is called kvt_setcursor, which shows that the operation name and
// the export name are separate columns and need not resemble each other; look a row up by the
// column that the code in question uses. With this many arguments, some are passed on the stack
// under the common 64-bit calling conventions, so a caller and an export that disagree on the
// count would read unrelated stack contents.
#define FX_API_PARAMS_14(T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, T14)                        \
    T1 a1, T2 a2, T3 a3, T4 a4, T5 a5, T6 a6, T7 a7, T8 a8, T9 a9, T10 a10, T11 a11, T12 a12, T13 a13, T14 a14
// For the all-int row of this arity no type check can reveal a misplaced name, so each number must
// appear once and in ascending order. Fourteen is the upper limit for a row: an operation with
// fifteen arguments would first need both a parameter macro and an argument macro with the suffix
// 15, using the names a1 to a15 in the same way. Without them the unknown macro name would be left
// in the source as if it were a function, and the error would appear at the place of expansion,
// not at the row.
#define FX_API_ARGS_14(T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, T14)                          \
    a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14
