#include "FxSysVarByName.h"

#include "OdError.h"
#include "OdRxDictionary.h"
#include "OdRxInit.h"
#include "OdSysVarInfo.h"

#include <mutex>
#include <set>
#include <string>
#include <unordered_map>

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

namespace {
// The entries found by name, kept while neither the registry nor its variable dictionary changed
// (their change stamps are unique in the process, also across a new registry): every point
// request reads variables by name. Pointers only, never references: the dictionary holds the
// entries, and the cache may outlive it at exit.
struct FxSysVarEntryCache {
    std::mutex mutex;
    OdUInt64 registryStamp = 0, dictionaryStamp = 0;
    OdRxDictionary* dictionary = nullptr;
    std::unordered_map<std::u16string, OdSysVarInfo*> entries;
};

FxSysVarEntryCache& EntryCache() {
    static FxSysVarEntryCache* cache = new FxSysVarEntryCache;
    return *cache;
}
} // namespace

OdSysVarInfoPtr FxSysVarEntry(const OdString& name) {
    OdRxDictionary* registry = odrxSysRegistry();
    if (!registry)
        return OdSysVarInfoPtr();
    FxSysVarEntryCache& cache = EntryCache();
    const std::lock_guard<std::mutex> lock(cache.mutex);
    if (registry->changeStamp() != cache.registryStamp) {
        OdRxDictionaryPtr dictionary = OdRxDictionary::cast(registry->getAt(OdString(ODDB_SYSVARDICT_KEY)));
        cache.registryStamp = registry->changeStamp();
        cache.dictionary = dictionary.get();
        cache.dictionaryStamp = 0;
    }
    if (!cache.dictionary)
        return OdSysVarInfoPtr();
    if (cache.dictionary->changeStamp() != cache.dictionaryStamp) {
        cache.entries.clear();
        cache.dictionaryStamp = cache.dictionary->changeStamp();
    }
    const auto [at, added] = cache.entries.try_emplace(Capitals(name), nullptr);
    if (added)
        // Entries answer with the root class, so only their C++ type tells them from other
        // objects that may stand under a name.
        at->second = dynamic_cast<OdSysVarInfo*>(cache.dictionary->getAt(name).get());
    return OdSysVarInfoPtr(at->second);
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
