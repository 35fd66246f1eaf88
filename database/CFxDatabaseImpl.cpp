#include "CFxDatabaseImpl.h"

#include "CFxDatabaseEnvironment.h"
#include "FxDatabaseVariableAccess.h"
#include "FxResBufFactory.h"
#include "FxVariableChecks.h"
#include "OdDbDwgFiler.h"
#include "OdRxClass.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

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
    short value = static_cast<short>(variable.value & ~(8 | 1));
    if (db->isUndoBlockStarted())
        value |= 8;
    if (!db->isUndoRecordingDisabled())
        value |= 1;
    return value;
}

bool IsModalWidgetOpen() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

template <class Var> short GetCMDACTIVEImpl(const Var&, const CFxDatabaseImpl* db) {
    CFxDatabaseEnvironment* environment = CFxDatabaseEnvironment::Get();
    if (!environment->HasDocument(db))
        return 0;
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
    return toOdString(QFileInfo(toQString(db->getFilename())).fileName());
}

template <class Var> bool GetDWGTITLEDImpl(const Var&, const CFxDatabaseImpl* db) {
    return db && db->IsTitled();
}

// The canonical folder that holds an existing file; empty for a file that is not there.
QString CanonicalFolderOfFile(const QString& file) {
    const QString canonical = QFileInfo(file).canonicalFilePath();
    return canonical.isEmpty() ? QString() : QFileInfo(canonical).path();
}

// The canonical form of an existing folder, given with or without a trailing separator; empty
// for a folder that is not there.
QString CanonicalFolder(const QString& folder) {
    return folder.isEmpty() ? QString() : QDir(folder).canonicalPath();
}

// The folder of the drawing's file; for an untitled drawing, or a file that is gone, the first
// drawings folder of the current profile. Native separators, with one trailing separator unless
// empty.
template <class Var> OdString GetDWGPREFIXImpl(const Var&, const CFxDatabaseImpl* db) {
    QString folder;
    if (db && db->getDWGTITLED())
        folder = CanonicalFolderOfFile(toQString(db->getFilename()));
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
    OdSysVarInfo::GetFn sdkGetter = FxSavedSdkAccessors<Var::kId>::getter;
    if (!sdkGetter)
        return variable.value;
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

// Undo recording follows bit 1 of the new value, before the change is compared or recorded.
template <class Var>
bool SetUNDOCTLImpl(Var& variable, const typename Var::ValueType& value, CFxDatabaseImpl* db,
                    const CFxString& name, bool accepted, CFxDatabaseReactorFn willChange,
                    CFxDatabaseReactorFn changed) {
    db->disableUndoRecording((value & 1) == 0);
    return SetDatabaseVariable(variable, value, db, name, accepted, willChange, changed);
}

// DIASTAT 0 also stops the repetition of a command in the drawing's document, whatever the set
// body answered.
template <class Var>
bool SetDIASTATImpl(Var& variable, const typename Var::ValueType& value, CFxDatabaseImpl* db,
                    const CFxString& name, bool accepted, CFxDatabaseReactorFn willChange,
                    CFxDatabaseReactorFn changed) {
    const bool result = SetDatabaseVariable(variable, value, db, name, accepted, willChange, changed);
    CFxDatabaseEnvironment* environment = CFxDatabaseEnvironment::Get();
    if (value == 0 && environment->HasDocument(db))
        environment->ClearCommandRepeat(db);
    return result;
}
#define SetERRNOImpl SetStoreOnly
#define SetDBMODImpl SetStoreOnly
} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and the run-time cast

CFxDatabaseImpl::CFxDatabaseImpl() {
    SetVariableDefaults();
}

CFxDatabaseImpl::~CFxDatabaseImpl() = default;

void CFxDatabaseImpl::SetVariableDefaults() {
#define FX_ASSIGN_DEFAULT(ID, NAME, Type, DEFAULT, ...) m_##NAME.value = DEFAULT;
    FX_SYSVARS_DRAWING(FX_ASSIGN_DEFAULT)
#undef FX_ASSIGN_DEFAULT
}

