// Dictionaries of the extension API: entries added, removed, renamed, found by key and stepped
// through in sorted key order, through the table access layer.

#include "CKVTWrapper.h"

#include "CFxString.h"
#include "OdDbDictionary.h"

namespace {

// The id of the dictionary the name denotes: 5100, or -5001 when the name does not resolve or
// (with mustBeDictionary) does not denote a dictionary.
int DictionaryId(const int64_t* name, OdDbObjectId& id, bool mustBeDictionary = true) {
    if (CFxAPI::GetObjectId(name, id) != CKVTWrapper::kRtNorm)
        return CKVTWrapper::kRtError;
    // A name can resolve to an id whose object does not open, for instance an erased one, so the
    // null check comes before isKindOf. Classes derived from OdDbDictionary pass that test too.
    OdDbObjectPtr object = id.openObject();
    if (!object || (mustBeDictionary && !object->isKindOf(OdDbDictionary::desc())))
        return CKVTWrapper::kRtError;
    return CKVTWrapper::kRtNorm;
}

// The operations below refuse a null key before they get here, so the empty text is only a
// fallback that keeps CFxString from being built on null.
CFxString KeyArg(const char16_t* key) {
    return CFxString(key ? key : u"");
}

} // namespace

// Turns a record id into the two-integer name the API works with, then has EntGetW build the
// entity's chain. A null id, or one that gets no name, gives null. The chain is the caller's to
// release, as DictNextA and DictSearchA do.
kvt_resbufW* CKVTWrapper::EntryChain(const OdDbObjectId& id) {
    int64_t name[2] = {0, 0};
    if (id.isNull() || GetEntityName(id, name) != kRtNorm)
        return nullptr;
    return EntGetW(name, 0);
}

int CKVTWrapper::DictAddW(const int64_t* dictionary, const char16_t* key, const int64_t* object) {
    ClearError();
    OdDbObjectId dictionaryId;
    OdDbObjectId objectId;
    // The tests stop at the first failure, so no name is resolved without a database and the table
    // layer sees only resolved ids.
    if (!GetDatabaseIfAny() || !key || DictionaryId(dictionary, dictionaryId) != kRtNorm ||
        GetObjectId(object, objectId) != kRtNorm)
        return kRtError;
    return GetTableUtils().AddDictionaryEntry(dictionaryId, KeyArg(key), objectId) == kRtNorm ? kRtNorm
                                                                                              : kRtError;
}

int CKVTWrapper::DictAddA(const int64_t* dictionary, const char* key, const int64_t* object) {
    // A null key is handed on as null so that DictAddW refuses it; converting it first would hide
    // that it was missing. The converted text outlives the call, being a temporary of the same
    // expression.
    return DictAddW(dictionary, key ? AnsiArgToString(key).c_str() : nullptr, object);
}

int CKVTWrapper::DictRemoveW(const int64_t* dictionary, const char16_t* key, int64_t* out) {
    // Tested before anything else, so an entry is not removed when there is nowhere to put its
    // name.
    if (!out)
        return RefuseNull();
    ClearError();
    OdDbObjectId dictionaryId;
    if (!GetDatabaseIfAny() || !key || DictionaryId(dictionary, dictionaryId) != kRtNorm)
        return kRtError;
    OdDbObjectId removed;
    if (GetTableUtils().RemoveDictionaryEntry(dictionaryId, KeyArg(key), removed) != kRtNorm)
        return kRtError;
    // The entry is already out of the dictionary here, so the removal alone decides the result.
    GetEntityName(removed, out);
    return kRtNorm;
}

int CKVTWrapper::DictRemoveA(const int64_t* dictionary, const char* key, int64_t* out) {
    return DictRemoveW(dictionary, key ? AnsiArgToString(key).c_str() : nullptr, out);
}

