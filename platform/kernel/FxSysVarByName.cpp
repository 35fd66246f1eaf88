#include "FxSysVarByName.h"

#include "OdError.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"
#include "OdSysVarInfo.h"

OdResBufPtr FxGetSysVarByName(const OdString& name, const OdDbDatabase* db) {
    OdRxDictionary* registry = odrxSysRegistry();
    if (!registry)
        return OdResBufPtr();
    OdRxDictionaryPtr dictionary = OdRxDictionary::cast(registry->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    if (dictionary.isNull())
        return OdResBufPtr();
    OdRxObjectPtr entry = dictionary->getAt(name);
    // Entries have no class description of their own, so they are told apart only by the key.
    OdSysVarInfo* info = static_cast<OdSysVarInfo*>(entry.get());
    if (!info || !info->getFn)
        return OdResBufPtr();
    try {
        return info->getFn(db);
    } catch (const OdError&) {
        return OdResBufPtr();
    }
}

long long FxSysVarInteger(const OdString& name, long long fallback, const OdDbDatabase* db) {
    OdResBufPtr value = FxGetSysVarByName(name, db);
    if (value.isNull())
        return fallback;
    switch (value->kind()) {
    case OdResBuf::kBool:
        return value->getBool() ? 1 : 0;
    case OdResBuf::kInt8:
        return value->getInt8();
    case OdResBuf::kInt16:
        return value->getInt16();
    case OdResBuf::kInt32:
        return value->getInt32();
    case OdResBuf::kInt64:
        return value->getInt64();
    default:
        return fallback;
    }
}
