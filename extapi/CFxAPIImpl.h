#pragma once
// The document-independent part of the extension-API object: the result-buffer chains that cross
// the boundary to extensions (built, copied, edited and released here) and the memory they use,
// the error number, the translated texts and the reserved operations. Every record, string and
// chunk comes from the drawing SDK's allocator, so that an extension may free what the host made
// and the reverse. The operations that need a document are the wrapper's; those whose work is not
// built yet answer as CFxAPIPendingOps does.

#include "CFxAPIPendingOps.h"
#include "CFxBagFilerImpl.h"
#include "CFxEntityMaker.h"
#include "CKVTDatabaseReactor.h"
#include "CKVTSelectReactor.h"
#include "CKVTTableUtils.h"
#include "OdDbObjectIterator.h"
#include "CKVTUnitTable.h"

#include <memory>
#include <utility>

class CFxDatabase;
class CFxString;
struct FxNotifyTargets;

class CFxAPIImpl : public CFxAPIPendingOps {
public:
    ~CFxAPIImpl() override;

    // Result-buffer chains.
    kvt_resbufA* VBuildListA(int type, va_list values) override;
    kvt_resbufA* BuildListA(int type, ...) override;
    kvt_resbufW* VBuildListW(int type, va_list values) override;
    kvt_resbufW* BuildListW(int type, ...) override;
    kvt_resbufA* NewRbA(int type) override;
    kvt_resbufW* NewRbW(int type) override;
    int CopyResbufA(const kvt_resbufA* chain, kvt_resbufA** copy) override;
    int CopyResbufW(const kvt_resbufW* chain, kvt_resbufW** copy) override;
    int RelRbA(kvt_resbufA* chain) override;
    int RelRbW(kvt_resbufW* chain) override;

    char* StrMallocA(int length) override;
    char16_t* StrMallocW(int length) override;
    void StrFreeA(char* text) override;
    void StrFreeW(char16_t* text) override;
    void* Malloc(int size) override;
    void Free(void* memory) override;
    // The value kind of a restype: the API value type of a DXF group code.
    int RestypeValueType(int code) override;

    // The reserved operations: nothing useful, as the interface keeps their slots.
    int ReservedStub(int, int) override { return 0; }
    int ReservedGraphicsFirst() override { return Refuse(); }
    int ReservedGraphicsSecond() override { return Refuse(); }
    int ReservedGraphicsThird() override { return Refuse(); }
    int ReservedOsnap(int, int, int) override { return Refuse(); }
    int ReservedViewFirst(int) override { return Refuse(); }
    int ReservedViewSecond(int) override { return Refuse(); }
    int ReservedDocumentFirst(int) override { return Refuse(); }
    int ReservedDocumentSecond(int) override { return Refuse(); }
    int ReservedDocumentThird() override { return Refuse(); }
    int ReservedDocumentFourth(int, int, int, int) override { return Refuse(); }
    int ReservedDocumentFifth(int, int, int, int) override { return Refuse(); }
    int ReservedDocumentSixth(int, int) override { return Refuse(); }
    int ReservedDocumentSeventh(int, int) override { return Refuse(); }
    int ReservedDocumentStringA(const char* text, int first, int second) override;
    int ReservedDocumentStringW(const char16_t*, int, int) override { return Refuse(); }
    int ReservedTwoStringsA(const char* first, const char* second) override;
    int ReservedTwoStringsW(const char16_t*, const char16_t*) override { return Refuse(); }
    // The second argument points at a cursor record: pointer-sized here, where it was 32 bits wide.
    int ReservedDocumentByNumber(int, void*) override { return Refuse(); }
    int ReservedNoArgs(int, int, int, int) override { return Refuse(); }
    int ReservedDocumentCallA(const char* text, int, int, int, int, int, int, int) override;
    int ReservedDocumentCallW(const char16_t*, int, int, int, int, int, int, int) override {
        return Refuse();
    }
    int ReservedCommandA(const char* first, const char* second, const char* third, int flags) override;
    int ReservedCommandW(const char16_t*, const char16_t*, const char16_t*, int) override { return Refuse(); }
    unsigned short ReservedCommandQueryA(const char* first, const char* second) override;
    int ReservedCommandQueryW(const char16_t*, const char16_t*) override;
    int ReservedCommandPairA(const char* first, const char* second) override;
    int ReservedCommandPairW(const char16_t*, const char16_t*) override { return Refuse(); }
    int ReservedFirst(int, int, int) override { return Refuse(); }
    int ReservedSecond(int, int, int) override { return Refuse(); }
    int ReservedEntity(const int64_t* entity, int, int, int) override;
    int ReservedListA(kvt_resbufA** list) override;
    int ReservedListW(kvt_resbufW** list) override;
    int ReservedThird(int, int) override { return Refuse(); }
    void ReservedClearError(int) override { ClearError(); }
    int ReservedDocumentLookup(int, int, int) override { return Refuse(); }
    int ReservedFourth(int) override { return Refuse(); }
    void ReservedFifth() override { ClearError(); }
    int ReservedSixth(int) override { return Refuse(); }
    int ReservedSeventh(int, int, int, int, int, int) override { return Refuse(); }
    int ReservedEighth() override { return Refuse(); }
    int DialogsReservedFirst(int, int) override { return Refuse(); }
    int DialogsReservedSecond(int, int) override { return Refuse(); }

