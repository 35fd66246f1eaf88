// The conversions the kernel supplies to every part of the extension API: entity names, points,
// matrices, and records between their ANSI and wide forms.

#include "CFxAPI.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSelectionSet.h"
#include "CFxString.h"
#include "CFxSystemServices.h"
#include "kvt_resbufW.h"

#include <cstring>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
// The first value of a selection-set name; entity names have 0 there.
constexpr int64_t kSelectionSetName = 1;

// Whether an open drawing holds the object; the id is compared, never followed.
bool IsLiveObject(OdDbStub* stub) {
    // Services, manager, document and drawing may each be null. Without services or a manager the
    // count is 0, so no id counts as live; a document without a drawing is passed over.
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    const int count = manager ? manager->GetDocumentCount() : 0;
    for (int i = 0; i < count; ++i) {
        CFxDocument* document = manager->GetDocument(static_cast<std::uint16_t>(i));
        CFxDatabase* drawing = document ? document->GetFxDatabase() : nullptr;
        if (drawing && drawing->holdsObjectId(OdDbObjectId(stub)))
            return true;
    }
    return false;
}

// The value kind comes from the program's `RestypeValueType`, so the conversions keep no table of
// restypes of their own.
bool IsStringKind(CFxAPI& api, int restype) {
    const int kind = api.RestypeValueType(restype);
    return kind == 5005 || kind == 5023;
}

bool IsChunk(CFxAPI& api, int restype) {
    return api.RestypeValueType(restype) == 5022;
}

// The size asked for leaves out the terminator while the copy writes it too, so `StrMallocA` must
// reserve room for it: "AB" asks for 2 and copies 3 bytes. Null means out of memory.
char* ToAnsi(CFxAPI& api, const char16_t* text) {
    const std::string ansi = CFxString(text).ansi_str();
    char* copy = api.StrMallocA(static_cast<int>(ansi.size()));
    if (copy)
        std::memcpy(copy, ansi.c_str(), ansi.size() + 1);
    return copy;
}

// `StrMallocW` is given a count of code units, not bytes, again without the terminator: two units
// ask for 2 and copy 3 units, 6 bytes.
char16_t* ToWide(CFxAPI& api, const char* text) {
    const std::u16string units(CFxString::from_ansi_str(text).c_str());
    char16_t* copy = api.StrMallocW(static_cast<int>(units.size()));
    if (copy)
        std::memcpy(copy, units.c_str(), (units.size() + 1) * sizeof(char16_t));
    return copy;
}

// Copies a record's value across widths; strings are converted, chunks copied. False when out of
// memory.
template <class From, class To, class Convert>
bool ConvertRecord(CFxAPI& api, const From& from, To& to, Convert convert) {
    to.restype = from.restype;
    if (IsStringKind(api, from.restype)) {
        // A null string stays null and counts as success; only a failed copy of a real string
        // makes the next line answer false.
        to.value.string = from.value.string ? convert(api, from.value.string) : nullptr;
        return !from.value.string || to.value.string;
    }
    // Copies the whole value whatever its kind, which relies on both record forms laying out their
    // non-string values alike. For a chunk this leaves `to` pointing at the source's bytes, so
    // both branches below replace that pointer; otherwise two records would hold one block.
    std::memcpy(&to.value, &from.value, sizeof(to.value));
    if (IsChunk(api, from.restype) && from.value.binary.bytes && from.value.binary.length > 0) {
        // On failure the pointer becomes null, so releasing the new record cannot free the
        // source's bytes.
        to.value.binary.bytes = static_cast<char*>(api.Malloc(from.value.binary.length));
        if (!to.value.binary.bytes)
            return false;
        std::memcpy(to.value.binary.bytes, from.value.binary.bytes,
                    static_cast<std::size_t>(from.value.binary.length));
    } else if (IsChunk(api, from.restype)) {
        // A chunk with no bytes, or a length of 0 or less, gets no block; its length stays as
        // copied.
        to.value.binary.bytes = nullptr;
    }
    return true;
}

// Builds the copy in source order, with `link` pointing at the place where the next record is
// hung. Nothing here ends the chain, so `newRecord` must deliver records whose `next` is null. A
// null source gives null, the same answer as running out of memory, so a caller that must tell
// them apart checks its input.
template <class From, class To, class NewRecord, class Release, class Convert>
To* ConvertChain(CFxAPI& api, const From* chain, NewRecord newRecord, Release release, Convert convert) {
    To* first = nullptr;
    To** link = &first;
    for (const From* from = chain; from; from = from->next) {
        To* to = newRecord(from->restype);
        if (!to) {
            release(first);
            return nullptr;
        }
        *link = to;
        link = &to->next;
        // The record is already linked at this point, so a failed conversion releases it together
        // with the ones before it.
        if (!ConvertRecord(api, *from, *to, convert)) {
            release(first);
            return nullptr;
        }
    }
    return first;
}

} // namespace

