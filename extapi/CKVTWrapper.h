#pragma once
// The extension-API object of one document: what loaded extension programs reach of it. It knows
// its document and drawing, keeps the undo-group flag, runs the database hooks extensions register
// and runs the commands extensions send as input on its document. The document drives it through
// CFxKVTDocumentLink. Its LISP forwards reach the document's LISP engine.

#include "CFxAPIImpl.h"
#include "CFxImages.h"
#include "CFxKVTDocumentLink.h"
#include "CKVTSelectionSets.h"
#include "FxDialogOperations.h"
#include "FxModuleCode.h"
#include "OdResBuf.h"

#include <functional>
#include <vector>

class CFxDatabase;
class CFxKVTDialogs;
class OdDbCurve;

class CKVTWrapper : public CFxAPIImpl, public CFxKVTDocumentLink {
public:
    static constexpr int kRtNorm = 5100;
    static constexpr int kRtError = -5001;
    static constexpr int kRtNone = 5000;
    static constexpr int kRtCancel = -5002;
    // Longer chains are refused: no typed input is that long, and a chain that loops never ends.
    static constexpr int kMaxCommandItems = 4096;

    explicit CKVTWrapper(CFxDocument* document = nullptr) : m_document(document) {}
    ~CKVTWrapper() override;

    // The wrapper's own operations.
    void AttachDocument(CFxDocument* document) override;
    // Both clear the undo-group flag: at the start and at the end of a LISP evaluation. The
    // function the outermost expression calls names the undo record, so that U says what it takes
    // back. When the outermost evaluation ends (an extension's command or function returns), a
    // block definition an extension left open is dropped with a message.
    void ResetUndoGroup(const CFxString& expression) override;
    void ResetUndoGroupAgain() override;

    // The document and what it holds. GetDatabase, GetUserIO and GetUserIOAgain answer null
    // while no document is bound.
    CFxDocument* GetDocument() override { return m_document; }
    CFxDatabase* GetDatabase() override { return GetDatabaseIfAny(); }
    CFxDatabase* GetDatabaseIfAny() override;
    CFxUserIO* GetUserIO() override;
    CFxUserIO* GetUserIOAgain() override { return GetUserIO(); }
    CFxView* GetActiveView() override;

    // The native handles of the main window and of its document area (left unchanged without
    // one): 5100, or -5001 for a null output or while there is no main window.
    int GetHandle(kvt_hwnd* mainWindow, kvt_hwnd* documentArea) override;
    // The document's registered selection sets. Each operation clears the error number and
    // fails with -5001 without a drawing. SsFree drops a holder of the named set, SsDelFromAll
    // takes the entity out of every set, and SsAddRef adds a holder and answers 5100 also for a
    // name that is not registered.
    int SsFree(const int64_t* set) override;
    int SsDelFromAll(const int64_t* entity) override;
    int SsAddRef(const int64_t* set) override;
    CKVTSelectionSets* GetSelectionSets() override { return &m_selectionSets; }

    // Operations on registered sets by name, and picks of one entity. Each clears the error
    // number and fails with -5001 without a drawing; ERRNO 2 marks a bad or unregistered name, 88
    // an index outside the set, 94 an entity that the selection hooks refused.
    int IsEntityValid(const int64_t* name) override;
    int SsLength(const int64_t* set, int32_t* length) override;
    // Adds a live entity of the current space (an attribute or vertex one owner further) to the
    // named set, or to a new registered set when no set is named; result gets the set's name.
    int SsAdd(const int64_t* entity, const int64_t* set, int64_t* result) override;
    int SsName(const int64_t* set, int32_t index, int64_t* entity) override;
    int SsNameXA(kvt_resbufA** list, const int64_t* set, int32_t index, int unused) override;
    // How the member was selected: the chain of CFxSelectionSet::GetNTHX.
    int SsNameXW(kvt_resbufW** list, const int64_t* set, int32_t index, int unused) override;
    int SsDocumentNumber(const int64_t* set, int32_t* number) override;
    int SsMemb(const int64_t* entity, const int64_t* set) override;
    int SsDel(const int64_t* entity, const int64_t* set) override;
    // Transforms every member; a member that is no entity or refuses stops it with -5001 there.
    int XformSs(const int64_t* set, const kvt_matrix matrix) override;
    // Erases every member, empties the set (still registered) and forgets the undo history.
    int EraseSs(const int64_t* set) override;
    // The live set's members become the document's current selection; a null name, or one of no
    // live set, clears it. The extensions hear message 12 either way.
    int SsSetFirst(const int64_t* set) override;
    int EntSelA(const char* prompt, int64_t* entity, double* point) override;
    // One picked entity and the pick point (UCS); PICKAUTO is 0 during the pick.
    int EntSelW(const char16_t* prompt, int64_t* entity, double* point) override;
    int NEntSelA(const char* prompt, int64_t* entity, double* point, kvt_matrix matrix,
                 kvt_resbufA** containers) override;
    int NEntSelW(const char16_t* prompt, int64_t* entity, double* point, kvt_matrix matrix,
                 kvt_resbufW** containers) override;
    int NEntSelPA(const char* prompt, int64_t* entity, double* point, int pickGiven, kvt_matrix matrix,
                  kvt_resbufA** containers) override;
    // The entity picked through block references: its name, the pick point (UCS, in and out),
    // the transform to the world and the chain of the references (5006 items).
    int NEntSelPW(const char16_t* prompt, int64_t* entity, double* point, int pickGiven, kvt_matrix matrix,
                  kvt_resbufW** containers) override;