    // LISP functions of extensions and the LISP engine. Each clears the error number; the W
    // member does the work and the A twin converts its strings and chains. The engine is reached
    // through the Engine* operations, which the document-bound wrapper serves.
    int RegAppA(const char* name) override;
    // Adds the name, upper-cased, to the drawing's RegApp table: 5100; -5001 with ERRNO 35 for a
    // name already there, 1 for a name the table refuses, 73 when it cannot add the record.
    int RegAppW(const char16_t* name) override;
    int RegisterFunctionA(const char* function, const char* entry) override;
    int RegisterFunctionW(const char16_t* function, const char16_t* entry) override;
    int RegisterFunctionExA(const char* function, const char* entry, int flags) override;
    int RegisterFunctionExW(const char16_t* function, const char16_t* entry, int flags) override;
    int LispRequestNameIntA(const char* function, int code) override;
    int LispRequestNameIntW(const char16_t* function, int code) override;
    int LispRequestNameA(const char* function) override;
    int LispRequestNameW(const char16_t* function) override;
    int LoadLispFileA(const char* path) override;
    int LoadLispFileW(const char16_t* path) override;
    int LoadExtensionA(const char* path) override;
    int LoadExtensionW(const char16_t* path) override;
    int UnloadExtensionA(const char* path) override;
    int UnloadExtensionW(const char16_t* path) override;
    kvt_resbufA* GetArgsA() override;
    kvt_resbufW* GetArgsW() override;
    // The value of the extension function call in progress: each makes its record and hands it
    // to the engine; -5000 when the record cannot be made.
    int RetInt(int value) override;
    int RetReal(double value) override;
    int RetPoint(const double* point) override;
    int RetNil() override;
    int RetT() override;
    int RetVoid() override;
    int RetStrA(const char* text) override;
    int RetStrW(const char16_t* text) override;
    int RetName(const int64_t* name) override;
    int RetListA(const kvt_resbufA* chain) override;
    // The LISP values of the chain as a list: records of other restypes are left out.
    int RetListW(const kvt_resbufW* chain) override;
    int RetValA(const kvt_resbufA* chain) override;
    int RetValW(const kvt_resbufW* chain) override;
    int InvokeA(const kvt_resbufA* call, kvt_resbufA** result) override;
    int InvokeW(const kvt_resbufW* call, kvt_resbufW** result) override;
    int EvaluateLispA(const char* expression, kvt_resbufA** result) override;
    // Runs the expression as command input: 5100, -5002 cancelled, -5001 failed or when called
    // from inside another evaluation (they do not nest) or without a LISP engine.
    int EvaluateLispW(const char16_t* expression, kvt_resbufW** result) override;
    kvt_resbufA* LispRequestListA() override;
    kvt_resbufW* LispRequestListW() override;
    int LoadApplicationA(const char* path) override;
    // The file loaded as an add-on application of the document: 5100, or -5001 when its record
    // could not be made or did not load.
    int LoadApplicationW(const char16_t* path) override;
    int UnloadApplicationA(const char* path) override;
    int UnloadApplicationW(const char16_t* path) override;
    int GetSymA(const char* symbol, kvt_resbufA** value) override;
    int GetSymW(const char16_t* symbol, kvt_resbufW** value) override;
    int PutSymA(const char* symbol, const kvt_resbufA* value) override;
    int PutSymW(const char16_t* symbol, const kvt_resbufW* value) override;
    int GetLoadedAppsA(int flags, kvt_resbufA** list) override;
    // Names of loaded applications as string records: 1 the engine's, 2 the drawing library's
    // modules, 4 the registry's untyped files (all three when none is asked); 0x100 without
    // folders. 5100.
    int GetLoadedAppsW(int flags, kvt_resbufW** list) override;
    // Whether an evaluation runs now, counted over the whole process.
    static bool IsEvaluatingLisp();

    // The source text translated in the context, copied into the buffer: at most size-1
    // characters and a terminating zero; a size below 1 gets nothing. 5100.
    int GetTranslatedTextA(const char* context, const char* text, char* buffer, int size) override;
    int GetTranslatedTextW(const char16_t* context, const char16_t* text, char16_t* buffer,
                           int size) override;

    // Messages, prompts, the text screen and the progress bar: they work on the main window and
    // the system services, not on the object's document.
    int AlertA(const char* text) override;
    // Beeps and shows the text in a task-modal warning box: 5100.
    int AlertW(const char16_t* text) override;
    void FailA(const char* text) override;
    // Beeps and prints "***** ERROR: text *****" (the word alone for a null text).
    void FailW(const char16_t* text) override;
    int IsAlpha(int c) override;
    int IsUpper(int c) override;
    int IsLower(int c) override;
    int IsDigit(int c) override;
    int IsXDigit(int c) override;
    int IsSpace(int c) override;
    int IsPunct(int c) override;
    int IsAlNum(int c) override;
    int IsPrint(int c) override;
    int IsGraph(int c) override;
    int IsCntrl(int c) override;
    int ToUpper(int c) override;
    int ToLower(int c) override;
    int WcMatchA(const char* text, const char* pattern) override;
    // 5100 when the string matches the wildcard pattern, else -5001.
    int WcMatchW(const char16_t* text, const char16_t* pattern) override;
    int PromptA(const char* text) override;
    // Writes the text to the command window as it is: 5100.
    int PromptW(const char16_t* text) override;
    // The ANSI forms write the formatted text as it is; the wide forms escape it for the command
    // window's rich text, so that markup characters show literally. 5100.
    int VPrintfA(const char* format, va_list values) override;
    int PrintfA(const char* format, ...) override;
    int VPrintfW(const char16_t* format, va_list values) override;
    int PrintfW(const char16_t* format, ...) override;
    // The text-screen and progress operations answer -5001 without a main window (or status bar).
    // GraphScr hides the text window when it has the focus; TextScr and TextPage show it unless
    // it has the focus.
    int GraphScr() override;
    int TextScr() override;
    int TextPage() override;
    int ClearTextScr() override;
    int ActivateProgressBarA(const char* text) override;
    int ActivateProgressBarW(const char16_t* text) override;
    int HideProgressBar() override;
    int SetProgressState(int percent) override;

    // System variables by name, through the system-variable dictionary on the document's drawing.
    // SetVarW: 5100 set or unchanged (an equal value is not written and leaves no undo record),
    // 5019 read-only (with a line on the command window), -5001 for an unknown name, no drawing or
    // a value the validator refuses. SetVarA uses the caller's first record only.
    int SetVarA(const char* name, const kvt_resbufA* value) override;
    int SetVarW(const char16_t* name, const kvt_resbufW* value) override;
    // GetVarW: 5100 with the caller's record filled (next set to null); -5001 leaves it untouched.
    int GetVarA(const char* name, kvt_resbufA* value) override;
    int GetVarW(const char16_t* name, kvt_resbufW* value) override;
    int FillRecord(const OdResBuf& value, kvt_resbufW& record);