// Converts one record into a record the caller supplies; `to->next` is left alone. Null arguments
// give -5001, and -5000 means that a string or chunk could not be allocated.
int CFxAPI::ConvertToW(const kvt_resbufA* from, kvt_resbufW* to) {
    if (!from || !to)
        return kRtError;
    return ConvertRecord(*this, *from, *to, ToWide) ? kRtNorm : -5000;
}

int CFxAPI::ConvertToA(const kvt_resbufW* from, kvt_resbufA* to) {
    if (!from || !to)
        return kRtError;
    return ConvertRecord(*this, *from, *to, ToAnsi) ? kRtNorm : -5000;
}

// The lambdas tie allocation and release to this same object, so a chain abandoned halfway goes
// back to where it came from.
kvt_resbufW* CFxAPI::ConvertToW(const kvt_resbufA* chain) {
    return ConvertChain<kvt_resbufA, kvt_resbufW>(
        *this, chain, [this](int type) { return NewRbW(type); }, [this](kvt_resbufW* c) { RelRbW(c); },
        ToWide);
}

kvt_resbufA* CFxAPI::ConvertToA(const kvt_resbufW* chain) {
    return ConvertChain<kvt_resbufW, kvt_resbufA>(
        *this, chain, [this](int type) { return NewRbA(type); }, [this](kvt_resbufA* c) { RelRbA(c); },
        ToAnsi);
}

// An id with a null stub still gives 5100 and the name {0, 0}, which `GetObjectId` later turns
// down.
int CFxAPI::GetEntityName(const OdDbObjectId& id, int64_t* name) {
    if (!name)
        return kRtError;
    name[0] = 0;
    name[1] = static_cast<int64_t>(reinterpret_cast<std::uintptr_t>(id.stub()));
    return kRtNorm;
}

int CFxAPI::GetObjectId(const int64_t* name, OdDbObjectId& id) {
    // Cleared first, so that every failure below leaves the caller with a null id and not an old
    // one.
    id = OdDbObjectId();
    // A first value other than 0 marks another kind of name: {1, 7} is a selection set, and its 7
    // must not be taken for an object's address.
    if (!name || name[0] != 0 || name[1] == 0)
        return kRtError;
    // The cast only rebuilds the pointer value; `IsLiveObject` must accept it before it goes out
    // as an id.
    auto* stub = reinterpret_cast<OdDbStub*>(static_cast<std::uintptr_t>(name[1]));
    if (!IsLiveObject(stub))
        return kRtError;
    id = OdDbObjectId(stub);
    return kRtNorm;
}

int CFxAPI::GetSSName(CFxSelectionSet* set, int64_t* name) {
    if (!name)
        return kRtError;
    name[0] = set ? kSelectionSetName : 0;
    name[1] = set ? set->GetNameNumber() : 0;
    return set ? kRtNorm : kRtError;
}

CFxSelectionSet* CFxAPI::GetSSPtr(const int64_t* name) {
    // Without the check of the first value, an entity name such as {0, 7} would be looked up as
    // set number 7.
    if (!name || name[0] != kSelectionSetName)
        return nullptr;
    return CFxSelectionSet::FindByNameNumber(name[1]);
}

int CFxAPI::GetPoint3D(const double* point, OdGePoint3d& result) {
    if (!point)
        return kRtError;
    result.set(point[0], point[1], point[2]);
    return kRtNorm;
}

int CFxAPI::GetPoint3D(const double* point, OdGeVector3d& result) {
    if (!point)
        return kRtError;
    result.set(point[0], point[1], point[2]);
    return kRtNorm;
}

int CFxAPI::GetPointKVT(const OdGePoint3d& point, double* target) {
    if (!target)
        return kRtError;
    target[0] = point.x;
    target[1] = point.y;
    target[2] = point.z;
    return kRtNorm;
}

// Goes through the point form, which also does the null check.
int CFxAPI::GetPointKVT(const OdGeVector3d& vector, double* target) {
    return GetPointKVT(OdGePoint3d(vector.x, vector.y, vector.z), target);
}

// Writes three doubles even for a 2D point, so the target needs room for all three: (3, 4) becomes
// 3, 4, 0.
int CFxAPI::GetPointKVT(const OdGePoint2d& point, double* target) {
    return GetPointKVT(OdGePoint3d(point.x, point.y, 0.0), target);
}

int CFxAPI::GetMatrix3D(const double (*matrix)[4], OdGeMatrix3d& result) {
    if (!matrix)
        return kRtError;
    // Row and column keep their places, with no transposing: `matrix[0][3]` lands in `result(0,
    // 3)`.
    for (unsigned row = 0; row < 4; ++row)
        for (unsigned column = 0; column < 4; ++column)
            result(row, column) = matrix[row][column];
    return kRtNorm;
}

int CFxAPI::GetMatrixKVT(const OdGeMatrix3d& matrix, double (*target)[4]) {
    if (!target)
        return kRtError;
    for (unsigned row = 0; row < 4; ++row)
        for (unsigned column = 0; column < 4; ++column)
            target[row][column] = matrix(row, column);
    return kRtNorm;
}
