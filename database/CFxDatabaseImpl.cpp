/*
 * Implements a drawing database on top of the SDK's: it holds its own typed system variables,
 * tells variable reactors of changes, and writes and replays its own undo records. Most accessors
 * are generated from a variable table whose columns choose the getter, the setter, the check and
 * whether undo replays the row. Undo records start with a number; applyPartialUndo reads it and
 * sends the rest to the matching replay method, which applies the old value and leaves a record
 * for the opposite direction. Questions about documents, the clock and folders go to the current
 * CFxDatabaseEnvironment.
 */
#include "CFxDatabaseImpl.h"

#include "CFxDatabaseEnvironment.h"
#include "CFxDatabaseHistoryImpl.h"
#include "CFxGsModel.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxLayoutControl.h"
#include "CFxRefEditHistory.h"
#include "FxDatabaseVariableAccess.h"
#include "FxResBufFactory.h"
#include "FxVariableChecks.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDwgFiler.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbLayout.h"
#include "OdDbSymbolTables.h"
#include "OdRxClass.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

// A new object already carries one reference, so kOdRxObjAttach lets the smart pointer take that
// one over. Adding another would keep the database from ever being freed.
ODRX_CONS_DEFINE_MEMBERS(CFxDatabaseImpl, CFxDatabase,
                         OdRxObjectPtr(static_cast<OdRxObject*>(new CFxDatabaseImpl), kOdRxObjAttach))

#define FX_COUNT_ROW(...) +1
#define FX_COUNT_PAIR(Type, NAME) +1
static_assert(0 FX_SYSVARS_DATABASE(FX_COUNT_ROW) == 0 FX_DATABASE_VIEW_VARIABLES(FX_COUNT_PAIR)
                                                         FX_DATABASE_DRAWING_VARIABLES(FX_COUNT_PAIR),
              "every variable of the database interface has a row in the variable table");
#undef FX_COUNT_ROW
#undef FX_COUNT_PAIR