    // Temporary graphics, dragging and views. Each but GetImages clears the error number.
    int Redraw(const int64_t* entity, int mode) override;
    int RegenView() override;
    int GrDraw(const double* from, const double* to, int color, int highlight) override;
    int GrVecsA(const kvt_resbufA* vectors, const kvt_matrix matrix) override;
    // Pairs of points (5002, 5009) as temporary vectors in the colour of the last 5003 item.
    int GrVecsW(const kvt_resbufW* vectors, const kvt_matrix matrix) override;
    int GrTextA(const char* text, int box, int highlight) override;
    int GrTextW(const char16_t* text, int box, int highlight) override;
    int GetCurrMousePos(double* point) override;
    int DragGenA(const int64_t* set, const char* prompt, int cursor, kvt_drag_callback transform,
                 double* point) override;
    // Drags the registered set under the cursor with the callback's transform until a point is
    // given.
    int DragGenW(const int64_t* set, const char16_t* prompt, int cursor, kvt_drag_callback transform,
                 double* point) override;
    int GrPolylineA(int mode, const kvt_resbufA* points) override;
    // The rubber band of the mode through at most two points.
    int GrPolylineW(int mode, const kvt_resbufW* points) override;
    int GrClear() override;
    int Set3dView(int document, int viewIndex, const double* direction, const double* up, const double* point,
                  double height) override;
    int SetViewportConfigA(const kvt_resbufA* config, int index) override;
    int SetViewportConfigW(const kvt_resbufW* config, int index) override;
    int GetCurrentViewport(short* document, short* viewport) override;
    int SetCurrentViewport(int document, int viewport) override;
    // Zooms the document's active view to the drawing's extents.
    int GetDrawingExtents(int document, int unused) override;
    // The world box of an entity or of a set's members; null: the drawing's stored extents.
    int BoundingBox(const int64_t* entity, double* lowerLeft, double* upperRight) override;
    void* CreateImageTracker(double x1, double y1, double x2, double y2, int unused,
                             kvt_image_painter painter, int data) override;
    int DeleteImageTracker(void* tracker) override;
    CFxImages* GetImages() override { return &m_images; }

    // Forgets the drawing's undo: -5001 without a drawing.
    int ClearUndo() override;
    // Called before a change to the drawing: the first change of a LISP evaluation starts an undo
    // record, the later ones share it; under a running command that is no LISP command, none.
    void StartUndoGroup() override;
    bool IsUndoGroupStarted() const { return m_undoGroup; }

    // Runs the database hooks for the document's drawing (reason 1 modified, 2 erased, 4
    // appended), with the reason and the entity readable while they run.
    void FireHooks(int reason, const OdDbObjectId& id) override;
    // The selection hooks as every selection of the document asks them.
    bool HasSelectHooks() override;
    bool OfferToSelectHooks(const OdDbObjectId& id) override;

