#include "FxKvtChains.h"

#include "OdAlloc.h"
#include "kvt_resbufW.h"

#include <type_traits>

namespace {

// Value kinds of DXF group codes 0 to 1000, by range; 0 stands for "the code itself".
struct KindRange {
    int last;
    int kind;
};
const KindRange kKindRanges[] = {
    {9, 5005},   {19, 5009},  {49, 5001},  {59, 5004},  {79, 5003},  {89, 0},     {99, 5010},   {109, 5005},
    {139, 5009}, {159, 5001}, {179, 5003}, {209, 0},    {239, 5009}, {269, 0},    {299, 5003},  {309, 5005},
    {319, 5022}, {369, 5006}, {389, 5003}, {399, 5006}, {409, 5003}, {419, 5005}, {427, 5010},  {429, 0},
    {437, 5005}, {439, 0},    {447, 5010}, {449, 0},    {459, 5010}, {469, 5001}, {479, 5005},  {899, 0},
    {909, 5005}, {919, 5009}, {949, 5001}, {959, 0},    {979, 5003}, {998, 0},    {1000, 5005},
};

int GroupCodeKind(int code) {
    for (const KindRange& range : kKindRanges)
        if (code <= range.last)
            return range.kind ? range.kind : code;
    return code;
}

// Only wide records carry a borrowed flag the release honours.
template <class Record> struct HonoursBorrowed : std::is_same<Record, kvt_resbufW> {};

template <class Record> auto* HostOf(Record* record) {
    typedef typename std::conditional<std::is_same<Record, kvt_resbufW>::value, kvt_hostrecordW,
                                      kvt_hostrecordA>::type Host;
    return reinterpret_cast<Host*>(record);
}

bool IsStringKind(int kind) {
    return kind == 5005 || kind == 5023;
}

template <class Record> void FreeChain(Record* record) {
    while (record) {
        Record* next = record->next;
        auto* host = HostOf(record);
        if (HonoursBorrowed<Record>::value && host->borrowed) {
            if (next && !HostOf(next)->borrowed)
                record->next = nullptr;
            record = next;
            continue;
        }
        if (kvt_chainheader* header = host->header) {
            // A header outlives records released on their own; it must not point at them.
            if (header->first == record)
                header->first = nullptr;
            if (header->last == record)
                header->last = nullptr;
            if (--header->count <= 0)
                odrxFree(header);
        }
        const int kind = FxRestypeValueType(record->restype);
        if (IsStringKind(kind))
            odrxFree(record->value.string);
        else if (kind == 5022 && record->value.binary.bytes && record->value.binary.length != 0)
            odrxFree(record->value.binary.bytes);
        odrxFree(record);
        record = next;
    }
}

} // namespace

int FxRestypeValueType(int code) {
    if (code == 340)
        return 5006;
    if (code >= 1000 && code <= 2000) {
        if (code == 1004)
            return 5022;
        if (code == 1071)
            return 5010;
        code %= 1000;
    }
    if (code < 0) {
        if (code == -1 || code == -2)
            return 5006;
        if (code == -4 || code == -5 || code == -10)
            return 5005;
        return code;
    }
    return code > 2000 ? code : GroupCodeKind(code);
}

void FxFreeChainA(kvt_resbufA* chain) {
    FreeChain(chain);
}

void FxFreeChainW(kvt_resbufW* chain) {
    FreeChain(chain);
}
