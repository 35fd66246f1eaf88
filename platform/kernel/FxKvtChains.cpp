#include "FxKvtChains.h"

#include "OdAlloc.h"
#include "kvt_resbufW.h"

#include <cstring>
#include <type_traits>

namespace {

// Value kinds of DXF group codes 0 to 1000, by range; 0 stands for "the code itself".
struct KindRange {
    int last;
    int kind;
};
constexpr KindRange kKindRanges[] = {
    {9, 5005},   {19, 5009},  {49, 5001},  {59, 5004},  {79, 5003},  {89, 0},     {99, 5010},   {109, 5005},
    {139, 5009}, {159, 5001}, {179, 5003}, {209, 0},    {239, 5009}, {269, 0},    {299, 5003},  {309, 5005},
    {319, 5022}, {369, 5006}, {389, 5003}, {399, 5006}, {409, 5003}, {419, 5005}, {427, 5010},  {429, 0},
    {437, 5005}, {439, 0},    {447, 5010}, {449, 0},    {459, 5010}, {469, 5001}, {479, 5005},  {899, 0},
    {909, 5005}, {919, 5009}, {949, 5001}, {959, 0},    {979, 5003}, {998, 0},    {1000, 5005},
};

// The ranges spread out into one entry per code, so that every lookup is one read: releasing and
// copying chains asks for the kind of every record.
constexpr int kTabledCodes = 1001;
struct GroupCodeKinds {
    constexpr GroupCodeKinds() : kinds() {
        int range = 0;
        for (int code = 0; code < kTabledCodes; ++code) {
            while (code > kKindRanges[range].last)
                ++range;
            kinds[code] = static_cast<short>(kKindRanges[range].kind ? kKindRanges[range].kind : code);
        }
    }
    short kinds[kTabledCodes];
};
constexpr GroupCodeKinds kGroupCodeKinds;

int GroupCodeKind(int code) {
    return code < kTabledCodes ? kGroupCodeKinds.kinds[code] : code;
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

// What a release frees, handed to the allocator a batch at a time (one lock for a batch).
class FreeBatch {
public:
    FreeBatch() = default;
    FreeBatch(const FreeBatch&) = delete;
    FreeBatch& operator=(const FreeBatch&) = delete;
    ~FreeBatch() { Flush(); }
    void Add(void* block) {
        m_blocks[m_count] = block;
        if (++m_count == kBatch)
            Flush();
    }

private:
    void Flush() {
        odrxFreeMany(m_blocks, m_count);
        m_count = 0;
    }
    static constexpr std::size_t kBatch = 64;
    void* m_blocks[kBatch];
    std::size_t m_count = 0;
};

template <class Record> void FreeChain(Record* record) {
    FreeBatch freed;
    while (record) {
        Record* next = record->next;
        auto* host = HostOf(record);
        if (HonoursBorrowed<Record>::value && host->borrowed) {
            if (next && !HostOf(next)->borrowed)
                record->next = nullptr;
            record = next;
            continue;
        }
        const int kind = FxRestypeValueType(record->restype);
        if (IsStringKind(kind) && record->value.string)
            freed.Add(record->value.string);
        else if (kind == 5022 && record->value.binary.bytes && record->value.binary.length != 0)
            freed.Add(record->value.binary.bytes);
        // A record in its chain's block is freed with the block, which starts with the header.
        const bool inBlock = host->inBlock != 0;
        if (kvt_chainheader* header = host->header) {
            // A header outlives records released on their own; it must not point at them.
            if (header->first == record)
                header->first = nullptr;
            if (header->last == record)
                header->last = nullptr;
            if (--header->count <= 0)
                freed.Add(header);
        }
        if (!inBlock)
            freed.Add(record);
        record = next;
    }
}

template <class Record> Record* NewChainBlock(int count) {
    typedef typename std::remove_pointer<decltype(HostOf(static_cast<Record*>(nullptr)))>::type Host;
    if (count < 1)
        return nullptr;
    // The records follow the header at the alignment of a record.
    constexpr std::size_t kHeaderSize =
        (sizeof(kvt_chainheader) + alignof(Host) - 1) / alignof(Host) * alignof(Host);
    const std::size_t size = kHeaderSize + sizeof(Host) * static_cast<std::size_t>(count);
    auto* block = static_cast<char*>(odrxAlloc(size));
    if (!block)
        return nullptr;
    std::memset(block, 0, size);
    auto* header = reinterpret_cast<kvt_chainheader*>(block);
    Host* hosts = reinterpret_cast<Host*>(block + kHeaderSize);
    for (int i = 0; i < count; ++i) {
        hosts[i].header = header;
        hosts[i].inBlock = 1;
        hosts[i].record.next = i + 1 < count ? &hosts[i + 1].record : nullptr;
    }
    header->count = count;
    header->first = &hosts[0].record;
    header->last = &hosts[count - 1].record;
    return &hosts[0].record;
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

bool FxIsValuelessType(int valueType) {
    switch (valueType) {
    case 5014:
    case 5016:
    case 5017:
    case 5018:
    case 5019:
    case 5021:
    case -3:
        return true;
    default:
        return false;
    }
}

void FxFreeChainA(kvt_resbufA* chain) {
    FreeChain(chain);
}

void FxFreeChainW(kvt_resbufW* chain) {
    FreeChain(chain);
}

kvt_resbufA* FxNewChainBlockA(int count) {
    return NewChainBlock<kvt_resbufA>(count);
}

kvt_resbufW* FxNewChainBlockW(int count) {
    return NewChainBlock<kvt_resbufW>(count);
}
