// The result-buffer chains of CFxAPIImpl: building, copying, editing and releasing.

#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "FxKvtChains.h"
#include "OdAlloc.h"
#include "OdError.h"
#include "kvt_resbufW.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
constexpr int kRtNoMemory = -5000;
constexpr int kErrnoBadType = 13;
// Strings longer than this go into several records.
constexpr int kLongStringPiece = 250;

// The makers' process-wide failure flag.
bool g_makerFailed = false;

// Append and CopyValue both branch on this test, so a kind added here gets its text duplicated
// when it is stored as well as when it is copied.
bool IsStringKind(int kind) {
    return kind == 5005 || kind == 5023;
}

// Counts Char units before the terminator, so callers add one when they copy. The text must not be
// null.
template <class Char> std::size_t Length(const Char* text) {
    std::size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

} // namespace

// What differs between the ANSI and the wide records; everything else is shared.
template <class Record> struct FxChainOps;

template <> struct FxChainOps<kvt_resbufA> {
    typedef char Char;
    typedef kvt_hostrecordA Host;
    static Char* Dup(CFxAPIImpl& api, const Char* text) { return api.StrDupA(text); }
    static void FreeText(CFxAPIImpl& api, Char* text) { api.StrFreeA(text); }
    static const bool kHonoursBorrowed = false;
    // The ANSI appender takes the elevation of its own object's drawing.
    static CFxDatabase* ElevationDrawing(CFxAPIImpl& api) { return api.GetDatabaseIfAny(); }
};

template <> struct FxChainOps<kvt_resbufW> {
    typedef char16_t Char;
    typedef kvt_hostrecordW Host;
    static Char* Dup(CFxAPIImpl& api, const Char* text) { return api.StrDupW(text); }
    static void FreeText(CFxAPIImpl& api, Char* text) { api.StrFreeW(text); }
    static const bool kHonoursBorrowed = true;
    // The wide appender takes the elevation of the active document's drawing.
    static CFxDatabase* ElevationDrawing(CFxAPIImpl&) {
        CFxDocument* document = ACTIVE_DOCUMENT();
        return document ? document->GetFxDatabase() : nullptr;
    }
};