kvt_resbufW* CKVTWrapper::DictNextW(const int64_t* dictionary, int rewind) {
    ClearError();
    OdDbObjectId dictionaryId;
    if (!GetDatabaseIfAny())
        return nullptr;
    // Of the null answers given here, only a bad dictionary name sets the error number. A missing
    // database or a step that finds no further entry returns null without setting it, which lets a
    // caller tell the end of a walk from a wrong name.
    if (DictionaryId(dictionary, dictionaryId) != kRtNorm) {
        SetErrno(KVT_ERRNO_BAD_NAME);
        return nullptr;
    }
    CKVTTableUtils& tables = GetTableUtils();
    OdDbObjectPtr position;
    // The order matters: the position is fetched first, the step is made from it, and only then
    // does GetLastRecordId give the record that was reached.
    tables.GetRecordOwnerId(dictionaryId, rewind, position);
    if (tables.NextDictionaryEntry(dictionaryId, rewind, position) != kRtNorm)
        return nullptr;
    OdDbObjectId found;
    tables.GetLastRecordId(found);
    return EntryChain(found);
}

kvt_resbufA* CKVTWrapper::DictNextA(const int64_t* dictionary, int rewind) {
    kvt_resbufW* wide = DictNextW(dictionary, rewind);
    kvt_resbufA* ansi = wide ? ConvertToA(wide) : nullptr;
    // The wide chain is only an intermediate here, so it is released once the narrow copy exists.
    FreeResbufChainW(wide);
    return ansi;
}

kvt_resbufW* CKVTWrapper::DictSearchW(const int64_t* dictionary, const char16_t* key, int setNext) {
    ClearError();
    OdDbObjectId dictionaryId;
    if (!GetDatabaseIfAny() || !key)
        return nullptr;
    if (DictionaryId(dictionary, dictionaryId) != kRtNorm) {
        SetErrno(KVT_ERRNO_BAD_NAME);
        return nullptr;
    }
    OdDbObjectId found;
    // Any nonzero setNext counts as true, so 5 acts like 1.
    if (GetTableUtils().SearchRecord(dictionaryId, KeyArg(key), found, setNext != 0) != kRtNorm)
        return nullptr;
    return EntryChain(found);
}

kvt_resbufA* CKVTWrapper::DictSearchA(const int64_t* dictionary, const char* key, int setNext) {
    kvt_resbufW* wide = DictSearchW(dictionary, key ? AnsiArgToString(key).c_str() : nullptr, setNext);
    kvt_resbufA* ansi = wide ? ConvertToA(wide) : nullptr;
    FreeResbufChainW(wide);
    return ansi;
}

int CKVTWrapper::DictRenameW(const int64_t* dictionary, const char16_t* oldKey, const char16_t* newKey) {
    ClearError();
    OdDbObjectId dictionaryId;
    // Passing false lets a resolved object of another class through, so that the next test can
    // answer it differently: an unresolved name gives kRtError, an object that is not a dictionary
    // gives 0. That test precedes the key check, so such an object gives 0 even with null keys.
    if (!GetDatabaseIfAny() || DictionaryId(dictionary, dictionaryId, false) != kRtNorm)
        return kRtError;
    if (!OdDbDictionary::cast(dictionaryId.openObject()))
        return 0;
    if (!oldKey || !newKey)
        return kRtError;
    CKVTTableUtils& tables = GetTableUtils();
    OdDbObjectId found;
    // The new key must be free, so a rename never takes over another entry. It also means that
    // renaming "A" to "A" is refused, because the search finds the entry itself. Both searches
    // pass false for the last argument and use only the status, which is why found can be reused.
    if (tables.SearchRecord(dictionaryId, KeyArg(newKey), found, false) == kRtNorm)
        return kRtError;
    if (tables.SearchRecord(dictionaryId, KeyArg(oldKey), found, false) != kRtNorm)
        return kRtError;
    return tables.RenameDictionaryEntry(dictionaryId, KeyArg(oldKey), KeyArg(newKey)) == kRtNorm ? kRtNorm
                                                                                                 : kRtError;
}

int CKVTWrapper::DictRenameA(const int64_t* dictionary, const char* oldKey, const char* newKey) {
    // Each key is converted or left null on its own, so DictRenameW can still refuse a single
    // missing one.
    return DictRenameW(dictionary, oldKey ? AnsiArgToString(oldKey).c_str() : nullptr,
                       newKey ? AnsiArgToString(newKey).c_str() : nullptr);
}

int CKVTWrapper::NamedObjDict(int64_t* out) {
    ClearError();
    OdDbObjectId id;
    if (!GetDatabaseIfAny() || GetTableUtils().GetNamedObjectsDictionaryId(id) != kRtNorm)
        return kRtError;
    // Whatever GetEntityName answers becomes the result, unlike in DictRemoveW.
    return GetEntityName(id, out);
}