    // Named values outside the drawing. Special names (CADSUP, CADKEY, ... and their VESK twins)
    // stand for the program's and the current profile's folders: lists joined by ";", no entry
    // ending with a separator. Each clears the error number; -5001 on failure.
    // ResolveSpecialName writes the whole value (the caller gives room): 5100, -5001 for any
    // other name or a value of 1040 characters or more.
    int ResolveSpecialNameA(const char* name, char* path) override;
    int ResolveSpecialNameW(const char16_t* name, char16_t* path) override;
    // With section and file: the key of that INI file. Else a special name (ERRNO 99 and the
    // buffer untouched when it does not fit), else the process environment (cut to size - 1).
    int GetEnvA(const char* name, const char* section, const char* file, int size, char* buffer) override;
    int GetEnvW(const char16_t* name, const char16_t* section, const char16_t* file, int size,
                char16_t* buffer) override;
    // Sets a variable of the process environment; an empty value removes it.
    int SetEnvA(const char* name, const char* value) override;
    int SetEnvW(const char16_t* name, const char16_t* value) override;
    // The configuration INI file named by INIFILENAME. GetConfString: 5100 when at least one
    // character was copied; GetConfInt answers the integer itself (the default when missing).
    int GetConfStringA(const char* section, const char* key, const char* defaultValue, char* buffer,
                       int size) override;
    int GetConfStringW(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                       char16_t* buffer, int size) override;
    int GetConfIntA(const char* section, const char* key, int defaultValue) override;
    int GetConfIntW(const char16_t* section, const char16_t* key, int defaultValue) override;
    int SetConfStringA(const char* section, const char* key, const char* value) override;
    int SetConfStringW(const char16_t* section, const char16_t* key, const char16_t* value) override;
    int SetConfIntA(const char* section, const char* key, int value) override;
    int SetConfIntW(const char16_t* section, const char16_t* key, int value) override;
    // APPDATA.INI in the program's folder, addressed by "APPDATA/<section>/<key>" (the text before
    // the last "/" is the section); sections and keys of more than 255 characters are refused.
    int GetAppDataA(const char* key, char* buffer, int size) override;
    int GetAppDataW(const char16_t* key, char16_t* buffer, int size) override;
    int SetAppDataA(const char* key, const char* value) override;
    int SetAppDataW(const char16_t* key, const char16_t* value) override;

    // Tells the extensions loaded into the document's LISP engine about an event: the message
    // and a chain of one record (the text, or the value's low 16 bits), or none for a null text.
    // An extension receives it through "kvt_notify_app" (ANSI chain) when it exports that, else
    // through "kvt_notify_appW". Always 5100; extensions that export neither are skipped.
    int NotifyAppsStr(int message, const char16_t* text) override;
    int NotifyAppsInt(int message, int value) override;
    int NotifyLoadedApps(int message, const kvt_resbufW* chain);

    // Plot devices and media as string records, after the plot library's configurations are
    // brought up to date. The wide forms link the names after the record the list holds (or
    // store the first one into it when it holds none); the ANSI forms always store a new chain.
    // Devices: those of the active document's current layout, 5100, or -5001 without one, the
    // list untouched. Media: the display names of the device's paper sizes, each once (letter case
    // ignored, the first spelling kept), in alphabetical order without regard to case: 5100, or
    // -5001 for a device without media.
    int GetPlotDeviceListA(kvt_resbufA** list) override;
    int GetPlotDeviceListW(kvt_resbufW** list) override;
    int GetPlotMediaListA(const char* device, kvt_resbufA** list) override;
    int GetPlotMediaListW(const char16_t* device, kvt_resbufW** list) override;

    // Toolbars of the customization model and the Tool Matrix. A toolbar is named by its name or
    // UID (letter case ignored); every match in every group is acted on. Area codes: -1 hidden,
    // 0 floating, 1 left, 2 right, 3 top, 4 bottom, 5 in the Tool Matrix. The searches find nothing
    // without a main window, except SetToolbarVisible (and Show/HideToolbar) and the lists.
    // GetUIStringW: the main customization group's name, copied only when it fits (5100).
    int GetUIStringA(char* buffer, int size) override;
    int GetUIStringW(char16_t* buffer, int size) override;
    // Lists of (UID name group) sub-lists; a chain given on entry is kept and the list linked in
    // after its last record. Always 5100 (-5001 without a pointer or out of memory).
    int GetToolbarListA(kvt_resbufA** list) override;
    int GetToolbarListW(kvt_resbufW** list) override;
    int GetMatrixToolbarListA(kvt_resbufA** list) override;
    int GetMatrixToolbarListW(kvt_resbufW** list) override;
    // Loads a customization file as a partial group, shows its toolbars and saves the model.
    int LoadMenuGroupA(const char* path) override;
    int LoadMenuGroupW(const char16_t* path) override;
    // Removes the first matching toolbar of every workspace and group; a group of that name, or
    // one left without items by the removal, is unloaded. Saves the model.
    int RemoveToolbarA(const char* name) override;
    int RemoveToolbarW(const char16_t* name) override;
    int ShowToolbarA(const char* name) override;
    int ShowToolbarW(const char16_t* name) override;
    int HideToolbarA(const char* name) override;
    int HideToolbarW(const char16_t* name) override;
    // Leaves the error number as it is.
    int SetToolbarVisible(const char16_t* name, int visible) override;
    // Runs "_TBCONFIG" through CmdW: its status.
    int ShowToolbarConfig() override;
    int AddToolbarToMatrixA(const char* name, int position) override;
    int AddToolbarToMatrixW(const char16_t* name, int position) override;
    int RemoveToolbarFromMatrixA(const char* name) override;
    int RemoveToolbarFromMatrixW(const char16_t* name) override;
    int IsMatrixToolbarExpandedA(const char* name, int* expanded) override;
    int IsMatrixToolbarExpandedW(const char16_t* name, int* expanded) override;
    int ExpandMatrixToolbarA(const char* name, int expand) override;
    int ExpandMatrixToolbarW(const char16_t* name, int expand) override;
    int GetToolbarDockA(const char* name, int* area) override;
    int GetToolbarDockW(const char16_t* name, int* area) override;
    int DockToolbarA(const char* name, int area) override;
    int DockToolbarW(const char16_t* name, int area) override;
    int GetMatrixDockA(int* area) override;
    int GetMatrixDockW(int* area) override;
    int SetMatrixDockA(int area) override;
    int SetMatrixDockW(int area) override;
    int ShowAllToolbarsA(int show) override;
    int ShowAllToolbarsW(int show) override;
    // Writes one byte; -5001 only without a place to write it.
    int ToolbarExistsA(const char* name, bool* exists) override;
    int ToolbarExistsW(const char16_t* name, bool* exists) override;
    // Rows and index are accepted and not used. A toolbar that floats already is not moved.
    int SetToolbarPositionA(const char* name, int area, int x, int y, int rows, int index) override;
    int SetToolbarPositionW(const char16_t* name, int area, int x, int y, int rows, int index) override;