    // Hooks. Each clears the error number; all but the mouse-hook setters answer -5001 without a
    // drawing. Hooks with an application name are called only for entities with its extended
    // data, and only the Clear operations remove them.
    int AddSelectHookA(kvt_entity_hook hook, const char* application) override;
    int AddSelectHookW(kvt_entity_hook hook, const char16_t* application) override;
    // Stores the selection-set callback (the previous one into previous when given): 5100.
    int SetSelectSetHook(kvt_selset_hook hook, kvt_selset_hook* previous) override;
    int RemoveSelectHook(kvt_entity_hook hook) override;
    // Forgets the selection-set callback and tells the loaded extensions (message 19): 5100.
    int ClearSelectSetHook() override;
    int ClearSelectHooks() override;
    // The program's one mouse hook, with or without a drawing: 5100.
    int SetMouseHook(kvt_mouse_hook hook, int mask) override;
    int ClearMouseHook() override;
    int AddDatabaseHookA(kvt_entity_hook hook, const char* application) override;
    int AddDatabaseHookW(kvt_entity_hook hook, const char16_t* application) override;
    // 5100, or 5000 when the callback has no entry without an application name.
    int RemoveDatabaseHook(kvt_entity_hook hook) override;
    int ClearDatabaseHooks() override;
    // The entity being reported, for a name that denotes no entity ({0, 0} or null).
    int GetHookEntity(const int64_t* name, int64_t* entity) override;
    // The data chain of the entity, read by the API object of the document that owns its drawing.
    kvt_resbufA* HookEntGetA(const int64_t* entity, int openErased) override;
    kvt_resbufW* HookEntGetW(const int64_t* entity, int openErased) override;
    // Changes the entity being reported through its document's API object; 0 when none is.
    int HookEntModA(const kvt_resbufA* chain) override;
    int HookEntModW(const kvt_resbufW* chain) override;
    // The reason of the notification in progress (0 outside one).
    int GetHookReason() override;
    // 5100 while a database hook is registered, else -5001.
    int IsDatabaseHookActive() override;
    int IsDatabaseHookActiveAgain() override { return IsDatabaseHookActive(); }
    int GetMouseHookMask() override;

    // Selection by mode string, points and filter: 5100 with the name of a new registered set;
    // -5005 for a keyword typed, -5001 for an empty selection or without a drawing, or the
    // selection's own failure; no set is kept then.
    int SsGetA(const char* mode, const void* first, const void* second, const kvt_resbufA* filter,
               int64_t* set) override;
    int SsGetW(const char16_t* mode, const void* first, const void* second, const kvt_resbufW* filter,
               int64_t* set) override;
    // Whether the entity passes the filter (true for none). Filter errors set ERRNO (36, 38, 41,
    // 42, 43; 2 for a bad name, 73 when the entity gives no data) and fail the entity.
    bool MatchEntityFilter(const int64_t* entity, const kvt_resbufW* filter) override;
    void SetEntWalkCursor(const OdDbObjectId& id) override { CFxAPIImpl::SetEntWalkCursor(id); }
    OdDbObjectId GetEntWalkCursor() const override { return CFxAPIImpl::GetEntWalkCursor(); }

    // Commands from extensions. Each clears the error number first.
    // A (type, value) list, ended by a type of 0, run as command input on the document: what
    // CmdW answers; 5000 for an empty list; -5001 for list begins and ends that do not pair or a
    // kind no list holds (ERRNO 13), and nothing runs then; -5000 out of memory (ERRNO 52).
    int VCommandA(int type, va_list values) override;
    int CommandA(int type, ...) override;
    int VCommandW(int type, va_list values) override;
    int CommandW(int type, ...) override;
    int CmdA(const kvt_resbufA* chain) override;
    // The chain as command input on the document, as if typed: 5100 done, 5000 for a null chain,
    // -5002 when a command it started was cancelled, -5001 when one failed or when the program
    // refused the input (an unknown command ...): the command line says why and ERRNO is 3 for a
    // name or text not taken, 6 for a command line another party's request holds, else 5.
    // 2D points (5002) become 3D points at the drawing's
    // elevation, in the caller's chain. With CMDECHO 0 the command names, the commands' output and
    // the system's output are not shown. The display is redrawn afterwards unless bit 0 of
    // DEVOPTIONS is set.
    int CmdW(const kvt_resbufW* chain) override;
    // Stores the command state word of the document's command context: 5100, also without one.
    int SetCommandContextValue(int value) override;
    // Defines again (Redefine) or undefines a command found by its global or local name: 5100, or
    // -5001 when there is none.
    int RedefineCommandA(const char* name) override;
    int RedefineCommandW(const char16_t* name) override;
    int UndefineCommandA(const char* name) override;
    int UndefineCommandW(const char16_t* name) override;
    // The other name of a command: the local name for a global one, else the global name for a
    // local one, in a new string the caller frees. The ANSI form always answers the global name.
    // 5100, or -5001 with a null output.
    int GetCommandNameA(const char* name, char** other) override;
    int GetCommandNameW(const char16_t* name, char16_t** other) override;
    // Names the global and local names of a command that a LISP function of the document defined:
    // 5100, or -5001 for an empty name or local name and for any other command.
    int DefineCommandA(const char* command, const char* globalName, const char* localName) override;
    int DefineCommandW(const char16_t* command, const char16_t* globalName,
                       const char16_t* localName) override;

