#include "FxSysVarByName.h"

#include "OdError.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"
#include "OdSysVarInfo.h"

#include <set>
#include <string>

namespace {
// The directions of an entry's map function: to the form by-name callers see (a layout's name for
// CTAB) and back to the form the variable stores (the layout's id).
constexpr int kShownForm = 0;
constexpr int kStoredForm = 1;

// Names are kept in ASCII capitals: the dictionary finds a name in any letter case.
std::set<std::u16string>& UnsignedNames() {
    static std::set<std::u16string> names;
    return names;
}

std::u16string Capitals(const OdString& name) {
    std::u16string text(name.c_str());
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - u'a' + u'A');
    return text;
}
} // namespace

OdSysVarInfoPtr FxSysVarEntry(const OdString& name) {
    OdRxDictionary* registry = odrxSysRegistry();
    if (!registry)
        return OdSysVarInfoPtr();
    OdRxDictionaryPtr dictionary = OdRxDictionary::cast(registry->getAt(OdString(ODDB_SYSVARDICT_KEY)));
    if (dictionary.isNull())
        return OdSysVarInfoPtr();
    // Entries answer with the root class, so only their C++ type tells them from other objects
    // that may stand under a name.
    return OdSysVarInfoPtr(dynamic_cast<OdSysVarInfo*>(dictionary->getAt(name).get()));
}

OdResBufPtr FxGetSysVarByName(const OdString& name, const OdDbDatabase* db) {
    OdSysVarInfoPtr info = FxSysVarEntry(name);
    if (info.isNull() || !info->getFn)
        return OdResBufPtr();
    try {
        OdResBufPtr value = info->getFn(db);
        if (info->mapFn && !value.isNull())
            info->mapFn(db, value.get(), kShownForm);
        return value;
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

bool FxSetSysVarByName(const OdString& name, const OdResBuf* value, OdDbDatabase* db) {
    OdSysVarInfoPtr info = FxSysVarEntry(name);
    if (info.isNull() || !info->setFn)
        return false;
    try {
        // The setter takes the stored form: a mapped variable gets a mapped copy of the value.
        OdResBufPtr mapped;
        if (info->mapFn && value) {
            mapped = OdResBuf::newRb();
            mapped->copyFrom(value);
            info->mapFn(db, mapped.get(), kStoredForm);
            value = mapped.get();
        }
        info->setFn(db, value);
        return true;
    } catch (const OdError&) {
        return false;
    }
}

bool FxIsSysVarBound(const OdString& name) {
    return !name.isEmpty() && !FxSysVarEntry(name).isNull();
}

bool FxIsSysVarWritable(const OdString& name) {
    OdSysVarInfoPtr info = FxSysVarEntry(name);
    return !info.isNull() && info->setFn;
}

void FxMarkSysVarUnsigned(const OdString& name) {
    UnsignedNames().insert(Capitals(name));
}

bool FxIsSysVarUnsigned(const OdString& name) {
    return UnsignedNames().count(Capitals(name)) > 0;
}