    // Menu-state requests: 5100 only when the model answers 5100; -5001 for a null or empty one.
    int MenuCmdA(const char* request) override;
    int MenuCmdW(const char16_t* request) override;
    // The document manager's resource-handle stack.
    void PushResourceHandle(kvt_hinstance module) override;
    void PopResourceHandle() override;
    // Keyboard routing for the modeless dialogs of extensions (FxModelessDialogs).
    int RegisterModelessDialog(kvt_hwnd window, kvt_hinstance module) override;
    int UnregisterModelessDialog(kvt_hwnd window) override;
    // The current profile's support folders: added in the cleaned form ("/" separators, no
    // separator at the end); both sides are cleaned and compared without regard to case. -5001
    // for a folder already listed (add) or not listed (remove); 5100 and nothing done without a
    // current profile.
    int AddSupportPathA(const char* path) override;
    int AddSupportPathW(const char16_t* path) override;
    int RemoveSupportPathA(const char* path) override;
    int RemoveSupportPathW(const char16_t* path) override;

    // The drawing the object serves, or null; the document-bound wrapper knows it.
    CFxDatabase* GetDatabaseIfAny() override { return nullptr; }
    // Sets the drawing's ERRNO to 0 as a stored value: no notification, no undo record. Without a
    // drawing it does nothing.
    void ClearError() override;
    // The same on a drawing the caller already has.
    static void ClearErrorOf(CFxDatabase& drawing);
    // Whether an input request may not ask now: another party's request (an automation client's)
    // holds the command line, and this request runs for someone else. It then sets ERRNO
    // KVT_ERRNO_INPUT_ELSEWHERE and the request fails without asking or writing anything.
    bool InputHeldElsewhere();

    // The drawing library's result buffers as a new wide chain, which the caller releases with
    // RelRbW: each group by the value type of its group code. Extended-data groups (1001-1999)
    // end the chain unless xdata is set; with marker, a -3 record goes before the first of them.
    // 5100, or -5001 with a null result for a group whose type has no wide form (or out of
    // memory); nothing made is kept then. ConvertFromOdResBuf does the same.
    int OdResBufToResbufChain(OdResBuf* source, kvt_resbufW** chain, bool all, bool names) override;
    int ConvertFromOdResBuf(OdResBuf* source, kvt_resbufW** chain, bool all, bool names) override;
    // A wide chain as the drawing library's result buffers. The result, null or holding a
    // reference, gets one reference to the new head in place of what it held. Comments (999) are
    // left out, and so is a record whose value does not fit its group code, or whose selection
    // set is not registered. 5100, or -5001 for a record of a kind that has no such form; the
    // result is unchanged then.
    int ResbufChainToOdResBuf(const kvt_resbufW* chain, OdResBuf** target) override;

    int PushResbuf(kvt_resbufW** chain, int type, const void* value) override;
    int SetResbufName(kvt_resbufW* record, const int64_t* name) override;
    int RemoveResbufByType(kvt_resbufW** chain, int type) override;

    // Each makes a new chain of one record holding the value: 0, or -1 on failure. After a failed
    // allocation they refuse (-1) until the next ResetMakerFailure.
    int AppendString(int code, const char16_t* text, kvt_resbufW** chain) override;
    int AppendLongString(int code, const char16_t* text, kvt_resbufW** chain) override;
    int AppendBinary(int code, const void* bytes, int length, kvt_resbufW** chain) override;
    int AppendShort(int code, int value, kvt_resbufW** chain) override;
    int AppendLong(int code, int32_t value, kvt_resbufW** chain) override;
    int AppendReal(int code, double value, kvt_resbufW** chain) override;
    int AppendPoint(int code, const double* point, kvt_resbufW** chain) override;
    int AppendName(int code, const int64_t* name, kvt_resbufW** chain) override;
    // The makers' failure flag is shared by the whole process; a conversion that uses the makers
    // resets it when it starts, so that one failed allocation does not disable every later one.
    static void ResetMakerFailure();
    static bool HasMakerFailed();

    // Appends one record to the chain, keeping one header per chain: 0, or -1 on failure. Strings
    // and chunks are copied; value points to the text, the bytes, or the value of the kind.
    int AppendResbufA(kvt_resbufA** chain, int restype, const void* value, int length);
    int AppendResbufW(kvt_resbufW** chain, int restype, const void* value, int length);
    // The (type, value) pairs of a command call, up to a type of 0 or of value kind 5000, as a new
    // chain: strings cut to 255 characters, a 2D point (5002) made a 3D point (5009) at the
    // current elevation, 5020 a string of restype 0. 5100 with the chain; the chain is released
    // and the result null on -5001 (a kind no list holds, ERRNO 13; list begins and ends that do
    // not pair) and -5000 (out of memory, ERRNO 52).
    int BuildCommandListA(int type, va_list args, kvt_resbufA** chain);
    int BuildCommandListW(int type, va_list args, kvt_resbufW** chain);
    int FreeResbufChainA(kvt_resbufA* chain);
    int FreeResbufChainW(kvt_resbufW* chain);
    char* StrDupA(const char* text);
    char16_t* StrDupW(const char16_t* text);