    // The forwards to the LISP engine of the bound document; each answers -5001 (null for a
    // chain) without a document or engine and passes the engine's answer through otherwise.
    int EngineRegisterFunction(const char16_t* function, const char16_t* entry, int* number) override;
    int EngineNameInt(const char16_t* function, int number) override;
    int EngineName(const char16_t* function) override;
    int EngineExtension(const char16_t* path, unsigned char loaded) override;
    int EngineLoadLisp(const char16_t* path) override;
    kvt_resbufW* EngineGetArgs() override;
    // The engine owns the chain from here on; without an engine it is released here.
    int EngineSetResult(kvt_resbufW* chain) override;
    // Runs the expression as command input on the document; its value, when it has one, becomes
    // a new chain in result. 0 done, -5002 cancelled, -5001 failed or without an engine.
    int EngineEvaluate(const char16_t* expression, kvt_resbufW** result) override;
    int EngineInvoke(const kvt_resbufW* call, kvt_resbufW** result) override;
    kvt_resbufW* EngineListRequest() override;
    int EngineGetSym(const char16_t* symbol, kvt_resbufW** value) override;
    int EnginePutSym(const char16_t* symbol, const kvt_resbufW* value) override;
    // A request with an integer to the engine; LispRequestInt needs a drawing as well.
    virtual int LispRequestInt(int value);
    virtual int EngineRequestInt(int value);

    // Dictionaries of the drawing by entity name. Each clears the error number and answers
    // 5100, or -5001 (null for chains) without setting one; DictRenameW answers 0 for an object
    // that is no dictionary. Entries come back as the object data chains of EntGetW; DictNextW
    // steps in sorted key order from the table layer's step position, which DictSearchW moves
    // only with setNext.
    int DictAddA(const int64_t* dictionary, const char* key, const int64_t* object) override;
    int DictAddW(const int64_t* dictionary, const char16_t* key, const int64_t* object) override;
    int DictRemoveA(const int64_t* dictionary, const char* key, int64_t* object) override;
    int DictRemoveW(const int64_t* dictionary, const char16_t* key, int64_t* object) override;
    kvt_resbufA* DictNextA(const int64_t* dictionary, int rewind) override;
    kvt_resbufW* DictNextW(const int64_t* dictionary, int rewind) override;
    kvt_resbufA* DictSearchA(const int64_t* dictionary, const char* key, int setNext) override;
    kvt_resbufW* DictSearchW(const int64_t* dictionary, const char16_t* key, int setNext) override;
    int DictRenameA(const int64_t* dictionary, const char* oldKey, const char* newKey) override;
    int DictRenameW(const int64_t* dictionary, const char16_t* oldKey, const char16_t* newKey) override;
    int NamedObjDict(int64_t* dictionary) override;
    // Files. Existing files are named as the file search finds them (a missing one prints the
    // search's line); copy and rename targets with a relative folder go under LASTOPENFOLDER, or
    // the first drawing folder. Each clears the error number; -5001 on failure.
    int DeleteFileA(const char* path) override;
    int DeleteFileW(const char16_t* path) override;
    // Copies (append 0; fails when the target exists) or appends; size gets the new file's size
    // or, when appending, the source's.
    int CopyFileA(const char* from, const char* to, int append, int32_t* copied) override;
    int CopyFileW(const char16_t* from, const char16_t* to, int append, int32_t* copied) override;
    int RenameFileA(const char* from, const char* to) override;
    int RenameFileW(const char16_t* from, const char16_t* to) override;
    // A file the search cannot find has size 0 (5100).
    int GetFileSizeA(const char* path, int32_t* size) override;
    int GetFileSizeW(const char16_t* path, int32_t* size) override;
    // The last modification in local time into each output given; day of week 0 is Sunday.
    int GetFileDateA(const char* path, int32_t* year, int32_t* month, int32_t* weekday, int32_t* day,
                     int32_t* hour, int32_t* minute, int32_t* second, int32_t* milliseconds) override;
    int GetFileDateW(const char16_t* path, int32_t* year, int32_t* month, int32_t* weekday, int32_t* day,
                     int32_t* hour, int32_t* minute, int32_t* second, int32_t* milliseconds) override;
    int IsDirectoryA(const char* path) override;
    int IsDirectoryW(const char16_t* path) override;
    // The names in the folder (null: the current one) that match the pattern (null: "*"), unsorted,
    // hidden ones included, links left out: mode -1 folders, 0 folders and files, 1 files; any
    // other mode lists nothing. The chain is stored only when something was listed.
    int ListDirectoryA(const char* folder, const char* pattern, int mode, kvt_resbufA** list) override;
    int ListDirectoryW(const char16_t* folder, const char16_t* pattern, int mode,
                       kvt_resbufW** list) override;
    // The folder, the base name (up to the first ".") and the suffix (after the last ".") of a
    // path, which need not exist; -5001 and nothing written when the part does not fit the buffer.
    int GetFilePathA(const char* path, char* buffer, int size) override;
    int GetFilePathW(const char16_t* path, char16_t* buffer, int size) override;
    int GetFileBaseNameA(const char* path, char* buffer, int size) override;
    int GetFileBaseNameW(const char16_t* path, char16_t* buffer, int size) override;
    int GetFileSuffixA(const char* path, char* buffer, int size) override;
    int GetFileSuffixW(const char16_t* path, char16_t* buffer, int size) override;
    // The absolute name nothing is at yet (a dangling link or a folder takes a name as a file
    // does): "$VL~~" and a number in the temporary
    // folder, or the template's base name and a number in its folder (absolute template) or in
    // the given folder, with the template's suffix or else the extension as given. The number
    // counts up over the whole process. No file is made.
    int TempFileNameA(const char* templateName, const char* folder, const char* extension, char* buffer,
                      int size) override;
    int TempFileNameW(const char16_t* templateName, const char16_t* folder, const char16_t* extension,
                      char16_t* buffer, int size) override;

