/*
 * Fills the SDK's system-variable dictionary with the table's callbacks and supplies the lookups
 * they rely on. BindSystemVariables expands the registration macro into one template call per
 * variable, then moves the RE_INIT entry, registers the value rules and gives CTAB its mapping. A
 * later by-name request on a drawing variable enters through the entry's callback and reaches the
 * drawing through FxVariableOwner. SystemVariableKeys expands the same macro, so its order follows
 * the binding order.
 */
#include "FxVariableBinding.h"
#include "FxVariableRules.h"

#include "CFxSystemServices.h"
#include "FxHostVariableAccessors.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"

#include <new>

OdSysVarInfoPtr NewSysVarInfo() {
    // By-name users catch OdError: a failed allocation reaches them as the SDK's own error.
    try {
        return OdRxObjectImpl<OdSysVarInfo>::createObject();
    } catch (const std::bad_alloc&) {
        throw OdError(eOutOfMemory);
    }
}

// The cast turns a null drawing into null too, so a missing and a foreign database both end in the
// throw; only the foreign one has a class to name.
const CFxDatabase* FxVariableOwner(const OdDbDatabase* db) {
    const CFxDatabase* owner = dynamic_cast<const CFxDatabase*>(db);
    if (!owner)
        throw OdError_NotThatKindOfClass(db ? db->isA() : nullptr, CFxDatabase::desc());
    return owner;
}

CFxDatabase* FxVariableOwner(OdDbDatabase* db) {
    return const_cast<CFxDatabase*>(FxVariableOwner(static_cast<const OdDbDatabase*>(db)));
}

OdSysVarInfoPtr FxFindSysVarInfo(OdRxDictionary* dictionary, const OdString& key) {
    OdRxObjectPtr found = dictionary->getAt(key);
    if (found.isNull())
        return OdSysVarInfoPtr();
    OdSysVarInfo* info = dynamic_cast<OdSysVarInfo*>(found.get());
    if (!info)
        throw OdError_NotThatKindOfClass(found->isA(), OdRxObject::desc());
    return OdSysVarInfoPtr(info);
}

OdString FxSysVarRow_MENUNAME::get(const OdDbDatabase* db) {
    if (!db)
        throw OdError(eNoDatabase);
    return db->getMENUNAME();
}

void FxNoHostVariableOwner() {
    throw OdError(eNotInitializedYet);
}

namespace {
OdRxDictionaryPtr SysVarDictionary() {
    OdRxDictionary* registry = odrxSysRegistry();
    if (!registry)
        throw OdError(eNotInitializedYet);
    OdRxDictionaryPtr dictionary = OdRxDictionary::cast(registry->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    if (dictionary.isNull())
        throw OdError(eNotInitializedYet);
    return dictionary;
}

// RE_INIT is reached by name only as "RE-INIT": its entry moves there, replacing any entry that
// stood under that key. Nothing happens when the dictionary has no "RE_INIT".
void MoveReInitEntry(OdRxDictionary* dictionary) {
    // The local pointer keeps the removed entry alive until it is stored under its new key.
    const OdRxObjectPtr entry = dictionary->remove(OdString("RE_INIT"));
    if (!entry.isNull())
        dictionary->putAt(OdString("RE-INIT"), entry.get());
}

#define FX_COUNT_ROW(ID, NAME, ...) +1
#define FX_COUNT_READONLY(ID, NAME, ...) +(FxSysVarRow_##NAME::readOnly ? 1 : 0)
// Each row expands to +1, so the sum is 1 (MENUNAME) + 304 host + 33 drawing + 32 view + 50
// registry = 420. Adding or dropping a row stops the build until the number here is changed; the
// counts below do the same for a row switched between RW and RO.
static_assert(0 FX_SYSVARS_REGISTRATION(FX_COUNT_ROW, FX_COUNT_ROW) == 420, "420 names by name");
static_assert(0 FX_SYSVARS_HOST(FX_COUNT_READONLY) == 53, "host variables from ACADPREFIX on are read-only");
static_assert(0 FX_SYSVARS_DRAWING(FX_COUNT_READONLY) == 16, "per-drawing variables from UNDOCTL on");
static_assert(0 FX_SYSVARS_VIEW(FX_COUNT_READONLY) == 15, "view variables derived from the view alone");
static_assert(0 FX_SYSVARS_REGISTRY(FX_COUNT_READONLY) == 0, "every registry variable is writable");
static_assert(FxSysVarRow_MENUNAME::readOnly, "MENUNAME has no setter of its own");
#undef FX_COUNT_ROW
#undef FX_COUNT_READONLY
} // namespace

void BindSystemVariables(OdRxDictionary* dictionary) {
    OdRxDictionaryPtr dict(dictionary);
    OdSysVarInfoPtr entry;
// Pasting the prefix lets names that start with a digit, such as 3DMVELOCITY, form valid
// identifiers, while #NAME keeps the plain name as the key.
#define FX_BIND_ROW(ID, NAME, ...)                                                                           \
    BindSysVar<FxSysVarRow_##NAME>(FxSysVarRow_##NAME::readOnly, dict, entry, CFxString(u"" #NAME));
#define FX_HOOK_ROW(ID, NAME, ...)                                                                           \
    HookSysVar<FxSysVarRow_##NAME>(FxSysVarRow_##NAME::readOnly, dict, entry, CFxString(u"" #NAME));
    FX_SYSVARS_REGISTRATION(FX_BIND_ROW, FX_HOOK_ROW)
#undef FX_BIND_ROW
#undef FX_HOOK_ROW
    MoveReInitEntry(dict.get());
    // Values set by name are checked against the variables' rules before they reach a setter.
    FxRegisterVariableRules();
    // CTAB is read and set by name as the layout's name.
    entry = FxFindSysVarInfo(dict.get(), OdString("CTAB"));
    // This has to come after the rows, because BindSysVar clears the map function of each entry it
    // binds.
    if (!entry.isNull())
        entry->mapFn = &MapCTAB;
}

void BindSystemVariables() {
    BindSystemVariables(SysVarDictionary().get());
}

std::vector<OdString> SystemVariableKeys() {
    std::vector<OdString> keys = {
#define FX_KEY_ROW(ID, NAME, ...) OdString(u"" #NAME),
        FX_SYSVARS_REGISTRATION(FX_KEY_ROW, FX_KEY_ROW)
#undef FX_KEY_ROW
    };
    // The key is renamed in place, so it keeps its position in registration order.
    for (OdString& key : keys)
        if (key == OdString("RE_INIT"))
            key = OdString("RE-INIT");
    return keys;
}