    // Sets the drawing's error number through its setter, when there is a drawing.
    void SetErrno(short value);
    // An ANSI argument as text, through the locale's codec; null gives the empty text.
    static CFxString AnsiArgToString(const char* text);

    // User input requests. Each clears the error number and, without a drawing, answers -5001
    // (null for InputW) and asks nothing. Prompts go through PrepareRequestPrompt. A base point
    // is in the UCS for GetPointW and in world coordinates for the others. The numeric requests
    // answer 5000 for an empty entry the options allow, -5005 for a keyword or (option bit 128)
    // arbitrary text, which GetInputW then hands out. Texts go into the caller's buffer, at most
    // size-1 characters and a terminator; a size below 1 gets nothing.
    int InitGetA(int flags, const char* keywords) override;
    // The keywords, separated by blanks or commas: those before a "_" are the local ones, those
    // after it the global ones; without "_" both lists are the whole string. 5100.
    int InitGetW(int flags, const char16_t* keywords) override;
    int GetAngleA(const double* base, const char* prompt, double* angle) override;
    // The angle in [0, 2 pi): a negative answer has 2 pi added. Written whatever the status.
    int GetAngleW(const double* base, const char16_t* prompt, double* angle) override;
    int GetCornerA(const double* base, const char* prompt, double* corner) override;
    // The base point is required; the corner is written whatever the status, which is the
    // request's own.
    int GetCornerW(const double* base, const char16_t* prompt, double* corner) override;
    int GetDistA(const double* base, const char* prompt, double* distance) override;
    int GetDistW(const double* base, const char16_t* prompt, double* distance) override;
    int GetOrientA(const double* base, const char* prompt, double* angle) override;
    int GetOrientW(const double* base, const char16_t* prompt, double* angle) override;
    int GetPointA(const double* base, const char* prompt, double* point) override;
    // The point in the UCS; nothing is written for an empty entry (5000).
    int GetPointW(const double* base, const char16_t* prompt, double* point) override;
    int GetIntA(const char* prompt, int* value) override;
    int GetIntW(const char16_t* prompt, int* value) override;
    // The ANSI keyword request maps only -5005; the wide one answers 5100 for a keyword and
    // 5000 for an empty entry.
    int GetKwordA(const char* prompt, char* keyword, int size) override;
    int GetKwordW(const char16_t* prompt, char16_t* keyword, int size) override;
    int GetRealA(const char* prompt, double* value) override;
    int GetRealW(const char16_t* prompt, double* value) override;
    // The last input text: GetInputA answers 5100 also for an empty one, GetInputW -5001 and
    // leaves the buffer as it was.
    int GetInputA(char* text, int size) override;
    int GetInputW(char16_t* text, int size) override;
    int GetStringA(int blanks, const char* prompt, char* text, int size) override;
    // A text (with blanks when blanksAllowed): 5100, or -5005 for a text that is a keyword.
    int GetStringW(int blanks, const char16_t* prompt, char16_t* text, int size) override;
    void ClearErrorStub() override { ClearError(); }
    // 1 when an Escape press waits, else 0; works without a drawing.
    int UsrBrk() override;
    int GrReadA(int track, int* type, kvt_resbufA* value, int motion) override;
    // One raw input event: type 2 a key (5003) or text (5005), 3 a pick and 5 a cursor move
    // (5009 in the UCS). A null result sets ERRNO 52 and answers -5001.
    int GrReadW(int track, int* type, kvt_resbufW* value, int motion) override;
    kvt_resbufA* InputA(const char* prompt, int keys) override;
    // A free entry as a new chain that starts with the kind of the answer; null on failure.
    kvt_resbufW* InputW(const char16_t* prompt, int keys) override;
    // The prompt as the command window shows it: HTML-encoded, its last line formatted with the
    // keywords of the request; empty for an empty prompt.
    CFxString PrepareRequestPrompt(const CFxString& prompt);
    // The text trimmed of line ends at both ends, split at its last line end; without one the
    // head is empty and the tail the whole text.
    static void SplitAtLastSeparator(const CFxString& text, CFxString& head, CFxString& tail);

    // Units. CvUnitW converts between the units of the units file "vesk.unt", read on first use
    // (a missing file is looked for again next time): 5100 or -5001. The formatting operations
    // use the drawing's units formatter and answer its status, -5001 without one.
    int CvUnitA(double value, const char* from, const char* to, double* result) override;
    int CvUnitW(double value, const char16_t* from, const char16_t* to, double* result) override;
    int AngToSA(double angle, int mode, int precision, char* buffer, int size) override;
    int AngToSW(double angle, int mode, int precision, char16_t* buffer, int size) override;
    int RToSA(double value, int mode, int precision, char* buffer, int size) override;
    int RToSW(double value, int mode, int precision, char16_t* buffer, int size) override;
    int AngToFA(const char* text, int mode, double* angle) override;
    int AngToFW(const char16_t* text, int mode, double* angle) override;
    int DistOfA(const char* text, int mode, double* distance) override;
    int DistOfW(const char16_t* text, int mode, double* distance) override;
    int ReadRealA(const char* text, double* value) override;
    // The number at the start of the text (0 when none): 5100 with a drawing.
    int ReadRealW(const char16_t* text, double* value) override;
    // Reads the units file found by name through the support search into the unit table: 5100;
    // -5001 for a file not found (no message), not readable, without a units formatter, or with
    // a refused line (with its message).
    int LoadUnitsFile(const CFxString& fileName);
    const CKVTUnitTable& GetUnitTable() const { return m_units; }