OdRxObject* CFxDatabaseImpl::queryX(const OdRxClass* protocolClass) const {
    if (protocolClass && protocolClass == CFxDatabaseImpl::desc()) {
        const_cast<CFxDatabaseImpl*>(this)->addRef();
        return const_cast<CFxDatabaseImpl*>(this);
    }
    if (OdRxClass* own = CFxDatabaseImpl::desc())
        if (OdRxObjectPtr extension = own->getX(protocolClass))
            return extension.detach();
    return CFxDatabase::queryX(protocolClass);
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
    setSysVar(OdString("BINDTYPE"), NewInt16ResBuf(OdResBuf::kRtInt16, value));
    return true;
}

// ---------------------------------------------------------------------------------------------
// The variables of the table

#define FX_GET_Stored(NAME) m_##NAME.GetValue(m_##NAME, this)
#define FX_GET_Impl(NAME) Get##NAME##Impl(m_##NAME, this)
#define FX_GET_Quasi(NAME) GetQuasiVariable(m_##NAME, this)
#define FX_GET_Sdk(NAME) SdkGetBool(m_##NAME, this)
#define FX_SET_Standard(NAME) SetDatabaseVariable
#define FX_SET_Quasi(NAME) SetQuasiVariable
#define FX_SET_Impl(NAME) Set##NAME##Impl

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
FX_SYSVARS_DATABASE(FX_DEFINE_ACCESSORS)
#undef FX_DEFINE_ACCESSORS

// ---------------------------------------------------------------------------------------------
// Reactors

void CFxDatabaseImpl::addReactor(OdDbDatabaseReactor* reactor) {
    CFxDatabase::addReactor(reactor);
    CFxDatabaseReactor* variableReactor = dynamic_cast<CFxDatabaseReactor*>(reactor);
    if (variableReactor && std::find(m_variableReactors.begin(), m_variableReactors.end(), variableReactor) ==
                               m_variableReactors.end())
        m_variableReactors.push_back(variableReactor);
}

void CFxDatabaseImpl::removeReactor(OdDbDatabaseReactor* reactor) {
    CFxDatabase::removeReactor(reactor);
    m_variableReactors.erase(std::remove(m_variableReactors.begin(), m_variableReactors.end(), reactor),
                             m_variableReactors.end());
}

// ---------------------------------------------------------------------------------------------
// Undo replay

void CFxDatabaseImpl::applyPartialUndo(OdDbDwgFiler* undoFiler, OdRxClass* objClass) {
    const OdUInt64 start = undoFiler->tell();
    const OdInt16 opcode = undoFiler->rdInt16();
    if (opcode < 4096 || objClass != OdDbDatabase::desc()) {
        // Not one of ours: the SDK reads the record whole.
        undoFiler->seek(static_cast<OdInt64>(start), OdDb::kSeekFromStart);
        CFxDatabase::applyPartialUndo(undoFiler, objClass);
        return;
    }
    // A record of ours without a row is consumed and ignored.
    ReplayVariableRecord(opcode, undoFiler);
}

// The setter writes the counterpart record that the opposite direction replays, unless the value
// is current or refused.
bool CFxDatabaseImpl::ReplayVariableRecord(OdInt16 id, OdDbDwgFiler* undoFiler) {
#define FX_REPLAY_Replay(ID, NAME, Type)                                                                     \
    case ID:                                                                                                 \
        set##NAME(ReadVariableUndoValue<Type>(undoFiler));                                                   \
        return true;
#define FX_REPLAY_NoReplay(ID, NAME, Type)
#define FX_REPLAY_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                          \
    FX_REPLAY_##UNDO(ID, NAME, Type)
    switch (id) {
        FX_SYSVARS_DATABASE(FX_REPLAY_ROW)
    default:
        return false;
    }
#undef FX_REPLAY_ROW
#undef FX_REPLAY_Replay
#undef FX_REPLAY_NoReplay
}
