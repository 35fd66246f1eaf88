#include "FxVariableBinding.h"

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

CFxHostAppServicesImpl* FxHostVariableOwner() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
    if (!host)
        throw OdError(eNotInitializedYet);
    return host;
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
    const OdRxObjectPtr entry = dictionary->remove(OdString("RE_INIT"));
    if (!entry.isNull())
        dictionary->putAt(OdString("RE-INIT"), entry.get());
}
} // namespace

void BindDatabaseVariables(OdRxDictionary* dictionary) {
    OdRxDictionaryPtr dict(dictionary);
    OdSysVarInfoPtr entry;
    BindSysVar<FxSysVarRow_MENUNAME>(FxSysVarRow_MENUNAME::readOnly, dict, entry, CFxString(u"MENUNAME"));
#define FX_BIND_ROW(ID, NAME, ...)                                                                           \
    BindSysVar<FxSysVarRow_##NAME>(FxSysVarRow_##NAME::readOnly, dict, entry, CFxString(u"" #NAME));
#define FX_HOOK_ROW(ID, NAME, ...)                                                                           \
    HookSysVar<FxSysVarRow_##NAME>(FxSysVarRow_##NAME::readOnly, dict, entry, CFxString(u"" #NAME));
    FX_SYSVARS_DRAWING(FX_BIND_ROW)
    FX_SYSVARS_VIEW(FX_HOOK_ROW)
#undef FX_BIND_ROW
#undef FX_HOOK_ROW
    // CTAB is read and set by name as the layout's name.
    entry = FxFindSysVarInfo(dict.get(), OdString("CTAB"));
    if (!entry.isNull())
        entry->mapFn = &MapCTAB;
}

void BindDatabaseVariables() {
    BindDatabaseVariables(SysVarDictionary().get());
}

void BindHostVariables(OdRxDictionary* dictionary) {
    OdRxDictionaryPtr dict(dictionary);
    OdSysVarInfoPtr entry;
#define FX_BIND_ROW(ID, NAME, ...)                                                                           \
    BindSysVar<FxSysVarRow_##NAME>(FxSysVarRow_##NAME::readOnly, dict, entry, CFxString(u"" #NAME));
    FX_SYSVARS_HOST(FX_BIND_ROW)
    FX_SYSVARS_REGISTRY(FX_BIND_ROW)
#undef FX_BIND_ROW
    MoveReInitEntry(dict.get());
}

void BindHostVariables() {
    BindHostVariables(SysVarDictionary().get());
}