    // Support files and the file dialog; neither needs a drawing. FindFileW: 5100 with the path
    // (at most 259 characters and a terminator), or -5001 with ERRNO 57; no "File not found"
    // line. GetFiledW: 5100 with a 5005 result holding the chosen name, the dialog's status when
    // cancelled, -5001 with ERRNO 52 without a result, or -5001 after a warning for a suffix
    // outside the extensions (separated by newlines, ";" or ",").
    int FindFileA(const char* name, char* path) override;
    int FindFileW(const char16_t* name, char16_t* path) override;
    int GetFiledA(const char* title, const char* defaultName, const char* extensions, int flags,
                  kvt_resbufA* result) override;
    int GetFiledW(const char16_t* title, const char16_t* defaultName, const char16_t* extensions, int flags,
                  kvt_resbufW* result) override;

    // Documents. They act on the active document; names are looked for among the drawing and
    // support folders first. 5100, or -5001 for a missing file, template, document or output and
    // for a read-only drawing. NewFromTemplate without a template starts an imperial drawing.
    int NewFromTemplateA(const char* name, const char* templateName) override;
    int NewFromTemplateW(const char16_t* name, const char16_t* templateName) override;
    // Replaces the active document's drawing by a new one, or by the template read.
    int NewDrawingA(const char* name, const char* templateName) override;
    int NewDrawingW(const char16_t* name, const char16_t* templateName) override;
    // Opens the file in a new document.
    int OpenDocumentA(const char* path, int readOnly) override;
    int OpenDocumentW(const char16_t* path, int readOnly) override;
    // Reads the file into the active document in place of its drawing.
    int LoadDrawingA(const char* path, int readOnly) override;
    int LoadDrawingW(const char16_t* path, int readOnly) override;
    // Saves under the drawing's own name, with a ".bak" copy of the old file when ISAVEBAK is on;
    // a drawing never saved, or of a kind not written in place, goes through SaveAsW.
    int SaveDrawing() override;
    // The suffix chooses the format (dwg, dwt, dxf, zvk); any other name gets ".dwg" appended.
    int SaveAsA(const char* path) override;
    int SaveAsW(const char16_t* path) override;
    // Closes the active document, saved first when the argument is 1 (a failed save keeps it).
    int CloseDrawing(int saveFirst) override;
    // One (5003 number, 5005 file name) pair per open document with a file name.
    int GetDocumentListA(kvt_resbufA** list) override;
    int GetDocumentListW(kvt_resbufW** list) override;
    int GetCurrentDrawingA(kvt_resbufA** drawing) override;
    int GetCurrentDrawingW(kvt_resbufW** drawing) override;
    // Makes the numbered document active; answers -5001 all the same.
    int ActivateDocumentByNumber(int number, int, int, int, int, int, int, int, int, int, int, int, int,
                                 int) override;

    // Colours. AciToRgb: the palette entry of an index as 0xRRGGBB. GetColorRef: the screen
    // colour (red in the low byte) of an index, 256 the current layer's, 0 the model background;
    // -5001 for an index outside 0 to 256. The desktop colours of kinds 0 and 2 to 4 are the
    // model background and the crosshair axes; kinds 1 and 5 are fixed at 7.
    int AciToRgb(int index) override;
    // Lets the user pick a colour in the colour picker (true colours too when the flag is not 0):
    // 5100 with the index (256 ByLayer, 0 ByBlock; a true colour leaves the output), -5001 when
    // cancelled or without an output.
    int ColorDialog(int unused, int color, int trueColors, int* chosen) override;
    // The background colour value of the document's drawing surface (0x00BBGGRR).
    int GetViewColorValue(int* color) override;
    int GetColorRef(int index, int* rgb) override;
    int GetDesktopColor(int kind, short* color) override;
    int SetDesktopColor(int kind, int color) override;

    // Table functions. Each W member but TblStubW clears the error number and fails (null or
    // -5001) without a drawing. Tables are named by their short names in any letter case.
    // IsValidName: kind 0 the block-name rule, 1 the external-reference name rule.
    int IsValidNameA(const char* name, int kind) override;
    int IsValidNameW(const char16_t* name, int kind) override;
    // The next record of the table (the first with rewind) as a data chain; null at the end.
    kvt_resbufA* TblNextA(const char* table, int rewind) override;
    kvt_resbufW* TblNextW(const char16_t* table, int rewind) override;
    // The named record as a data chain; with setNext the next step continues after it.
    kvt_resbufA* TblSearchA(const char* table, const char* name, int setNext) override;
    kvt_resbufW* TblSearchW(const char16_t* table, const char16_t* name, int setNext) override;
    int TblObjNameA(const char* table, const char* name, int64_t* entity) override;
    int TblObjNameW(const char16_t* table, const char16_t* name, int64_t* entity) override;
    // Applies the chain behind its groups 0 and 2 to the record they name, in the undo group.
    int TblModA(const kvt_resbufA* chain) override;
    int TblModW(const kvt_resbufW* chain) override;
    // A new record from the chain: 5019 for a name that is too long or invalid, -5001 with ERRNO
    // 77 for a name the table has; a record the chain cannot fill, or that fails its audit, is
    // erased again (-5001). Blocks are refused: the entity maker defines them.
    int TblMakeA(const kvt_resbufA* chain) override;
    int TblMakeW(const kvt_resbufW* chain) override;
    // The current dimension style, layer, line type, text style or UCS; -5001 for other tables.
    int TblSetCurrentA(const char* table, const char* name) override;
    int TblSetCurrentW(const char16_t* table, const char16_t* name) override;
    // Application ids, viewports, layouts and groups are not renamed; the new name follows the
    // rules of TblMakeW, and a name another record has gives -5001.
    int TblRenameA(const char* table, const char* oldName, const char* newName) override;
    int TblRenameW(const char16_t* table, const char16_t* oldName, const char16_t* newName) override;
    // Erases a record that nothing in the drawing uses; -5001 for one in use.
    int TblDelA(const char* table, const char* name) override;
    int TblDelW(const char16_t* table, const char16_t* name) override;
    int TblStubA(const char* table, int value) override;
    int TblStubW(const char16_t* table, int value) override;
    // 5000 when the record can be purged, 5100 while the drawing uses it.
    int TblPurgeCheckA(const char* table, const char* name) override;
    int TblPurgeCheckW(const char16_t* table, const char16_t* name) override;
    // The record's data chain as the table functions hand it out: a new chain, or null (for a
    // layout block too).
    kvt_resbufW* TableRecordToChain(const OdDbObjectId& tableId, const OdDbObjectId& recordId);

