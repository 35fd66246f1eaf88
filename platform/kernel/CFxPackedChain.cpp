#include "CFxPackedChain.h"

#include "FxKvtChains.h"
#include "OdAlloc.h"
#include "kvt_resbufW.h"

#include <cstring>
#include <new>

// One record: its restype and value as they are, or where its string or chunk lies in the payload.
struct CFxPackedChain::Entry {
    enum Kind : uint8_t { kPlain, kText, kBytes };
    unsigned char value[sizeof(kvt_resbufW::value)];
    int16_t restype;
    Kind kind;
    uint32_t size;   // bytes of the string (with its terminator) or chunk in the payload
    uint64_t offset; // where they start
};

namespace {

template <class Char> std::size_t TextBytes(const Char* text) {
    std::size_t n = 0;
    while (text[n])
        ++n;
    return (n + 1) * sizeof(Char);
}

bool IsStringKind(int kind) {
    return kind == 5005 || kind == 5023;
}

// The bytes a record puts into the payload, and what kind of entry it makes. Values that point
// to nothing (a null string, an empty chunk) are kept as plain values without their pointer.
std::size_t PayloadOf(const kvt_resbufW& record, int& kind) {
    const int valueType = FxRestypeValueType(record.restype);
    if (IsStringKind(valueType) && record.value.string) {
        kind = 1;
        return TextBytes(record.value.string);
    }
    if (valueType == 5022 && record.value.binary.length > 0 && record.value.binary.bytes) {
        kind = 2;
        return static_cast<std::size_t>(record.value.binary.length);
    }
    kind = 0;
    return 0;
}

void PlainValue(const kvt_resbufW& record, unsigned char* value) {
    const int valueType = FxRestypeValueType(record.restype);
    if (IsStringKind(valueType) || valueType == 5022) {
        // A null string, or a chunk without bytes (its length kept, never below 0).
        kvt_resbufW empty{};
        if (valueType == 5022 && record.value.binary.length > 0)
            empty.value.binary.length = record.value.binary.length;
        std::memcpy(value, &empty.value, sizeof(empty.value));
        return;
    }
    std::memcpy(value, &record.value, sizeof(record.value));
}

} // namespace

std::unique_ptr<CFxPackedChain> CFxPackedChain::Pack(const kvt_resbufW* chain) {
    std::size_t count = 0;
    std::size_t payload = 0;
    for (const kvt_resbufW* rb = chain; rb; rb = rb->next) {
        int kind = 0;
        payload += PayloadOf(*rb, kind);
        ++count;
    }
    if (count == 0)
        return nullptr;
    const std::size_t entryBytes = count * sizeof(Entry);
    auto* storage = new (std::nothrow) unsigned char[entryBytes + payload];
    if (!storage)
        return nullptr;
    std::unique_ptr<CFxPackedChain> packed(new (std::nothrow) CFxPackedChain(storage, count));
    if (!packed) {
        delete[] storage;
        return nullptr;
    }
    auto* entry = reinterpret_cast<Entry*>(storage);
    unsigned char* const text = storage + entryBytes;
    std::size_t offset = 0;
    for (const kvt_resbufW* rb = chain; rb; rb = rb->next, ++entry) {
        int kind = 0;
        const std::size_t size = PayloadOf(*rb, kind);
        entry->restype = rb->restype;
        entry->kind = static_cast<Entry::Kind>(kind);
        entry->size = static_cast<uint32_t>(size);
        entry->offset = offset;
        if (kind == Entry::kText)
            std::memcpy(text + offset, rb->value.string, size);
        else if (kind == Entry::kBytes)
            std::memcpy(text + offset, rb->value.binary.bytes, size);
        if (kind == Entry::kBytes)
            std::memcpy(entry->value, &rb->value, sizeof(entry->value)); // the length; bytes set on unpack
        else
            PlainValue(*rb, entry->value);
        offset += size;
    }
    return packed;
}

CFxPackedChain::~CFxPackedChain() {
    delete[] m_storage;
}

const CFxPackedChain::Entry* CFxPackedChain::Entries() const {
    return reinterpret_cast<const Entry*>(m_storage);
}

const unsigned char* CFxPackedChain::Payload() const {
    return m_storage + m_count * sizeof(Entry);
}

namespace {

// The strings and chunks of an unpacking, allocated a batch at a time (one lock of the allocator
// for a batch) and then filled from the payload.
class PayloadBatch {
public:
    explicit PayloadBatch(const unsigned char* payload) : m_payload(payload) {}
    // False when memory runs out.
    bool Add(kvt_resbufW* owner, const void* entry, std::size_t offset, std::size_t size, bool text) {
        m_items[m_count] = Item{owner, entry, offset, text};
        m_sizes[m_count] = size;
        return ++m_count < kBatch || Flush();
    }
    bool Flush();

private:
    static constexpr std::size_t kBatch = 32;
    struct Item {
        kvt_resbufW* owner;
        const void* entry;
        std::size_t offset;
        bool text;
    };
    const unsigned char* m_payload;
    Item m_items[kBatch];
    std::size_t m_sizes[kBatch];
    void* m_blocks[kBatch];
    std::size_t m_count = 0;
};

bool PayloadBatch::Flush() {
    if (m_count == 0)
        return true;
    if (!odrxAllocMany(m_sizes, m_blocks, m_count))
        return false;
    for (std::size_t i = 0; i < m_count; ++i) {
        std::memcpy(m_blocks[i], m_payload + m_items[i].offset, m_sizes[i]);
        kvt_resbufW* owner = m_items[i].owner;
        if (m_items[i].text) {
            owner->value.string = static_cast<kvt_wchar*>(m_blocks[i]);
        } else {
            std::memcpy(&owner->value, m_items[i].entry, sizeof(owner->value));
            owner->value.binary.bytes = static_cast<char*>(m_blocks[i]);
        }
    }
    m_count = 0;
    return true;
}

} // namespace

kvt_resbufW* CFxPackedChain::Unpack() const {
    if (m_count > INT32_MAX)
        return nullptr;
    kvt_resbufW* first = FxNewChainBlockW(static_cast<int>(m_count));
    if (!first)
        return nullptr;
    const Entry* entry = Entries();
    PayloadBatch batch(Payload());
    bool made = true;
    for (kvt_resbufW* to = first; to && made; to = to->next, ++entry) {
        to->restype = entry->restype;
        if (entry->kind == Entry::kPlain)
            std::memcpy(&to->value, entry->value, sizeof(to->value));
        else
            made = batch.Add(to, entry->value, entry->offset, entry->size, entry->kind == Entry::kText);
    }
    // Records whose string or chunk was not made hold none, so the release leaves them be.
    if (!made || !batch.Flush()) {
        FxFreeChainW(first);
        return nullptr;
    }
    return first;
}
