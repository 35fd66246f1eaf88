#pragma once
// Binding variables into the SDK's system-variable dictionary "ODDB_SYSVARDICT", through which
// every by-name access (LISP, DIESEL, the extension API, automation) reaches them. Each row of
// the variable table gets its own getter and setter callback; they convert between the
// dictionary's result buffers and the owner's typed accessors and hold no logic of their own.

#include "CFxDatabase.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "FxSavedSdkAccessors.h"
#include "FxSysVarByName.h"
#include "FxVariableTable.h"
#include "FxVariableValues.h"
#include "OdRxDictionary.h"
#include "OdSysVarInfo.h"

#include <type_traits>
#include <vector>

// A new dictionary entry with all three functions null, held by the returned pointer alone.
OdSysVarInfoPtr NewSysVarInfo();

// The drawing a by-name request concerns, as the program's database interface; a database of
// another class (or none) raises OdError_NotThatKindOfClass.
const CFxDatabase* FxVariableOwner(const OdDbDatabase* db);
CFxDatabase* FxVariableOwner(OdDbDatabase* db);

// The callbacks of one row. A row class names its value type and reaches its owner from the
// drawing the request concerns (Row::get, Row::set). The getter answers a new buffer with the
// owner's value; the setter converts the buffer first (a conversion error leaves the variable
// untouched, and a buffer of another kind, or a number the type cannot hold, raises
// eInvalidInput), with the drawing as the context of ids, and drops the setter's answer, so a
// refused value leaves no trace.
template <class Row> OdResBufPtr SysVarGetter(const OdDbDatabase* db) {
    return FxToResBuf(Row::get(db));
}
template <class Row> void SysVarSetter(OdDbDatabase* db, const OdResBuf* value) {
    const typename Row::ValueType converted =
        FxFromResBufChecked<typename Row::ValueType>(value, dynamic_cast<const CFxDatabase*>(db));
    Row::set(db, converted);
}

// The dictionary's value under the key as an entry; null when absent. A value that is not an
// entry raises OdError_NotThatKindOfClass.
OdSysVarInfoPtr FxFindSysVarInfo(OdRxDictionary* dictionary, const OdString& key);

// Puts the row's callbacks into the entry of its name, creating and inserting the entry when the
// dictionary lacks it. The map function is cleared; a read-only row leaves the setter as it
// finds it (null in a new entry). entry receives the entry of the name.
template <class Row>
void BindSysVar(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry, const CFxString& name) {
    const OdString key = name;
    entry = FxFindSysVarInfo(dictionary.get(), key);
    if (entry.isNull()) {
        entry = NewSysVarInfo();
        dictionary->putAt(key, entry.get());
    }
    entry->mapFn = nullptr;
    entry->getFn = &SysVarGetter<Row>;
    if constexpr (std::is_same_v<typename Row::ValueType, unsigned long>)
        FxMarkSysVarUnsigned(key);
    // A read-only row has no setter callback at all, so none can reach its owner's setter.
    if constexpr (!Row::readOnly) {
        if (!readOnly)
            entry->setFn = &SysVarSetter<Row>;
    }
}

// Takes the SDK's entry of a view-derived variable over: its getter and setter are kept for the
// database's accessors, the entry leaves the dictionary and the row is bound afresh. An entry that
// already carries the row's own getter is not the SDK's, so binding twice keeps the saved
// functions (which would otherwise call back into the row for ever).
template <class Row>
void HookSysVar(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry, const CFxString& name) {
    const OdString key = name;
    entry = FxFindSysVarInfo(dictionary.get(), key);
    if (!entry.isNull()) {
        if (entry->getFn != &SysVarGetter<Row>) {
            FxSavedSdkAccessors<Row::id>::getter = entry->getFn;
            FxSavedSdkAccessors<Row::id>::setter = entry->setFn;
        }
        dictionary->remove(key);
    }
    BindSysVar<Row>(readOnly, dictionary, entry, name);
}