namespace {
OdString toOdString(const QString& text) {
    return CFxString(text).toOdString();
}

QString toQString(const OdString& text) {
    return CFxString(text).toQString();
}

// ---------------------------------------------------------------------------------------------
// Hand-written getters

// The stored flags, with 8 set while an undo group is open and 1 while undo is recorded.
template <class Var> short GetUNDOCTLImpl(const Var& variable, const CFxDatabaseImpl* db) {
    // Bits 8 and 1 are dropped from the stored value and rebuilt from the live undo state, so a
    // stale stored bit cannot show. A stored 27 becomes 18; with a group open and recording on, it
    // reads 18 + 8 + 1 = 27, and with neither it reads 18.
    short value = static_cast<short>(variable.value & ~(8 | 1));
    if (db->isUndoBlockStarted())
        value |= 8;
    if (!db->isUndoRecordingDisabled())
        value |= 1;
    return value;
}

// Only a QApplication has widgets. With a plain QCoreApplication, or no application object at all,
// the cast gives null and the answer is false before activeModalWidget is called.
bool IsModalWidgetOpen() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

template <class Var> short GetCMDACTIVEImpl(const Var&, const CFxDatabaseImpl* db) {
    CFxDatabaseEnvironment* environment = CFxDatabaseEnvironment::Get();
    if (!environment->HasDocument(db))
        return 0;
    // The modal-widget bit is added to the environment's sum, so a running command (1) with a
    // dialog open reads 9. The widget test covers the whole application, not just this drawing's
    // document.
    return static_cast<short>(environment->CommandActivity(db) | (IsModalWidgetOpen() ? 8 : 0));
}

template <class Var> OdString GetCMDNAMESImpl(const Var&, const CFxDatabaseImpl* db) {
    CFxDatabaseEnvironment* environment = CFxDatabaseEnvironment::Get();
    return environment->HasDocument(db) ? environment->CommandNames(db) : OdString();
}

template <class Var> OdString GetPREVCMDImpl(const Var&, const CFxDatabaseImpl* db) {
    CFxDatabaseEnvironment* environment = CFxDatabaseEnvironment::Get();
    return environment->HasDocument(db) ? environment->LastCommandLine(db) : OdString();
}

template <class Var> short GetOPENFORMATVERSIONImpl(const Var&, const CFxDatabaseImpl* db) {
    CFxDatabaseEnvironment* environment = CFxDatabaseEnvironment::Get();
    return environment->HasDocument(db) ? environment->OpenFormatVersion(db) : 0;
}

template <class Var> OdString GetDWGNAMEImpl(const Var&, const CFxDatabaseImpl* db) {
    // Goes through getFilename, so the file record's name wins over the SDK's here too. Only the
    // last path component is kept, and an empty file name gives an empty result.
    return toOdString(QFileInfo(toQString(db->getFilename())).fileName());
}

template <class Var> bool GetDWGTITLEDImpl(const Var&, const CFxDatabaseImpl* db) {
    return db && db->IsTitled();
}

// The canonical folder that holds an existing file; empty for a file that is not there.
QString CanonicalFolderOfFile(const QString& file) {
    // Qt returns an empty canonical path for a file that does not exist. Symbolic links are
    // resolved first, so the folder is that of the link's target.
    const QString canonical = QFileInfo(file).canonicalFilePath();
    return canonical.isEmpty() ? QString() : QFileInfo(canonical).path();
}

// The canonical form of an existing folder, given with or without a trailing separator; empty
// for a folder that is not there.
QString CanonicalFolder(const QString& folder) {
    // The empty case is caught first because QDir treats an empty path as the current directory,
    // which would then be reported as the folder.
    return folder.isEmpty() ? QString() : QDir(folder).canonicalPath();
}

// The folder of the drawing's file; for an untitled drawing, or a file that is gone, the first
// drawings folder of the current profile. Native separators, with one trailing separator unless
// empty.
template <class Var> OdString GetDWGPREFIXImpl(const Var&, const CFxDatabaseImpl* db) {
    QString folder;
    if (db && db->getDWGTITLED())
        folder = CanonicalFolderOfFile(toQString(db->getFilename()));
    // Reached with an empty folder in two cases: the drawing is untitled, or its file can no
    // longer be found. If the profile lists no folder, or its first one does not exist, the
    // variable stays empty.
    if (folder.isEmpty()) {
        const std::vector<QString> paths = CFxDatabaseEnvironment::Get()->DrawingsPaths();
        if (!paths.empty())
            folder = CanonicalFolder(paths.front());
    }
    folder = QDir::toNativeSeparators(folder);
    if (!folder.isEmpty() && !folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return toOdString(folder);
}

// GRIDMODE and SNAPMODE: the SDK's value as a bool, off when the SDK fails. Without a saved SDK
// getter the stored value serves, as for every other view-derived variable.
template <class Var> bool SdkGetBool(const Var& variable, const CFxDatabaseImpl* db) {
    // The saved getter is looked up by the variable's number at compile time. It is called
    // directly, and not through the database's own accessor, which would lead back here.
    OdSysVarInfo::GetFn sdkGetter = FxSavedSdkAccessors<Var::kId>::getter;
    if (!sdkGetter)
        return variable.value;
    // The conversion sits inside the try as well, so a result buffer that raises OdError when
    // converted also reads as off.
    try {
        OdResBufPtr rb = sdkGetter(db);
        return FxFromResBuf<bool>(rb.get(), db);
    } catch (const OdError&) {
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Hand-written setters

// ERRNO and DBMOD: stored without notification or undo record.
template <class Var>
bool SetStoreOnly(Var& variable, const typename Var::ValueType& value, CFxDatabaseImpl*, const CFxString&,
                  bool, CFxDatabaseReactorFn, CFxDatabaseReactorFn) {
    variable.value = value;
    return true;
}

// Undo recording follows the 1 bit of the new value, switched before the change is compared or
// recorded, so it also switches when the value is unchanged or refused.
template <class Var>
bool SetUNDOCTLImpl(Var& variable, const typename Var::ValueType& value, CFxDatabaseImpl* db,
                    const CFxString& name, bool accepted, CFxDatabaseReactorFn willChange,
                    CFxDatabaseReactorFn changed) {
    // Only the lowest bit counts here: 5 turns recording on, and 4 turns it off.
    db->disableUndoRecording((value & 1) == 0);
    return SetDatabaseVariable(variable, value, db, name, accepted, willChange, changed);
}

// DIASTAT 0 also stops the repetition of a command in the drawing's document, whatever the set
// body answered.
template <class Var>
bool SetDIASTATImpl(Var& variable, const typename Var::ValueType& value, CFxDatabaseImpl* db,
                    const CFxString& name, bool accepted, CFxDatabaseReactorFn willChange,
                    CFxDatabaseReactorFn changed) {
    // The result is kept while the environment is told, because the caller must get the set body's
    // answer and not anything that follows from ClearCommandRepeat.
    const bool result = SetDatabaseVariable(variable, value, db, name, accepted, willChange, changed);
    CFxDatabaseEnvironment* environment = CFxDatabaseEnvironment::Get();
    if (value == 0 && environment->HasDocument(db))
        environment->ClearCommandRepeat(db);
    return result;
}
// The accessor macro forms a setter's name as Set, the variable and Impl. These aliases let both
// variables use the plain store under the names it forms.
#define SetERRNOImpl SetStoreOnly
#define SetDBMODImpl SetStoreOnly
} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and the run-time cast

// The members are made in the order they are declared: the variables, the stamps, the marked set,
// the reactor list and the titled flag, then the units formatter, the file record and the command
// name. The body binds the formatter and adds the parts that need a whole database; a step that
// throws takes down what was made before it.
CFxDatabaseImpl::CFxDatabaseImpl() : m_unitsFormatter(FxOdrxNew<CFxUnitsFormatter>()) {
    // The formatter only learns its database here, since the initializer list runs before the
    // object is complete.
    m_unitsFormatter->SetFxDatabase(this);
    m_gsModel.reset(CreateModel(this));
    m_recentlyErased = FxOdrxNew<CFxRecentlyErasedImpl>(this);
    m_history = std::make_unique<CFxDatabaseHistoryImpl>(this);
    SetVariableDefaults();
    // One reading serves both the header's timer and m_userTimerStart, so the two cannot differ by
    // the time between two clock calls. The SDK's free function is used and not setTDUSRTIMER, so
    // a new drawing starts without an undo record for it.
    const OdTimeStamp now = CFxDatabaseEnvironment::Get()->Now();
    odDbSetTDUSRTIMER(this, now);
    m_userTimerStart = now;
    m_userElapsed.setToZero();
}

// The history goes first (its "REFEDIT" stack leaves the reactors), then the recently erased list
// (which leaves the reactor list while it still exists), then the graphics model after it has
// dropped what it cached of the drawing; the members follow in reverse order.
CFxDatabaseImpl::~CFxDatabaseImpl() {
    m_history.reset();
    m_recentlyErased.reset();
    // The model is still empty if construction stopped early or none was made, so it is tested
    // before its cached graphics are released.
    if (m_gsModel) {
        m_gsModel->ReleaseCachedGraphics(this);
        m_gsModel.reset();
    }
}

// Writes the values straight into the fields of the FX_SYSVARS_DRAWING rows. No setter runs, so no
// check is made, no reactor is told and nothing is recorded for undo. Variables outside that table
// keep what their members were built with.
void CFxDatabaseImpl::SetVariableDefaults() {
#define FX_ASSIGN_DEFAULT(ID, NAME, Type, DEFAULT, ...) m_##NAME.value = DEFAULT;
    FX_SYSVARS_DRAWING(FX_ASSIGN_DEFAULT)
#undef FX_ASSIGN_DEFAULT
}

// Looks in three places, in order: this class itself, a protocol extension registered on this
// class, then the base class. The reference returned belongs to the caller.
OdRxObject* CFxDatabaseImpl::queryX(const OdRxClass* protocolClass) const {
    if (protocolClass && protocolClass == CFxDatabaseImpl::desc()) {
        // The caller will release what it receives, so a reference is added for it. Without this a
        // cast would free the database too early.
        const_cast<CFxDatabaseImpl*>(this)->addRef();
        return const_cast<CFxDatabaseImpl*>(this);
    }
    if (OdRxClass* own = CFxDatabaseImpl::desc())
        if (OdRxObjectPtr extension = own->getX(protocolClass))
            return extension.detach();
    return CFxDatabase::queryX(protocolClass);
}

OdString CFxDatabaseImpl::getFilename() const {
    // The file record's name takes precedence; the SDK's name serves only while the record has
    // none.
    if (!m_fileData.GetFilename().isEmpty())
        return m_fileData.GetFilename().toOdString();
    return CFxDatabase::getFilename();
}

CFxDatabaseHistory* CFxDatabaseImpl::GetDatabaseHistory() {
    return m_history.get();
}

// The answer is the same whether or not the set changed, so marking an object twice or clearing an
// unmarked one cannot be told apart from a real change.
int CFxDatabaseImpl::SetObjectMarked(const OdDbObjectId& id, bool marked) {
    if (marked)
        m_markedObjects.insert(id);
    else
        m_markedObjects.erase(id);
    return 5100;
}

// Writes the field directly and bypasses the generated accessors, so storing a point tells no
// reactor and leaves no undo record.
bool CFxDatabaseImpl::StoreLastPoint(const OdGePoint3d& point) {
    m_LASTPOINT.value = point;
    return true;
}

// Returns the first match in the environment's index order. The result is null when no view
// matches, and also when no document shows the drawing, since the default environment then lists
// no views.
CFxDocumentView* CFxDatabaseImpl::FindViewByViewport(OdInt32 viewport) {
    for (CFxDocumentView* view : CFxDatabaseEnvironment::Get()->DocumentViews(this)) {
        FxClientViewRecord record;
        view->GetClientViewRecord(record);
        if (record.fields[2] == viewport)
            return view;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// User timer

namespace {
// Both tests are needed: without an active document the active database is null, which would
// otherwise equal a null argument. Under the default environment the answer is false for every
// database.
bool IsActiveDatabase(const OdDbDatabase* db) {
    CFxDatabaseEnvironment* environment = CFxDatabaseEnvironment::Get();
    return environment->HasActiveDocument() && environment->ActiveDocumentDatabase() == db;
}
} // namespace

// Does nothing unless this drawing is the active one. Header stamp, start and elapsed time change
// together, because later readings are computed from start and elapsed.
void CFxDatabaseImpl::ResetUserTimer() {
    if (!IsActiveDatabase(this))
        return;
    const OdTimeStamp now = CFxDatabaseEnvironment::Get()->Now();
    odDbSetTDUSRTIMER(this, now);
    m_userTimerStart = now;
    m_userElapsed.setToZero();
}

// Stopping stores the time run so far, and starting moves the start back by that amount, so pauses
// are not counted. With 10 minutes elapsed, switching on at 12:00 sets the start to 11:50;
// switching off at 12:05 then gives 15 minutes.
void CFxDatabaseImpl::setUSRTIMER(bool timerOn) {
    CFxDatabase::setUSRTIMER(timerOn);
    const OdTimeStamp now = CFxDatabaseEnvironment::Get()->Now();
    if (timerOn) {
        odDbSetTDUSRTIMER(this, now);
        m_userTimerStart = now - m_userElapsed;
    } else {
        m_userElapsed = now - m_userTimerStart;
    }
}

// While the timer runs the elapsed time is computed anew; while it is stopped the frozen value is
// returned. The reference is to a member that later calls overwrite, so copy it to compare two
// readings.
const OdTimeStamp& CFxDatabaseImpl::GetUserElapsedTime() {
    if (getUSRTIMER())
        m_userElapsed = CFxDatabaseEnvironment::Get()->Now() - m_userTimerStart;
    return m_userElapsed;
}

// A drawing that is not active reads a default-built date, whatever its header holds.
OdDbDate CFxDatabaseImpl::getTDUSRTIMER() const {
    return IsActiveDatabase(this) ? CFxDatabase::getTDUSRTIMER() : OdDbDate();
}

// The old value is recorded before it is overwritten, under 4543, the number ReplayHeaderRecord
// uses to call this setter again. The elapsed time goes back to zero because counting starts
// afresh from the given date.
bool CFxDatabaseImpl::setTDUSRTIMER(OdDbDate value) {
    WriteVariableUndoRecord<OdTimeStamp>(this, getTDUSRTIMER(), 4543);
    odDbSetTDUSRTIMER(this, value);
    m_userTimerStart = value;
    m_userElapsed.setToZero();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Header setters through the SDK's free functions: the replaced value is always recorded.

#define FX_WRAPPED_SETTER(NAME, Type, RecordType, ID)                                                        \
    bool CFxDatabaseImpl::set##NAME(Type value) {                                                            \
        WriteVariableUndoRecord<RecordType>(this, get##NAME(), ID);                                          \
        odDbSet##NAME(this, value);                                                                          \
        return true;                                                                                         \
    }
// The last number in each row is the undo record's number and must equal the one in
// ReplayHeaderRecord for the same variable. A mismatch would send the old value to another setter
// or leave it unapplied. In the generated body the record comes first, because the getter must
// still read the old value.
FX_WRAPPED_SETTER(DWGCODEPAGE, OdCodePageId, OdCodePageId, 4539)
FX_WRAPPED_SETTER(TDUCREATE, OdDbDate, OdTimeStamp, 4540)
FX_WRAPPED_SETTER(TDUUPDATE, OdDbDate, OdTimeStamp, 4541)
FX_WRAPPED_SETTER(TDINDWG, OdDbDate, OdTimeStamp, 4542)
FX_WRAPPED_SETTER(PSTYLEMODE, bool, bool, 4544)
FX_WRAPPED_SETTER(PUCSORG, OdGePoint3d, OdGePoint3d, 4545)
FX_WRAPPED_SETTER(PUCSXDIR, OdGeVector3d, OdGeVector3d, 4546)
FX_WRAPPED_SETTER(PUCSYDIR, OdGeVector3d, OdGeVector3d, 4547)
FX_WRAPPED_SETTER(UCSORG, OdGePoint3d, OdGePoint3d, 4467)
FX_WRAPPED_SETTER(UCSXDIR, OdGeVector3d, OdGeVector3d, 4468)
FX_WRAPPED_SETTER(UCSYDIR, OdGeVector3d, OdGeVector3d, 4469)
#undef FX_WRAPPED_SETTER

// ---------------------------------------------------------------------------------------------
// Current layer and tile mode

namespace {
// The object as T when it opens; an object of another class raises eNotThatKindOfClass.
template <class T> OdSmartPtr<T> OpenAs(const OdDbObjectId& id, OdDb::OpenMode mode) {
    // There are two ways to fail: an id that does not open gives a null pointer that callers test,
    // while an object of the wrong class raises an error that passes through them.
    OdDbObjectPtr object = id.openObject(mode);
    if (object.isNull())
        return OdSmartPtr<T>();
    OdSmartPtr<T> typed = T::cast(object.get());
    if (typed.isNull())
        throw OdError(eNotThatKindOfClass);
    return typed;
}
} // namespace

// Finds a layer that can be current: the first one in table order that is not frozen. If all are
// frozen, the second pass thaws the first that opens, so the caller gets a usable layer. The id is
// null when the table or every layer fails to open.
OdDbObjectId CFxDatabaseImpl::FallbackLayer() {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(getLayerTableId().openObject());
    if (table.isNull())
        return OdDbObjectId();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbLayerTableRecordPtr layer =
            OdDbLayerTableRecord::cast(it->getRecordId().openObject(OdDb::kForWrite));
        if (!layer.isNull() && !layer->isFrozen())
            return layer->objectId();
    }
    // A second pass is needed because the first must see the whole table before any layer is
    // thawed. With layers A frozen and B not, B is chosen and A stays frozen; with both frozen, A
    // is thawed.
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbLayerTableRecordPtr layer =
            OdDbLayerTableRecord::cast(it->getRecordId().openObject(OdDb::kForWrite));
        if (!layer.isNull()) {
            layer->setIsFrozen(false);
            return layer->objectId();
        }
    }
    return OdDbObjectId();
}

void CFxDatabaseImpl::setCLAYER(OdDbObjectId layerId) {
    // Read before anything changes, since it decides two cases below: whether a fallback layer is
    // sought and whether a frozen layer is refused.
    const OdDbObjectId previous = getCLAYER();
    OdDbLayerTableRecordPtr layer = OpenAs<OdDbLayerTableRecord>(layerId, OdDb::kForWrite);
    // The fallback applies only while there is no current layer. If one exists, an id that does
    // not open goes on unchanged to the SDK's setter at the end.
    if (layer.isNull() && previous.isNull()) {
        layerId = FallbackLayer();
        layer = OdDbLayerTableRecord::cast(layerId.openObject(OdDb::kForWrite));
    }
    CFxDatabaseEnvironment* environment = CFxDatabaseEnvironment::Get();
    // A frozen layer is dealt with here only while some document is active. Without one it goes to
    // the SDK's setter as it is, still frozen.
    if (!layer.isNull() && layer->isFrozen() && environment->HasActiveDocument()) {
        // With a current layer already set, a frozen one is refused with a message and nothing
        // changes. The layer is thawed and accepted if there was no current layer, or while
        // _UNISOLATELAYER runs.
        if (!previous.isNull() && environment->CurrentCommandName() != OdString("_UNISOLATELAYER")) {
            environment->PrintLine(
                CFxString(QCoreApplication::translate("CFxDatabase", "Cannot set CLAYER to that value.")));
            return;
        }
        layer->setIsFrozen(false);
    }
    CFxDatabase::setCLAYER(layerId);
}

// Stores nothing itself: the mode changes by activating a layout. True leads from the model space
// block to its layout, false from the paper space block, and the layout's name goes to DoActivate.
// If the block or layout does not open, the mode stays as it was.
void CFxDatabaseImpl::setTILEMODE(bool tileMode) {
    // Setting the current mode again would otherwise activate the layout once more.
    if (tileMode == getTILEMODE())
        return;
    OdDbBlockTableRecordPtr block =
        OpenAs<OdDbBlockTableRecord>(tileMode ? getModelSpaceId() : getPaperSpaceId(), OdDb::kForRead);
    if (block.isNull())
        return;
    OdDbLayoutPtr layout = OpenAs<OdDbLayout>(block->getLayoutId(), OdDb::kForRead);
    if (layout.isNull())
        return;
    CFxLayoutControl::DoActivate(nullptr, this, CFxString(layout->getLayoutName()), false);
}

// ---------------------------------------------------------------------------------------------
// The header variables, by name through the SDK

#define FX_HEADER_STRING(NAME)                                                                               \
    OdString CFxDatabaseImpl::get##NAME() const {                                                            \
        return getSysVar(OdString(#NAME))->getString();                                                      \
    }                                                                                                        \
    bool CFxDatabaseImpl::set##NAME(OdString value) {                                                        \
        setSysVar(OdString(#NAME), OdResBuf::newRb(OdResBuf::kRtString, value));                             \
        return true;                                                                                         \
    }
// These strings have no field here; each accessor passes the variable's name to the SDK. The
// setter answers true whenever setSysVar returns, so a refusal can only show as an exception.
FX_HEADER_STRING(USERS1)
FX_HEADER_STRING(USERS2)
FX_HEADER_STRING(USERS3)
FX_HEADER_STRING(USERS4)
FX_HEADER_STRING(USERS5)
#undef FX_HEADER_STRING

short CFxDatabaseImpl::getBINDTYPE() const {
    return getSysVar(OdString("BINDTYPE"))->getInt16();
}

bool CFxDatabaseImpl::setBINDTYPE(short value) {
    // The value travels in a 16-bit result buffer, matching the getInt16 that the getter uses.
    setSysVar(OdString("BINDTYPE"), NewInt16ResBuf(OdResBuf::kRtInt16, value));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The variables of the table

#define FX_GET_Stored(NAME) m_##NAME.GetValue(m_##NAME, this)
// The GET and SET columns name one of these macros by their last word. A row marked Impl needs a
// function called Get or Set, the variable's name and Impl; a missing one stops the build.
#define FX_GET_Impl(NAME) Get##NAME##Impl(m_##NAME, this)
#define FX_GET_Quasi(NAME) GetQuasiVariable(m_##NAME, this)
// The view-derived booleans take this path, where the stored field is only a fallback.
#define FX_GET_Sdk(NAME) SdkGetBool(m_##NAME, this)
#define FX_SET_Standard(NAME) SetDatabaseVariable
#define FX_SET_Quasi(NAME) SetQuasiVariable
#define FX_SET_Impl(NAME) Set##NAME##Impl

// Turns one table row into a getter and a setter. For a variable DWGNAME with Impl in the GET
// column, the getter's body becomes GetDWGNAMEImpl(m_DWGNAME, this). The setter evaluates the
// row's check first and passes the result on as accepted, so the set function decides what a
// refused value does. The two reactor methods are found by the variable's name, so a new row also
// needs them in CFxDatabaseReactor.
#define FX_DEFINE_ACCESSORS(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                    \
    Type CFxDatabaseImpl::get##NAME() const {                                                                \
        return FX_GET_##GET(NAME);                                                                           \
    }                                                                                                        \
    bool CFxDatabaseImpl::set##NAME(Type value) {                                                            \
        const CFxString name(u"" #NAME);                                                                     \
        const bool accepted = FX_ACCEPT_##CHECK(value);                                                      \
        return FX_SET_##SET(NAME)(m_##NAME, value, this, name, accepted,                                     \
                                  &CFxDatabaseReactor::headerSysVar_##NAME##_WillChange,                     \
                                  &CFxDatabaseReactor::headerSysVar_##NAME##_Changed);                       \
    }
// The table is expanded here, after the hand-written functions and the macros its columns refer
// to.
FX_SYSVARS_DATABASE(FX_DEFINE_ACCESSORS)
#undef FX_DEFINE_ACCESSORS

// ---------------------------------------------------------------------------------------------
// Reactors

void CFxDatabaseImpl::addReactor(OdDbDatabaseReactor* reactor) {
    // The SDK gets every reactor, while the list here takes only those that also understand
    // variable changes. The cast gives null for the others, and they are left out.
    CFxDatabase::addReactor(reactor);
    CFxDatabaseReactor* variableReactor = dynamic_cast<CFxDatabaseReactor*>(reactor);
    // A reactor added twice is listed once, so it is told of each change once and a single removal
    // is enough.
    if (variableReactor && std::find(m_variableReactors.begin(), m_variableReactors.end(), variableReactor) ==
                               m_variableReactors.end())
        m_variableReactors.push_back(variableReactor);
}

void CFxDatabaseImpl::removeReactor(OdDbDatabaseReactor* reactor) {
    CFxDatabase::removeReactor(reactor);
    // The stored pointers are compared as their base type, so no cast of the argument is needed. A
    // reactor that was never listed changes nothing.
    m_variableReactors.erase(std::remove(m_variableReactors.begin(), m_variableReactors.end(), reactor),
                             m_variableReactors.end());
}

// ---------------------------------------------------------------------------------------------
// Undo replay

namespace {
// These numbers open the undo records, and replay chooses its method by them. They must stay at
// 4096 or above, since applyPartialUndo gives lower numbers to the SDK, and must not clash with a
// variable's number.
enum : OdInt16 {
    kGroupMarker = 4097,
    kRefEditState = 4548,
    kRefEditWorkingSet = 4549,
    kRefEditBaseTranslation = 4550
};

bool IsZoomCommand(const CFxString& name) {
    // The search finds the word anywhere in the name, so a prefixed form of the command counts as
    // well.
    return name.find(CFxString(u"INTELLIZOOM")) >= 0 || name.find(CFxString(u"INTELLI3DMOUSE")) >= 0;
}

bool IsViewCommand(const CFxString& name) {
    // Every zoom command is also a view command, so zooms and pans can share one undo group.
    return IsZoomCommand(name) || name.find(CFxString(u"PAN")) >= 0;
}

void WriteGroupMarker(OdDbDatabase* db, const CFxString& commandName, bool replayedByUndo) {
    // No record is written when no filer is given. The name goes before the flag because
    // ReplayGroupMarker reads them in that order.
    if (OdDbDwgFiler* filer = BeginDatabaseUndoRecord(db, kGroupMarker)) {
        filer->wrString(commandName.toOdString());
        filer->wrBool(replayedByUndo);
    }
}

// The count is read by the caller, ahead of the ids, as WriteIds stores it. Zero or a negative
// count reads nothing and gives an empty list.
std::vector<OdDbObjectId> ReadIds(OdDbDwgFiler* filer, OdInt32 count) {
    std::vector<OdDbObjectId> ids;
    for (OdInt32 i = 0; i < count; ++i)
        ids.push_back(filer->rdSoftPointerId());
    return ids;
}

void WriteIds(OdDbDwgFiler* filer, const std::vector<OdDbObjectId>& ids) {
    filer->wrInt32(static_cast<OdInt32>(ids.size()));
    for (const OdDbObjectId& id : ids)
        filer->wrSoftPointerId(id);
}
} // namespace

// Opens an undo step for a command, or lets it join the previous one when bit 16 of UNDOCTL is set
// and both commands are view commands. With the bit set, INTELLIZOOM, INTELLIZOOM, PAN give one
// step with two markers: the second zoom adds nothing and the pan adds only its marker. A
// following LINE starts a new step.
void CFxDatabaseImpl::StartUndoRecord(const CFxString& commandName) {
    const bool groupViewCommands = (getUNDOCTL() & 16) != 0;
    const bool joinsGroup =
        groupViewCommands && IsViewCommand(commandName) && IsViewCommand(m_lastUndoCommand);
    // Successive zooms share the first one's marker, so undoing them prints a single line. The
    // remembered command stays the first zoom's name.
    if (joinsGroup && IsZoomCommand(commandName) && IsZoomCommand(m_lastUndoCommand))
        return;
    // The new step must be started before the marker is written, or the marker would fall into the
    // previous step.
    if (!joinsGroup)
        startUndoRecord();
    WriteGroupMarker(this, commandName, true);
    m_lastUndoCommand = commandName;
}

// A record that cannot be applied (no document, an empty stack, an object that does not open) is
// consumed whole and leaves no counterpart, so the undo and redo data stay readable.
void CFxDatabaseImpl::applyPartialUndo(OdDbDwgFiler* undoFiler, OdRxClass* objClass) {
    m_lastUndoCommand.empty();
    // The position is noted before the number is read, so a record meant for the SDK can be handed
    // over from its first byte.
    const OdUInt64 start = undoFiler->tell();
    const OdInt16 opcode = undoFiler->rdInt16();
    // Both tests must pass for a record to be handled here. One with a high number but written for
    // another class also goes to the SDK.
    if (opcode < 4096 || objClass != OdDbDatabase::desc()) {
        // Not one of ours: the SDK reads the record whole.
        undoFiler->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
        CFxDatabase::applyPartialUndo(undoFiler, objClass);
        return;
    }
    switch (opcode) {
    case kGroupMarker:
        ReplayGroupMarker(undoFiler);
        return;
    case kRefEditState:
        ReplayRefEditState(undoFiler);
        return;
    case kRefEditWorkingSet:
        ReplayRefEditWorkingSet(undoFiler);
        return;
    case kRefEditBaseTranslation:
        ReplayRefEditBaseTranslation(undoFiler);
        return;
    // The three handlers are tried in turn until one knows the number. A handler that does not
    // know it reads nothing, so the next one finds the data where it began.
    default:
        // A record of ours without a row is consumed and ignored.
        ReplayHeaderRecord(opcode, undoFiler) || ReplayVariableRecord(opcode, undoFiler) ||
            ReplayHostRecord(opcode, undoFiler);
    }
}

// Prints which way the step is replayed, then writes the same marker with the flag reversed.
// StartUndoRecord writes true, so undo prints the Undo text and writes false; redo reads that,
// prints the Redo text and writes true again.
void CFxDatabaseImpl::ReplayGroupMarker(OdDbDwgFiler* undoFiler) {
    const CFxString commandName(undoFiler->rdString());
    const bool replayedByUndo = undoFiler->rdBool();
    const QString text =
        QCoreApplication::translate("CFxDatabase", replayedByUndo ? "\nUndo %1" : "\nRedo %1")
            .arg(commandName.toQString());
    CFxDatabaseEnvironment::Get()->Print(CFxString(text));
    WriteGroupMarker(this, commandName, !replayedByUndo);
}

// Gives null for an unknown name, for a stack that could not be made and for one of another class,
// so each caller tests the result.
CFxRefEditHistory* CFxDatabaseImpl::RefEditStack(const char16_t* name) {
    return dynamic_cast<CFxRefEditHistory*>(m_history->GetHistory(CFxString(name)));
}

// Resumes or ends a reference edit, depending on two flags. If they differ the edit resumes, if
// they are equal it ends. With the second flag false, the settings also move between the stacks:
// from REFEDITUNDO to REFEDIT on resuming, and back on ending. With it true, both stacks stay as
// they are and only the name, the selection and the drawing change.
void CFxDatabaseImpl::ReplayRefEditState(OdDbDwgFiler* undoFiler) {
    // All fields are read before any test can return, so the filer stands at the end of the record
    // even when nothing is applied. The order must match the writing at the end of this method.
    const bool first = undoFiler->rdBool();
    const bool second = undoFiler->rdBool();
    const OdString blockName = undoFiler->rdString();
    const std::vector<OdDbObjectId> ids = ReadIds(undoFiler, undoFiler->rdInt32());

    CFxDatabaseEnvironment* environment = CFxDatabaseEnvironment::Get();
    CFxRefEditHistory* running = RefEditStack(u"REFEDIT");
    CFxRefEditHistory* ended = RefEditStack(u"REFEDITUNDO");
    // Picks the stack whose top holds the edit's settings now. Only flags true and false mean that
    // they wait on the ended stack; in the three other cases they are on the running one.
    CFxRefEditHistory* source = first && !second ? ended : running;
    CFxRefEditSettings* settings = source ? source->TopSettings() : nullptr;
    // From here on nothing may be half done: without a document, both stacks and the settings, the
    // method leaves before it changes anything and writes no counterpart.
    if (!environment->HasDocument(this) || !running || !ended || !settings)
        return;

    OdDbObjectId blockId = settings->GetBlockId();
    // For a block nested in an external reference, the edited block lies in that reference's own
    // drawing. It is looked up there again by its recorded name, and the settings then take the id
    // found.
    if (settings->IsXref() && settings->GetXrefBlockId() != settings->GetBlockId()) {
        // Cleared first, so that a reference whose drawing or block table does not open leaves a
        // null id to redraw and not the earlier one. The settings keep their old id in that case.
        blockId = OdDbObjectId();
        OdDbBlockTableRecordPtr xref = OdDbBlockTableRecord::cast(settings->GetXrefBlockId().openObject());
        OdDbDatabase* xrefDb = xref.isNull() ? nullptr : xref->xrefDatabase(false);
        OdDbSymbolTablePtr blocks =
            OdDbSymbolTable::cast(xrefDb ? xrefDb->getBlockTableId().openObject() : OdDbObjectPtr());
        if (!blocks.isNull()) {
            blockId = blocks->getAt(blockName);
            settings->SetBlockId(blockId);
        }
    }

    const std::vector<OdDbObjectId> redrawn{blockId};
    CFxHostAppServicesImpl* host = HostServices();
    if (first != second) {
        // The edit resumes.
        if (host)
            host->setREFEDITNAME(blockName);
        // The push comes before the pop because settings points at the top entry of the stack
        // being popped. After the pop it must not be used again.
        if (!second) {
            running->Push(*settings);
            ended->Pop();
        }
        environment->SetWorkingSelection(this, ids);
        m_gsModel->RedrawEntities(redrawn, 8, 0);
    } else {
        // The edit ends.
        if (host)
            host->setREFEDITNAME(OdString());
        // The mirror of the resume branch, with the same order of push and pop for the same
        // reason.
        if (!second) {
            ended->Push(*settings);
            running->Pop();
        }
        environment->ClearWorkingSelection(this);
        m_gsModel->RedrawEntities(redrawn, 0, 8);
    }

    // Reversing the first flag and keeping the second makes the opposite replay. A resume with
    // true and false writes false and false, which ends the edit and moves the settings back;
    // replaying that writes true and false again.
    if (OdDbDwgFiler* filer = BeginDatabaseUndoRecord(this, kRefEditState)) {
        filer->wrBool(!first);
        filer->wrBool(second);
        filer->wrString(blockName);
        WriteIds(filer, ids);
    }
}

// Adds objects to the running edit's working set or removes them, then writes the same ids with
// the flag reversed. Both fields are read before the settings are tested, so the record is
// consumed even when no edit is running.
void CFxDatabaseImpl::ReplayRefEditWorkingSet(OdDbDwgFiler* undoFiler) {
    const bool remove = undoFiler->rdBool();
    const std::vector<OdDbObjectId> ids = ReadIds(undoFiler, undoFiler->rdInt32());
    CFxRefEditHistory* running = RefEditStack(u"REFEDIT");
    CFxRefEditSettings* settings = running ? running->TopSettings() : nullptr;
    if (!settings)
        return;
    // Every object is opened before the first is appended. If one of three does not open, none is
    // added and no counterpart is written, so the set never holds part of a record.
    std::vector<OdDbObjectPtr> added;
    if (!remove) {
        for (const OdDbObjectId& id : ids) {
            added.push_back(id.openObject());
            if (added.back().isNull())
                return;
        }
    }
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Removal needs only the id, so objects that no longer open can still be taken out.
        if (remove)
            settings->RemoveObject(ids[i]);
        else
            settings->AppendObject(added[i].get(), false);
    }
    if (OdDbDwgFiler* filer = BeginDatabaseUndoRecord(this, kRefEditWorkingSet)) {
        filer->wrBool(!remove);
        WriteIds(filer, ids);
    }
}

// Swaps the recorded translation with the current one. If the edit has (5,0,0) and the record
// holds (2,0,0), the edit gets (2,0,0) and the new record (5,0,0), which the opposite replay puts
// back.
void CFxDatabaseImpl::ReplayRefEditBaseTranslation(OdDbDwgFiler* undoFiler) {
    const OdGeVector3d translation = undoFiler->rdVector3d();
    CFxRefEditHistory* running = RefEditStack(u"REFEDIT");
    CFxRefEditSettings* settings = running ? running->TopSettings() : nullptr;
    if (!settings)
        return;
    // Taken before the new value is set, since the counterpart needs the one being replaced.
    const OdGeVector3d replaced = settings->GetBaseTranslation();
    settings->SetBaseTranslation(translation);
    if (OdDbDwgFiler* filer = BeginDatabaseUndoRecord(this, kRefEditBaseTranslation))
        filer->wrVector3d(replaced);
}

// The wrapped setters record the replaced value whatever it is, so a replay always leaves a
// counterpart.
bool CFxDatabaseImpl::ReplayHeaderRecord(OdInt16 id, OdDbDwgFiler* undoFiler) {
#define FX_REPLAY_HEADER(ID, NAME, Type)                                                                     \
    case ID:                                                                                                 \
        set##NAME(ReadVariableUndoValue<Type>(undoFiler));                                                   \
        return true;
    // Each number pairs with the setter that wrote it, and the type must read the same data that
    // the setter's record type wrote. Adding a wrapped setter means adding a row here too.
    switch (id) {
        FX_REPLAY_HEADER(4467, UCSORG, OdGePoint3d)
        FX_REPLAY_HEADER(4468, UCSXDIR, OdGeVector3d)
        FX_REPLAY_HEADER(4469, UCSYDIR, OdGeVector3d)
        FX_REPLAY_HEADER(4539, DWGCODEPAGE, OdCodePageId)
        FX_REPLAY_HEADER(4540, TDUCREATE, OdDbDate)
        FX_REPLAY_HEADER(4541, TDUUPDATE, OdDbDate)
        FX_REPLAY_HEADER(4542, TDINDWG, OdDbDate)
        FX_REPLAY_HEADER(4543, TDUSRTIMER, OdDbDate)
        FX_REPLAY_HEADER(4544, PSTYLEMODE, bool)
        FX_REPLAY_HEADER(4545, PUCSORG, OdGePoint3d)
        FX_REPLAY_HEADER(4546, PUCSXDIR, OdGeVector3d)
        FX_REPLAY_HEADER(4547, PUCSYDIR, OdGeVector3d)
    default:
        // Returned with the filer untouched, so ReplayVariableRecord can try the same record.
        return false;
    }
#undef FX_REPLAY_HEADER
}

// Prefers the services attached to this drawing and falls back to the current ones when they are
// of another class or absent. The result can still be null, and callers test it.
CFxHostAppServicesImpl* CFxDatabaseImpl::HostServices() const {
    CFxHostAppServicesImpl* own = dynamic_cast<CFxHostAppServicesImpl*>(appServices());
    return own ? own : CFxHostAppServicesImpl::Current();
}

// The host services' setter records the counterpart in the active document's drawing. Without
// host services the record is read and dropped.
bool CFxDatabaseImpl::ReplayHostRecord(OdInt16 id, OdDbDwgFiler* undoFiler) {
    CFxHostAppServicesImpl* host = HostServices();
// The trailing dots swallow the table's remaining columns, which replay does not need. The value
// is read outside the test for the host, so the filer moves past it either way.
#define FX_REPLAY_HOST(ID, NAME, Type, ...)                                                                  \
    case ID: {                                                                                               \
        const Type value = ReadVariableUndoValue<Type>(undoFiler);                                           \
        if (host)                                                                                            \
            host->set##NAME(value);                                                                          \
        return true;                                                                                         \
    }
    switch (id) {
        FX_SYSVARS_HOST_SERVICES(FX_REPLAY_HOST)
    default:
        // No handler follows this one, so a number unknown here changes nothing.
        return false;
    }
#undef FX_REPLAY_HOST
}

// The setter writes the counterpart record that the opposite direction replays, unless the value
// is current or refused.
bool CFxDatabaseImpl::ReplayVariableRecord(OdInt16 id, OdDbDwgFiler* undoFiler) {
// The UNDO column of a row selects this macro or the empty one below. Replay goes through the
// public setter, so checks, reactors and hand-written set functions work as they do for an
// ordinary change.
#define FX_REPLAY_Replay(ID, NAME, Type)                                                                     \
    case ID:                                                                                                 \
        set##NAME(ReadVariableUndoValue<Type>(undoFiler));                                                   \
        return true;
// Expands to nothing, so such a row gets no case. Its number ends in the default branch and is
// passed on to ReplayHostRecord.
#define FX_REPLAY_NoReplay(ID, NAME, Type)
#define FX_REPLAY_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                          \
    FX_REPLAY_##UNDO(ID, NAME, Type)
    // Two replayed rows with the same number would make a duplicate case and fail to compile,
    // which keeps the numbers within this table unique.
    switch (id) {
        FX_SYSVARS_DATABASE(FX_REPLAY_ROW)
    default:
        return false;
    }
#undef FX_REPLAY_ROW
#undef FX_REPLAY_Replay
#undef FX_REPLAY_NoReplay
}