    // The registry: paths begin with a root name (see SplitRegistryPath). Each clears the error
    // number. RegDelete deletes the named value, or the key when it has no sub-keys: 5100, or
    // -5001 when the key cannot be opened or the deletion fails.
    int RegDeleteA(const char* key, const char* value) override;
    int RegDeleteW(const char16_t* key, const char16_t* value) override;
    // The names of the key's sub-keys; null for none or a key that cannot be opened.
    kvt_resbufA* RegEnumKeysA(const char* key, int unused) override;
    kvt_resbufW* RegEnumKeysW(const char16_t* key, int unused) override;
    // The value (null name: the default value) as a chain: the type code (5003), then the data by
    // type: a chunk, a text, a number (a big-endian one swapped), the texts of a list, a 64-bit
    // number as text. Null when it is missing, unreadable or of another type.
    kvt_resbufA* RegQueryA(const char* key, const char* value) override;
    kvt_resbufW* RegQueryW(const char16_t* key, const char16_t* value) override;
    // Writes a string value (null text: empty), creating missing keys; only under
    // HKEY_CURRENT_USER and HKEY_CLASSES_ROOT. 5100, or -5001 when refused or the write fails.
    int RegSetA(const char* key, const char* value, const char* data) override;
    int RegSetW(const char16_t* key, const char16_t* value, const char16_t* data) override;
    // The DCL bridge: each operation calls one function of the DCL library with the caller's
    // arguments and answers its result. A dialog made with 5100, each return of a dialog's start
    // and each termination are told to the document's LISP engine, when it has one. The ANSI
    // twins with a text buffer hand back the wide text truncated to the buffer; a buffer size
    // below 1 gets nothing.
    FX_DCL_FORWARDS(FX_DIALOG_DECLARE)
    FX_DCL_ANSI_ENTRIES(FX_DIALOG_DECLARE)
    FX_DCL_ANSI_TWINS(FX_DIALOG_DECLARE)
    int NewDialogA(const char* name, int file, intptr_t defaultAction, int* dialog) override;
    int NewDialogW(const char16_t* name, int file, intptr_t defaultAction, int* dialog) override;
    int NewPositionedDialogA(const char* name, int file, intptr_t defaultAction, int x, int y,
                             int* dialog) override;
    int NewPositionedDialogW(const char16_t* name, int file, intptr_t defaultAction, int x, int y,
                             int* dialog) override;
    int StartDialog(int dialog, intptr_t status) override;
    int TermDialog() override;
    int GetListStringA(int dialog, const char* key, char* buffer, int size, int index) override;
    int GetAttrA(int dialog, const char* key, const char* attribute, char* buffer, int size) override;
    int GetAttrStringA(int tile, const char* attribute, char* buffer, int size) override;
    int GetTileA(int dialog, const char* key, char* buffer, int size) override;
    int GetTileKeyA(int tile, char* buffer, int size) override;