// One row class per variable of the drawing database: the owner is the drawing itself.
#define FX_READONLY_RW false
#define FX_READONLY_RO true
#define FX_SYSVAR_DATABASE_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                 \
    struct FxSysVarRow_##NAME {                                                                              \
        static constexpr int id = ID;                                                                        \
        static constexpr bool readOnly = FX_READONLY_##BYNAME;                                               \
        typedef Type ValueType;                                                                              \
        static ValueType get(const OdDbDatabase* db) { return FxVariableOwner(db)->get##NAME(); }            \
        static void set(OdDbDatabase* db, const ValueType& value) { FxVariableOwner(db)->set##NAME(value); } \
    };
FX_SYSVARS_DATABASE(FX_SYSVAR_DATABASE_ROW)
#undef FX_SYSVAR_DATABASE_ROW

// MENUNAME, the one row without a variable object: the drawing's menu name as the SDK keeps it. It
// has no setter of its own; where the SDK's dictionary has an entry for it, that entry keeps its
// setter. A null drawing raises eNoDatabase.
struct FxSysVarRow_MENUNAME {
    static constexpr bool readOnly = true;
    typedef OdString ValueType;
    static ValueType get(const OdDbDatabase* db);
};

// Raises OdError(eNotInitializedYet): a by-name request on a host variable without host services.
[[noreturn]] void FxNoHostVariableOwner();

// The host services a by-name request on a host variable reaches, fetched anew on every call so that
// a request never reaches services that shutdown destroyed. Before start-up has made them, and after
// shutdown, raises OdError(eNotInitializedYet). Inline: every by-name read of a host variable
// passes here.
inline CFxHostAppServicesImpl* FxHostVariableOwner() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
    if (!host)
        FxNoHostVariableOwner();
    return host;
}

// One row class per variable the host services hold. The drawing a request concerns does not
// matter (it may be null): every drawing reads and writes the one value.
#define FX_SYSVAR_HOST_ROW(ID, NAME, Type, DEFAULT, LOAD, CHECK, GET, SET, BYNAME, UNDO)                     \
    struct FxSysVarRow_##NAME {                                                                              \
        static constexpr int id = ID;                                                                        \
        static constexpr bool readOnly = FX_READONLY_##BYNAME;                                               \
        typedef Type ValueType;                                                                              \
        static ValueType get(const OdDbDatabase*) { return FxHostVariableOwner()->get##NAME(); }             \
        static void set(OdDbDatabase*, const ValueType& value) {                                             \
            CFxHostAppServicesImpl* host = FxHostVariableOwner();                                            \
            if (host->set##NAME(value))                                                                      \
                host->NoteSetByName(ID);                                                                     \
        }                                                                                                    \
    };
FX_SYSVARS_HOST_SERVICES(FX_SYSVAR_HOST_ROW)
#undef FX_SYSVAR_HOST_ROW

// The registration table: every variable bound by name, in registration order. MENUNAME first, then
// the program's host variables, the per-drawing variables, the view-derived variables (hooked: the
// SDK's entry is taken over) and the SDK's registry variables, each group in id order. BIND and HOOK
// receive a row's id and name first (0 for MENUNAME, which has no id).
#define FX_SYSVARS_REGISTRATION(BIND, HOOK)                                                                  \
    BIND(0, MENUNAME, OdString)                                                                              \
    FX_SYSVARS_HOST(BIND) FX_SYSVARS_DRAWING(BIND) FX_SYSVARS_VIEW(HOOK) FX_SYSVARS_REGISTRY(BIND)

// Binds all 420 variables of the registration table into the dictionary: every name then reaches
// its owner, the drawing database passed by the caller or the one host-services object. Afterwards
// RE_INIT's entry moves to the key "RE-INIT" (replacing any entry there) and CTAB's entry maps by
// name between layout names and layout ids (MapCTAB); an absent key is skipped.
// A name that holds another kind of object raises OdError_NotThatKindOfClass: the rows before it
// stay bound, nothing after it runs. Binding again changes nothing. Start-up runs it right after it
// has made the host services; the no-argument form uses the SDK's "ODDB_SYSVARDICT" and raises
// eNotInitializedYet, binding nothing, when the SDK has none.
void BindSystemVariables(OdRxDictionary* dictionary);
void BindSystemVariables();

// The 420 keys of the registration table in registration order, as the dictionary holds them
// ("RE-INIT" for RE_INIT).
std::vector<OdString> SystemVariableKeys();