namespace {

// The cast holds only while the record is the first member of its host and really lives inside
// one. A bare record on the stack has no host around it, and reading its header would read foreign
// memory.
template <class Record> typename FxChainOps<Record>::Host* HostOf(Record* record) {
    return reinterpret_cast<typename FxChainOps<Record>::Host*>(record);
}

// Zeroing the host leaves next and the value pointers null, so a record whose value could not be
// filled can still be linked and released. The header's count is left to the caller.
template <class Record> Record* AllocateRecord(CFxAPIImpl& api, kvt_chainheader* header, int restype) {
    auto* host = static_cast<typename FxChainOps<Record>::Host*>(
        api.Malloc(sizeof(typename FxChainOps<Record>::Host)));
    if (!host)
        return nullptr;
    std::memset(host, 0, sizeof(*host));
    host->header = header;
    host->record.restype = static_cast<short>(restype);
    return &host->record;
}

template <class Record>
int Append(CFxAPIImpl& api, Record** chain, int restype, const void* value, int length) {
    // Returns 0 or -1. When the value cannot be stored, the record is already linked and stays in
    // the chain, so the caller has to release the whole chain after a failure, as BuildList and
    // MakeOne do.
    typedef FxChainOps<Record> Ops;
    api.ClearError();
    if (!chain)
        return -1;
    kvt_chainheader* header = *chain ? HostOf(*chain)->header : nullptr;
    const bool newHeader = !header;
    // Remembered so that a failed record allocation frees only a header made here. A header found
    // through *chain still belongs to the existing records.
    if (newHeader) {
        header = static_cast<kvt_chainheader*>(odrxAlloc(sizeof(kvt_chainheader)));
        if (!header)
            return -1;
        *header = kvt_chainheader{0, nullptr, nullptr};
    }
    Record* record = AllocateRecord<Record>(api, header, restype);
    if (!record) {
        if (newHeader)
            odrxFree(header);
        return -1;
    }
    ++header->count;
    // The header's last record is the tail of a chain the appender built; records linked after it
    // by hand are walked past, so that none of them is cut off.
    if (*chain) {
        Record* tail = header->last ? static_cast<Record*>(header->last) : *chain;
        // PushResbuf shows why the walk is needed: it puts a record with its own header in front,
        // so header->last is that front record while the real tail lies further down.
        while (tail->next)
            tail = tail->next;
        tail->next = record;
    } else {
        *chain = record;
    }
    if (!header->first)
        header->first = record;
    header->last = record;

    const int kind = api.RestypeValueType(restype);
    // The record owns its own copy of the text. A null value makes Dup return null, which is
    // reported as a failure; callers that accept null pass an empty string instead.
    if (IsStringKind(kind)) {
        record->value.string = Ops::Dup(api, static_cast<const typename Ops::Char*>(value));
        return record->value.string ? 0 : -1;
    }
    // The length is kept as a short, so a chunk must not exceed 32767 bytes. ReadListValue checks
    // this for list values.
    if (kind == 5022) {
        // An empty chunk holds no bytes; only a real allocation can fail.
        record->value.binary.length = static_cast<short>(length);
        if (length <= 0)
            return 0;
        record->value.binary.bytes = static_cast<char*>(api.Malloc(length));
        if (!record->value.binary.bytes)
            return -1;
        std::memcpy(record->value.binary.bytes, value, static_cast<std::size_t>(length));
        return 0;
    }
    // The number of bytes read from value depends on the kind. Kinds not named here, including
    // those without a value, read a whole kvt_point, so value must point to at least that much
    // storage; ListValue's union is large enough for it.
    if (kind == 5001)
        std::memcpy(&record->value, value, sizeof(double));
    else if (kind == 5006)
        std::memcpy(&record->value, value, sizeof(kvt_name));
    else if (kind == 5003 || kind == 5010)
        std::memcpy(&record->value, value, sizeof(int32_t));
    else
        std::memcpy(&record->value, value, sizeof(kvt_point));
    // The third coordinate given by the caller is replaced: (1, 2, 9) with an elevation of 5 is
    // stored as (1, 2, 5), and without a drawing as (1, 2, 0).
    if (kind == 5002) {
        CFxDatabase* drawing = Ops::ElevationDrawing(api);
        record->value.point[2] = drawing ? drawing->getELEVATION() : 0.0;
    }
    return 0;
}

void FreeChain(CFxAPIImpl&, kvt_resbufA* chain) {
    FxFreeChainA(chain);
}

void FreeChain(CFxAPIImpl&, kvt_resbufW* chain) {
    FxFreeChainW(chain);
}

// Makes a chain of one record with its own header, already counted and set as both first and last,
// so that Append can extend it later. If the record cannot be allocated, the header is freed
// again.
template <class Record> Record* NewRecord(CFxAPIImpl& api, int restype) {
    api.ClearError();
    auto* header = static_cast<kvt_chainheader*>(odrxAlloc(sizeof(kvt_chainheader)));
    if (!header)
        return nullptr;
    Record* record = AllocateRecord<Record>(api, header, restype);
    if (!record) {
        odrxFree(header);
        return nullptr;
    }
    *header = kvt_chainheader{1, record, record};
    return record;
}

// Copies the value of one record into a fresh record of the same restype; false when out of memory.
template <class Record> bool CopyValue(CFxAPIImpl& api, const Record& from, Record& to) {
    typedef FxChainOps<Record> Ops;
    const int kind = api.RestypeValueType(from.restype);
    if (IsStringKind(kind)) {
        to.value.string = from.value.string ? Ops::Dup(api, from.value.string) : nullptr;
        // A null source string is copied as null and counts as success; only a failed duplication
        // returns false.
        return !from.value.string || to.value.string;
    }
    if (kind == 5022) {
        const int length = from.value.binary.length;
        to.value.binary.length = static_cast<short>(length > 0 ? length : 0);
        // Returning before Malloc matters, because Malloc gives null for a length of zero and that
        // would be taken for lack of memory.
        if (length <= 0 || !from.value.binary.bytes)
            return true;
        to.value.binary.bytes = static_cast<char*>(api.Malloc(length));
        if (!to.value.binary.bytes)
            return false;
        std::memcpy(to.value.binary.bytes, from.value.binary.bytes, static_cast<std::size_t>(length));
        return true;
    }
    to.value = from.value;
    return true;
}

// The pointer parameter is never read; its type only selects the ANSI or the wide overload from
// template code.
kvt_resbufA* NewChainBlock(kvt_resbufA*, int count) {
    return FxNewChainBlockA(count);
}

kvt_resbufW* NewChainBlock(kvt_resbufW*, int count) {
    return FxNewChainBlockW(count);
}

// The number of records of a chain, or 0 past the most a copy puts in one block.
template <class Record> int BlockCount(const Record* chain) {
    // The limit is 1048576 records. A chain of exactly that many is counted, one more returns 0,
    // and Copy then takes its record by record path.
    constexpr int kMostInBlock = 1 << 20;
    int count = 0;
    for (const Record* rb = chain; rb; rb = rb->next)
        if (++count > kMostInBlock)
            return 0;
    return count;
}

// A copy makes all its records in one block (one allocation for the records of a whole chain); a
// chain too long for a block is copied record by record.
template <class Record> int Copy(CFxAPIImpl& api, const Record* chain, Record** result) {
    api.ClearError();
    // The result is set to null before anything else can fail, so a caller with a valid result
    // pointer never sees a stale or half-built chain.
    if (!result)
        return kRtError;
    *result = nullptr;
    if (!chain)
        return kRtError;
    // A null chain was refused above, so a count of 0 can only mean that the chain is too long for
    // one block.
    if (const int count = BlockCount(chain)) {
        Record* first = NewChainBlock(static_cast<Record*>(nullptr), count);
        if (!first)
            return kRtNoMemory;
        Record* to = first;
        // Both chains advance together, which relies on the block arriving as count records
        // already linked through next.
        for (const Record* from = chain; from; from = from->next, to = to->next) {
            to->restype = from->restype;
            if (!CopyValue(api, *from, *to)) {
                FreeChain(api, first);
                return kRtNoMemory;
            }
        }
        *result = first;
        return kRtNorm;
    }
    Record* first = nullptr;
    // link points at the place where the next record goes: first the local head, later the next
    // field of the latest copy. The first record therefore needs no special case.
    Record** link = &first;
    for (const Record* from = chain; from; from = from->next) {
        Record* to = NewRecord<Record>(api, from->restype);
        // The record is linked before its value is copied, so that FreeChain also reaches it when
        // CopyValue fails.
        if (to)
            *link = to;
        if (!to || !CopyValue(api, *from, *to)) {
            FreeChain(api, first);
            return kRtNoMemory;
        }
        link = &to->next;
    }
    *result = first;
    return kRtNorm;
}

// One value of a (type, value) list, read from the arguments into storage the appender copies.
template <class Char> struct ListValue {
    union {
        double real;
        double point[3];
        int32_t word;
        int64_t name[2];
    } fixed{};
    Char* text = nullptr; // a temporary copy of a string, or the bytes of a chunk
    int length = 0;
    const void* source = nullptr;
};

// Casting 40000 to a 16-bit short would give -25536, which is why callers test the range before
// they store the number.
bool IsShort(int value) {
    return value >= -32768 && value <= 32767;
}

// Reads the value of the kind. A kind a list cannot hold sets `fault` to ERRNO 13; a value the
// kind cannot hold (a real or a coordinate that is not finite, a number out of a short's range,
// which would come out wrapped) to ERRNO 3; memory that cannot be had sets outOfMemory.
template <class Record>
bool ReadListValue(CFxAPIImpl& api, int kind, va_list& args, ListValue<typename FxChainOps<Record>::Char>& v,
                   bool& outOfMemory, short& fault) {
    typedef typename FxChainOps<Record>::Char Char;
    // Preset for the default branch, which fails without setting a code. Each branch that rejects
    // a value for another reason overwrites it.
    fault = kErrnoBadType;
    // These kinds consume no argument, so the next argument is already the next type. The source
    // is still set because Append reads from it for every kind.
    if (FxIsValuelessType(kind)) {
        v.source = &v.fixed;
        return true;
    }
    switch (kind) {
    case 5001:
    case 5004:
        v.fixed.real = va_arg(args, double);
        if (!std::isfinite(v.fixed.real)) {
            fault = KVT_ERRNO_BAD_VALUE;
            return false;
        }
        break;
    case 5002:
    case 5008:
    case 5009:
        if (const double* point = va_arg(args, const double*)) {
            std::memcpy(v.fixed.point, point, sizeof(kvt_point));
        } else {
            fault = KVT_ERRNO_NULL_ARGUMENT;
            return false;
        }
        if (!std::isfinite(v.fixed.point[0]) || !std::isfinite(v.fixed.point[1]) ||
            !std::isfinite(v.fixed.point[2])) {
            fault = KVT_ERRNO_BAD_VALUE;
            return false;
        }
        break;
    case 5003: {
        // A short passed through an ellipsis is promoted to int, so it is read as int and checked
        // before it is stored.
        const int word = va_arg(args, int);
        if (!IsShort(word)) {
            fault = KVT_ERRNO_BAD_VALUE;
            return false;
        }
        v.fixed.word = word;
        break;
    }
    case 5010:
        v.fixed.word = va_arg(args, int32_t);
        break;
    case 5005:
    case 5020: {
        const Char* text = va_arg(args, const Char*);
        // A null text becomes an empty string here. BuildCommandList looks at the pointer
        // beforehand because it has to refuse null.
        static const Char kEmpty[1] = {0};
        v.text = FxChainOps<Record>::Dup(api, text ? text : kEmpty);
        outOfMemory = !v.text;
        v.source = v.text;
        return v.text != nullptr;
    }
    case 5006:
    case 5007:
        // Unlike a null point, a null name is accepted; the argument is consumed and the value
        // keeps its initial contents.
        if (const int64_t* name = va_arg(args, const int64_t*))
            std::memcpy(v.fixed.name, name, sizeof(kvt_name));
        break;
    case 5022: {
        // A chunk takes two arguments, the length first and then the bytes. Both are read before
        // either is checked.
        const int length = va_arg(args, int);
        const char* bytes = va_arg(args, const char*);
        if (length < 0 || !IsShort(length)) {
            fault = KVT_ERRNO_BAD_VALUE;
            return false;
        }
        if (!bytes) {
            fault = KVT_ERRNO_NULL_ARGUMENT;
            return false;
        }
        // The extra byte makes a chunk of length 0 a real allocation, so null always means lack of
        // memory here, and it holds a closing zero.
        auto* block = static_cast<char*>(odrxAlloc(static_cast<std::size_t>(length) + 1));
        outOfMemory = !block;
        if (!block)
            return false;
        std::memcpy(block, bytes, static_cast<std::size_t>(length));
        block[length] = 0;
        v.text = reinterpret_cast<Char*>(block);
        v.length = length;
        v.source = block;
        return true;
    }
    default:
        return false;
    }
    v.source = &v.fixed;
    return true;
}

// Reads type and value pairs until a type of 0 or one whose kind is 5000. It works on a copy of
// the argument list. Null is returned for an empty list as well as for a failure.
template <class Record> Record* BuildList(CFxAPIImpl& api, int type, va_list args) {
    api.ClearError();
    Record* chain = nullptr;
    va_list rest;
    va_copy(rest, args);
    try {
        for (; type != 0; type = va_arg(rest, int)) {
            const int kind = api.RestypeValueType(type);
            if (kind == 5000)
                break;
            ListValue<typename FxChainOps<Record>::Char> value;
            bool outOfMemory = false;
            short fault = 0;
            if (!ReadListValue<Record>(api, api.RestypeValueType(kind), rest, value, outOfMemory, fault)) {
                if (!outOfMemory)
                    api.SetErrno(fault);
                FreeChain(api, chain);
                va_end(rest);
                return nullptr;
            }
            // Type 5020 is read as text but stored under restype 0.
            const int restype = type == 5020 ? 0 : type;
            const int status = Append(api, &chain, restype, value.source, value.length);
            // Append has duplicated the text or bytes, so the temporary is freed before the status
            // is looked at, whether or not the append succeeded.
            if (value.text)
                odrxFree(value.text);
            // The failed record is still linked in the chain, so releasing the chain releases it
            // too.
            if (status != 0) {
                FreeChain(api, chain);
                va_end(rest);
                return nullptr;
            }
        }
    } catch (const OdError&) {
        // An OdError does not leave this function; the records built so far are released and the
        // caller gets null.
        FreeChain(api, chain);
        chain = nullptr;
    }
    va_end(rest);
    return chain;
}

// n does not include the terminator: 250 char16_t units take 251 * 2 = 502 bytes. Only the first
// unit is set, so the block starts as an empty string.
template <class Char> Char* Allocate(int n) {
    if (n < 0)
        return nullptr;
    auto* text = static_cast<Char*>(odrxAlloc((static_cast<std::size_t>(n) + 1) * sizeof(Char)));
    if (text)
        text[0] = 0;
    return text;
}

// Accepts the result of Allocate directly; a null copy is passed on, so a failed allocation comes
// out as a null duplicate. The n + 1 units include the terminator.
template <class Char> Char* Duplicate(Char* copy, const Char* text, std::size_t n) {
    if (copy)
        std::memcpy(copy, text, (n + 1) * sizeof(Char));
    return copy;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Building and releasing

kvt_resbufA* CFxAPIImpl::VBuildListA(int type, va_list args) {
    return BuildList<kvt_resbufA>(*this, type, args);
}

kvt_resbufW* CFxAPIImpl::VBuildListW(int type, va_list args) {
    return BuildList<kvt_resbufW>(*this, type, args);
}

kvt_resbufA* CFxAPIImpl::NewRbA(int restype) {
    return NewRecord<kvt_resbufA>(*this, restype);
}

kvt_resbufW* CFxAPIImpl::NewRbW(int restype) {
    return NewRecord<kvt_resbufW>(*this, restype);
}

int CFxAPIImpl::CopyResbufA(const kvt_resbufA* chain, kvt_resbufA** result) {
    return Copy(*this, chain, result);
}

int CFxAPIImpl::CopyResbufW(const kvt_resbufW* chain, kvt_resbufW** result) {
    return Copy(*this, chain, result);
}

// Releases like FreeResbufChainA, but also clears the error state and returns 5100 where that one
// returns 0.
int CFxAPIImpl::RelRbA(kvt_resbufA* chain) {
    ClearError();
    FreeResbufChainA(chain);
    return kRtNorm;
}

int CFxAPIImpl::RelRbW(kvt_resbufW* chain) {
    ClearError();
    FreeResbufChainW(chain);
    return kRtNorm;
}

int CFxAPIImpl::FreeResbufChainA(kvt_resbufA* chain) {
    FreeChain(*this, chain);
    return 0;
}

int CFxAPIImpl::FreeResbufChainW(kvt_resbufW* chain) {
    FreeChain(*this, chain);
    return 0;
}

int CFxAPIImpl::AppendResbufA(kvt_resbufA** chain, int restype, const void* value, int length) {
    return Append(*this, chain, restype, value, length);
}

int CFxAPIImpl::AppendResbufW(kvt_resbufW** chain, int restype, const void* value, int length) {
    return Append(*this, chain, restype, value, length);
}

// ---------------------------------------------------------------------------------------------
// Memory

char* CFxAPIImpl::StrMallocA(int n) {
    ClearError();
    if (n < 0) {
        SetErrno(KVT_ERRNO_BAD_VALUE);
        return nullptr;
    }
    return Allocate<char>(n);
}

char16_t* CFxAPIImpl::StrMallocW(int n) {
    ClearError();
    if (n < 0) {
        SetErrno(KVT_ERRNO_BAD_VALUE);
        return nullptr;
    }
    return Allocate<char16_t>(n);
}

void CFxAPIImpl::StrFreeA(char* text) {
    if (text)
        odrxFree(text);
}

void CFxAPIImpl::StrFreeW(char16_t* text) {
    if (text)
        odrxFree(text);
}

// A size of zero or less gives null, the same as a failed allocation, so callers have to handle
// empty data before they call.
void* CFxAPIImpl::Malloc(int n) {
    return n > 0 ? odrxAlloc(static_cast<std::size_t>(n)) : nullptr;
}

void CFxAPIImpl::Free(void* block) {
    if (block)
        odrxFree(block);
}

char* CFxAPIImpl::StrDupA(const char* text) {
    if (!text)
        return nullptr;
    const std::size_t n = Length(text);
    // Allocate takes an int, so a longer text is refused before the cast could turn its length
    // negative.
    return n > INT32_MAX ? nullptr : Duplicate(Allocate<char>(static_cast<int>(n)), text, n);
}

char16_t* CFxAPIImpl::StrDupW(const char16_t* text) {
    if (!text)
        return nullptr;
    const std::size_t n = Length(text);
    return n > INT32_MAX ? nullptr : Duplicate(Allocate<char16_t>(static_cast<int>(n)), text, n);
}

int CFxAPIImpl::RestypeValueType(int code) {
    return FxRestypeValueType(code);
}

// ---------------------------------------------------------------------------------------------
// Editing

int CFxAPIImpl::PushResbuf(kvt_resbufW** chain, int restype, const void* value) {
    ClearError();
    // The new record gets its own header, and the headers of the records behind it are not
    // changed. A null chain pointer ends in kRtError without allocating anything.
    kvt_resbufW* record = chain ? NewRbW(restype) : nullptr;
    if (!record)
        return kRtError;
    // The whole value is copied byte for byte, so the caller must supply a full value and not just
    // a double or a name. Pointers inside it are taken as they are, without duplicating text. A
    // null value leaves the record zeroed.
    if (value)
        std::memcpy(&record->value, value, sizeof(record->value));
    record->next = *chain;
    *chain = record;
    return kRtNorm;
}

int CFxAPIImpl::SetResbufName(kvt_resbufW* chain, const int64_t* name) {
    ClearError();
    kvt_resbufW* record = nullptr;
    const int status = GetResBuf(chain, 0, record);
    if (status != kRtNorm)
        return status;
    StrFreeW(record->value.string);
    record->restype = -1;
    // A null name is stored as the pair 0, 0.
    record->value.name[0] = name ? name[0] : 0;
    record->value.name[1] = name ? name[1] : 0;
    return kRtNorm;
}

int CFxAPIImpl::RemoveResbufByType(kvt_resbufW** chain, int restype) {
    if (!chain)
        return RefuseNull();
    ClearError();
    // Walking the links rather than the records lets the head be removed like any other record.
    // Only the first match goes; later records of the same restype stay, and finding none still
    // returns kRtNorm.
    for (kvt_resbufW** link = chain; link && *link; link = &(*link)->next) {
        kvt_resbufW* record = *link;
        if (record->restype != restype)
            continue;
        *link = record->next;
        // Cut off from its successors first, because the release works on a chain and would
        // otherwise take the rest with it.
        record->next = nullptr;
        FreeResbufChainW(record);
        break;
    }
    return kRtNorm;
}

// ---------------------------------------------------------------------------------------------
// Single-value makers

void CFxAPIImpl::ResetMakerFailure() {
    // Once the flag is set, the single-value makers refuse to work until this is called. A caller
    // can therefore reset it, make a series of values and ask HasMakerFailed once at the end.
    g_makerFailed = false;
}

bool CFxAPIImpl::HasMakerFailed() {
    return g_makerFailed;
}

namespace {

// Makes a one-record chain of the kind, then gives it the restype; the failure flag is set when
// asked to.
template <class Value>
int MakeOne(CFxAPIImpl& api, int kind, int restype, const Value* value, int length, kvt_resbufW** result,
            bool flagFailure) {
    // With the flag already set, the call returns before touching *result, which keeps whatever it
    // held.
    if (g_makerFailed || !result)
        return -1;
    *result = nullptr;
    // The record is appended under its kind, so the value is stored in that form whatever the
    // final restype is, and it is relabelled afterwards. AppendReal with restype 40 and 2.5 first
    // stores a double under 5001 and then changes the restype to 40.
    if (api.AppendResbufW(result, kind, value, length) != 0) {
        api.FreeResbufChainW(*result);
        *result = nullptr;
        // The flag is only ever raised here, never lowered. AppendString passes false, so its
        // failure does not stop later makers.
        g_makerFailed = g_makerFailed || flagFailure;
        return -1;
    }
    (*result)->restype = static_cast<short>(restype);
    return 0;
}

} // namespace

int CFxAPIImpl::AppendString(int restype, const char16_t* text, kvt_resbufW** result) {
    return MakeOne(*this, 5005, restype, text ? text : u"", 0, result, false);
}

// The restype argument is ignored, because the pieces of a text get fixed restypes of their own.
int CFxAPIImpl::AppendLongString(int, const char16_t* text, kvt_resbufW** result) {
    if (g_makerFailed || !result)
        return -1;
    *result = nullptr;
    if (!text)
        return AppendResbufW(result, 5005, u"", 0);
    const std::size_t length = Length(text);
    std::u16string piece;
    kvt_resbufW* last = nullptr;
    // A text of 600 units gives pieces of 250, 250 and 100 with restypes 3, 3 and 1; one of
    // exactly 500 gives 3 and 1. An empty text never enters the loop and leaves a null chain.
    for (std::size_t start = 0; start < length; start += kLongStringPiece) {
        const std::size_t n = std::min<std::size_t>(kLongStringPiece, length - start);
        piece.assign(text + start, n);
        if (AppendResbufW(result, 5005, piece.c_str(), 0) != 0)
            return -1;
        // Append has just linked the new piece at the tail, so it is the successor of the previous
        // piece, or the head for the first one.
        last = last ? last->next : *result;
        last->restype = static_cast<short>(start + n < length ? 3 : 1);
    }
    return 0;
}

int CFxAPIImpl::AppendBinary(int restype, const void* bytes, int length, kvt_resbufW** result) {
    static const char kZero[1] = {0};
    // Without bytes the given length is ignored and a chunk of one zero byte is made.
    if (!bytes)
        return MakeOne(*this, 5022, restype, kZero, 1, result, true);
    return MakeOne(*this, 5022, restype, static_cast<const char*>(bytes), length, result, true);
}

int CFxAPIImpl::AppendShort(int restype, int value, kvt_resbufW** result) {
    // A number a short cannot hold would come out wrapped: refused as a failure of the maker.
    if (!IsShort(value)) {
        SetErrno(KVT_ERRNO_BAD_VALUE);
        g_makerFailed = true;
        // MakeOne is not reached on this path, so the result has to be cleared here.
        if (result)
            *result = nullptr;
        return -1;
    }
    // Append copies four bytes for kind 5003, so the number is handed over as an int32_t and not
    // as a short.
    const int32_t word = value;
    return MakeOne(*this, 5003, restype, &word, 0, result, true);
}

int CFxAPIImpl::AppendLong(int restype, int32_t value, kvt_resbufW** result) {
    return MakeOne(*this, 5010, restype, &value, 0, result, true);
}

int CFxAPIImpl::AppendReal(int restype, double value, kvt_resbufW** result) {
    return MakeOne(*this, 5001, restype, &value, 0, result, true);
}

int CFxAPIImpl::AppendPoint(int restype, const double* point, kvt_resbufW** result) {
    static const double kOrigin[3] = {0, 0, 0};
    // Kind 5009 keeps the third coordinate as given; under 5002 Append would replace it with the
    // elevation. A null point becomes the origin.
    return MakeOne(*this, 5009, restype, point ? point : kOrigin, 0, result, true);
}

int CFxAPIImpl::AppendName(int restype, const int64_t* name, kvt_resbufW** result) {
    static const int64_t kNull[2] = {0, 0};
    return MakeOne(*this, 5006, restype, name ? name : kNull, 0, result, true);
}

// ---------------------------------------------------------------------------------------------
// Command input lists

namespace {

constexpr int kErrnoNoMemory = 52;

// Walks the chain to its end; a null chain gives null.
template <class Record> Record* LastRecord(Record* chain) {
    while (chain && chain->next)
        chain = chain->next;
    return chain;
}

// Works like BuildList but returns a status and sets an error number for a refused value or lack
// of memory. The result pointer must not be null, as it is written at once.
template <class Record> int BuildCommandList(CFxAPIImpl& api, int type, va_list args, Record** result) {
    typedef typename FxChainOps<Record>::Char Char;
    *result = nullptr;
    Record* chain = nullptr;
    int depth = 0;
    int status = kRtNorm;
    va_list rest;
    va_copy(rest, args);
    try {
        for (; type != 0 && status == kRtNorm; type = va_arg(rest, int)) {
            const int kind = api.RestypeValueType(type);
            if (kind == 5000)
                break;
            ListValue<Char> value;
            bool outOfMemory = false;
            short fault = 0;
            // A text is taken whole, as the entry it is: the command run refuses one longer than
            // an entry holds rather than cut it. A NULL text would be an Enter nobody gave.
            if (kind == 5005 || kind == 5020) {
                // The pointer is read from a copy of the argument list, so rest does not move and
                // ReadListValue reads the same argument again.
                va_list peek;
                va_copy(peek, rest);
                const bool none = va_arg(peek, const Char*) == nullptr;
                va_end(peek);
                if (none) {
                    status = kRtError;
                    api.SetErrno(KVT_ERRNO_NULL_ARGUMENT);
                    break;
                }
            }
            if (!ReadListValue<Record>(api, kind, rest, value, outOfMemory, fault)) {
                status = outOfMemory ? kRtNoMemory : kRtError;
                api.SetErrno(outOfMemory ? kErrnoNoMemory : fault);
                break;
            }
            if (outOfMemory) {
                status = kRtNoMemory;
                api.SetErrno(kErrnoNoMemory);
                break;
            }
            // Kind 5016 opens a level and 5017 closes one, and the total must come back to zero.
            // The sequence 5016, 5016, 5017 ends at 1, so the finished list is refused with
            // kRtError.
            depth += kind == 5016 ? 1 : kind == 5017 ? -1 : 0;
            const int appended = Append(api, &chain, type == 5020 ? 0 : type, value.source, value.length);
            if (value.text)
                odrxFree(value.text);
            if (appended != 0) {
                status = kRtNoMemory;
                api.SetErrno(kErrnoNoMemory);
                break;
            }
            // A 2D point arrives as a 3D point at the current elevation.
            if (kind == 5002)
                LastRecord(chain)->restype = 5009;
        }
    } catch (const OdError&) {
        status = kRtError;
    }
    va_end(rest);
    if (status == kRtNorm && depth != 0)
        status = kRtError;
    // The caller receives either the complete chain, which it then owns, or null; a partly built
    // one is released here.
    if (status != kRtNorm)
        FreeChain(api, chain);
    else
        *result = chain;
    return status;
}

} // namespace

int CFxAPIImpl::BuildCommandListA(int type, va_list args, kvt_resbufA** chain) {
    return BuildCommandList(*this, type, args, chain);
}

int CFxAPIImpl::BuildCommandListW(int type, va_list args, kvt_resbufW** chain) {
    return BuildCommandList(*this, type, args, chain);
}