    // The table access layer and the entity maker of this API object.
    CKVTTableUtils& GetTableUtils() { return m_tableUtils; }
    CFxEntityMaker& GetEntityMaker() { return m_entityMaker; }

    // The object the entity walk continues from.
    void SetEntWalkCursor(const OdDbObjectId& id) { m_entWalkCursor = id; }
    // Forgets where the last answer of EntNext stands (its drawing goes).
    void ForgetEntNextAnswer() { m_entNextPosition = EntNextPosition{}; }
    OdDbObjectId GetEntWalkCursor() const { return m_entWalkCursor; }

    // Entity access. Each clears the error number; 5100, or -5001 (null for chains) on failure.
    // EntNext walks model space and the current paper space as one sequence ordered by handle,
    // stepping into the attributes or vertices and the sequence end of complex entities; entities
    // of other blocks are walked within their block. A null name or {0, 0} asks for the first.
    int EntNext(const int64_t* entity, int64_t* next) override;
    // 0 first, 1 last, 2 next, 3 previous, 4 current entity of the active layout's block, seen
    // from the walk cursor; the walk itself never moves the cursor.
    int EntWalk(int code, int64_t* entity) override;
    // The last main entity of model space and the current paper space.
    int EntLast(int64_t* entity) override;
    // Erases a live object and restores an erased one.
    int EntDel(const int64_t* entity) override;
    // The object data chain, -1 name first, without extended data.
    kvt_resbufA* EntGetA(const int64_t* entity, int openErased) override;
    kvt_resbufW* EntGetW(const int64_t* entity, int openErased) override;
    // The chain with the extended data of the named applications (plain names or patterns).
    kvt_resbufA* EntGetXA(const int64_t* entity, const kvt_resbufA* applications, int openErased) override;
    kvt_resbufW* EntGetXW(const int64_t* entity, const kvt_resbufW* applications, int openErased) override;
    // The object's data chain (-1 name first) with the sections of the named applications only
    // (all with no list); the reference to the object is given up. 5100, or -5001 and null.
    int MatchEntityData(OdDbObjectPtr object, const kvt_resbufW* applications, bool withDefaults,
                        kvt_resbufW** out);
    // Applies a chain (-1 name first) to its object, merging extended data, inside the undo group.
    int EntModA(const kvt_resbufA* chain) override;
    int EntModW(const kvt_resbufW* chain) override;
    // Makes an object from a chain: table records through TblMakeW, the rest by the entity maker.
    int EntMakeA(const kvt_resbufA* chain) override;
    int EntMakeW(const kvt_resbufW* chain) override;
    int EntMakeXA(const kvt_resbufA* chain, int64_t* entity) override;
    int EntMakeXW(const kvt_resbufW* chain, int64_t* entity) override;
    // Brings the display up to date and draws the entity again.
    int EntUpd(const int64_t* entity) override;
    // 5100 for an entity, erased or not.
    int IsEntity(const int64_t* name) override;
    // The live object with the hexadecimal handle in the active document's drawing.
    int HandEntA(const char* handle, int64_t* entity) override;
    int HandEntW(const char16_t* handle, int64_t* entity) override;
    // Block references and 2D and 3D polylines: entities followed by sub-entities.
    static bool IsComplexEntity(const OdDbObject* object);
    // A block's entities, a reference's attributes, a polyline's vertices; null for others.
    static OdDbObjectIteratorPtr OpenSubEntityIterator(const OdDbObject* object);
    // The sequence end of a complex entity, open for read; null for others and when it has none.
    static OdDbObjectPtr OpenSequenceEnd(const OdDbObject* object);

    // Geometry. Angle, Distance, Polar and Inters need no document and leave the error number.
    int Inters(const double* from1, const double* to1, const double* from2, const double* to2, int onSegments,
               double* point) override;
    double Angle(const double* from, const double* to) override;
    double Distance(const double* from, const double* to) override;
    void Polar(const double* point, double angle, double distance, double* result) override;
    // A point or displacement from one system to another: codes 0 world, 1 user, 2 display (5003),
    // an entity's system (5006) or that of an extrusion vector (5009). 5100 or -5001.
    int TransA(const double* point, const kvt_resbufA* from, const kvt_resbufA* to, int displacement,
               double* result) override;
    int TransW(const double* point, const kvt_resbufW* from, const kvt_resbufW* to, int displacement,
               double* result) override;
    int TransformCodeToCode(int from, int to, bool displacement, OdGePoint3d& point);
    int TransformCodeToEntity(int from, const kvt_resbufW* to, bool displacement, OdGePoint3d& point);
    int TransformEntityToCode(const kvt_resbufW* from, int to, bool displacement, OdGePoint3d& point);
    int TransformEntityToEntity(const kvt_resbufW* from, const kvt_resbufW* to, OdGePoint3d& point);
    // The Z axis of an entity's system: its own normal where it keeps one (circles, arcs, texts,
    // attributes, 2D and lightweight polylines, block references), the world's for the others.
    // -5001 with ERRNO 2 for a name that is neither a live entity nor a block.
    int EntityCoordSystem(const int64_t* name, OdGeVector3d& axis);
    // The unit vector of an extrusion argument; -5001 for a zero vector.
    int ReadExtrusionVector(const double* vector, OdGeVector3d& axis);

    // Object snap: the modes as a comma list of snap names; ERRNO 72 for a list it cannot take.
    int OsnapA(const double* point, const char* modes, double* result) override;
    int OsnapW(const double* point, const char16_t* modes, double* result) override;
    // The snap point (user coordinates) of the objects under the aperture: 5100, or -5001.
    int OsnapByFlags(const double* point, short flags, double* result) override;
    int OsnapModeFlagsA(const char* modes, short* flags) override;
    int OsnapModeFlagsW(const char16_t* modes, short* flags) override;
    // The corners of the box of the text a chain describes, unrotated at the origin.
    int TextBoxA(const kvt_resbufA* chain, double* lowerLeft, double* upperRight) override;
    int TextBoxW(const kvt_resbufW* chain, double* lowerLeft, double* upperRight) override;