    // The extension-dialogs object of the dialog library: made at the first attach, wired to the
    // document at each attach, unwired and destroyed at detach. Without it every operation below
    // answers -5001 and calls nothing; with it each answers what the object answers.
    FX_KVT_DIALOGS_FORWARDS(FX_DIALOG_DECLARE)
    FX_KVT_DIALOGS_ANSI_ENTRIES(FX_DIALOG_DECLARE)
    FX_KVT_DIALOGS_ANSI_TWINS(FX_DIALOG_DECLARE)
    int DialogsOpEighteenA(int a1, const char* text, char* buffer, int size) override;
    int DialogsOpTwentyFiveA(int a1, char* buffer, int size) override;
    CFxKVTDialogs* GetKVTDialogs() const { return m_dialogs; }

    // Curve queries on an entity of the drawing: 5100, or -5001 without a drawing, for a null
    // scalar output, a name that does not convert or open, or a query the curve refuses. An
    // entity that is no curve gives 5100 with nothing written.
    int CurveGetArea(const int64_t* curve, double* area) override;
    int CurveGetClosestPointTo(const int64_t* curve, const double* point, int extend,
                               double* result) override;
    int CurveGetClosestPointToDir(const int64_t* curve, const double* point, const double* direction,
                                  int extend, double* result) override;
    int CurveGetDistAtParam(const int64_t* curve, double param, double* distance) override;
    int CurveGetDistAtPoint(const int64_t* curve, const double* point, double* distance) override;
    int CurveGetEndParam(const int64_t* curve, double* param) override;
    int CurveGetEndPoint(const int64_t* curve, double* point) override;
    int CurveGetStartParam(const int64_t* curve, double* param) override;
    int CurveGetStartPoint(const int64_t* curve, double* point) override;
    int CurveGetParamAtDist(const int64_t* curve, double distance, double* param) override;
    int CurveGetPointAtDist(const int64_t* curve, double distance, double* point) override;
    int CurveGetPointAtParam(const int64_t* curve, double param, double* point) override;
    int CurveGetParamAtPoint(const int64_t* curve, const double* point, double* param) override;
    int CurveGetFirstDeriv(const int64_t* curve, double param, double* vector) override;
    int CurveGetSecondDeriv(const int64_t* curve, double param, double* vector) override;
    int CurveIsClosed(const int64_t* curve, int* closed) override;
    int CurveIsPeriodic(const int64_t* curve, int* periodic) override;
    int CurveIsPlanar(const int64_t* curve, int* planar) override;

    CFxAPI* GetFxAPI() override { return this; }
    CKVTWrapper* GetKVTWrapper() override { return this; }
    // Forgets the callbacks that belong to the closing extension library (see the link).
    void ForgetExtensionCode(void* module, bool everywhere) override;

private:
    // The document's whole display redrawn, unless bit 0 of DEVOPTIONS is set.
    void RedrawDisplay();
    // Runs the query on the named entity when it is a curve (Curve* operations).
    int WithCurve(const int64_t* name, bool refusedOutput, const std::function<int(OdDbCurve&)>& query);
    // The entity reader's chain of a dictionary entry's object; null for a null id.
    kvt_resbufW* EntryChain(const OdDbObjectId& id);
    // Makes, wires, unwires or destroys the extension-dialogs object for the document (null:
    // detached).
    void WireDialogs(CFxDocument* document);
    // A world point in the drawing's user coordinates (unchanged without a units formatter): 5100,
    // or the failed conversion's status.
    static int WorldToUcs(CFxDatabase& drawing, const OdGePoint3d& world, OdGePoint3d& ucs);

    CFxDocument* m_document;
    CKVTSelectionSets m_selectionSets;
    CFxImages m_images;
    CFxKVTDialogs* m_dialogs = nullptr;
    bool m_undoGroup = false;
    // The name of the undo record of the running outermost LISP evaluation; empty for none.
    CFxString m_undoGroupName;
    // The image trackers made here and not yet deleted, with the owner of the painter each calls.
    std::vector<std::pair<void*, FxCallbackOwner>> m_imageTrackers;
    // LISP evaluations running now (the end of a cancelled one may be reported twice).
    int m_lispDepth = 0;
};