    // Polylines. The fit operations pass a failed name conversion's status on.
    int PolylineSplineFit(const int64_t* polyline, int unused) override;
    int PolylineDecurve(const int64_t* polyline) override;
    // A smooth curve through the vertices, its tangent factor from 0 to 1; a lightweight polyline
    // becomes a 2D polyline under the same name. -5001 with nothing changed for fewer than two
    // vertices.
    int PolylineEdit(const int64_t* polyline, int stepCode, double factor) override;
    int PolylineDecurveStatus(const int64_t* polyline) override;
    // Erases the entities of the current space and forgets the undo history.
    int EraseAll() override;
    // The database and selection hooks that extensions registered with this object.
    CKVTDatabaseReactor* GetDatabaseReactor() override { return &m_databaseReactor; }
    CKVTDatabaseReactor* GetDatabaseReactorAgain() override { return &m_databaseReactor; }
    CKVTSelectReactor* GetSelectReactor() override { return &m_selectReactor; }
    CKVTSelectReactor* GetSelectReactorAgain() override { return &m_selectReactor; }

protected:
    // The document by number, made active; null when it has none or no drawing.
    CFxDocument* ActivateNumberedDocument(int number);
    // Drops the notification entries looked up so far: a library leaving the process is not
    // notified again.
    void ForgetNotifyTargets() { m_notifyTargets.reset(); }

    // The id of an object name: the conversion's status, or -5001 for the null id.
    static int GetNamedObjectId(const int64_t* name, OdDbObjectId& id);

    // Clears the error number and answers -5001.
    int Refuse() {
        ClearError();
        return -5001;
    }
    // A null pointer where the call needs a value or writes its answer: ERRNO 4 and -5001.
    int RefuseNull() { return RefuseWith(KVT_ERRNO_NULL_ARGUMENT); }
    // Sets the error number to the reason and answers -5001.
    int RefuseWith(short errorNumber) {
        ClearError();
        SetErrno(errorNumber);
        return -5001;
    }

private:
    // 5100 when the chain holds what its kind needs; otherwise -5001 with the fault's ERRNO.
    int RefuseIncompleteChain(const kvt_resbufW* chain);

protected:
    // Tells the user that the block definition an extension module left open was dropped.
    void ReportDroppedBlock(const std::string& owner);

private:
    OdGeMatrix3d DisplayMatrix();
    OdGeMatrix3d ViewingMatrix();
    int WorldToUser(bool displacement, OdGePoint3d& point);
    int UserToWorld(bool displacement, OdGePoint3d& point);
    int SystemAxis(const kvt_resbufW* system, OdGeVector3d& axis);
    // The named object open for write, the undo record started first: each conversion is an
    // undo step of its own.
    int OpenPolyline(const int64_t* name, OdDbObjectPtr& object);
    // The first entity of model space and the current paper space by handle.
    int FirstEntity(int64_t* out);
    // The entity after a non-complex one found by search in its owner (and the other space).
    int NextBySearch(OdDbDatabase* db, const OdDbObjectPtr& object, int64_t* out);
    // The entity after the last answer of EntNext, stepped to by position: false (nothing
    // answered) when the walk does not go on from where that answer left it.
    bool NextByPosition(OdDbDatabase* db, const OdDbObjectId& id, int64_t* out, int& status);
    // Keeps where an answer of EntNext stands, for the next step to start from.
    void RememberEntNextAnswer(OdDbDatabase* db, const int64_t* answer);
    // The id of a name: the last answer of EntNext in this drawing is known to be live, any other
    // name is looked up. 5100, or the look-up's failure.
    int EntityId(const int64_t* name, OdDbObjectId& id);
    // The object data chain of an object (-1 name first, no extended data, no binary chunks)
    // written by the object straight into one block of records of either width.
    template <class Record> Record* EntityData(const int64_t* name, int openErased);
    // The table, its id and the record name of a record chain (groups 0 and 2): 5100, or the
    // failing lookup's status.
    int FindChainRecord(const kvt_resbufW* chain, CFxString& table, OdDbObjectId& tableId, CFxString& name);
    // A copy of the chain with 100 "AcDbXrecord" behind its first buffer.
    int XrecordChain(const kvt_resbufW* chain, kvt_resbufW*& copy);

    // The notification entries of the extensions the engine listed last, their modules held loaded
    // while listed: looked up again only when the engine or its list changes. A notification in
    // progress keeps the set it started with.
    std::shared_ptr<const FxNotifyTargets> m_notifyTargets;
    // The unit definitions that unit conversion reads on first use.
    CKVTUnitTable m_units;
    OdDbObjectId m_entWalkCursor;
    // Where the last answer of EntNext stands: its position in its block's list and, in model or
    // paper space, the position in the other space's list of the first entity after it by handle.
    // Forgotten when the document lets go of its drawing.
    struct EntNextPosition {
        OdDbObjectId entity;
        OdDbObjectId block;
        std::size_t index = 0;
        OdDbObjectId otherBlock;
        std::size_t otherIndex = 0;
    };
    EntNextPosition m_entNextPosition;
    // The filer entity data is written through, kept between calls (a call made while it writes
    // makes its own).
    OdSmartPtr<CFxBagFilerImpl> m_entityDataFiler;
    bool m_entityDataFilerBusy = false;
    CKVTTableUtils m_tableUtils{this};
    CFxEntityMaker m_entityMaker{this};
    CKVTDatabaseReactor m_databaseReactor;
    CKVTSelectReactor m_selectReactor;
};

// The file dialog's filter for the extensions: "*.ext&*.ext&" for each, then "&"; "*.*&*.*&&"
// for none. Extensions are cut at newlines first, else at ";", else at ",".
void BuildFileDialogFilter(const char16_t* extensions, CFxString& filter);
