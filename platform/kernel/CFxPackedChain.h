#pragma once
// A wide result-buffer chain kept in one piece: every record's restype and value, then the strings
// and binary chunks they point to, in one allocation that a copy reads front to back. The object
// caches keep chains this way, so that handing one out again touches one contiguous piece of
// memory and needs no value-kind lookups or string scans.

#include <cstddef>
#include <cstdint>
#include <memory>

struct kvt_resbufW;

class CFxPackedChain {
public:
    // The packed copy of a chain; null for an empty chain or when memory runs out.
    static std::unique_ptr<CFxPackedChain> Pack(const kvt_resbufW* chain);
    ~CFxPackedChain();
    CFxPackedChain(const CFxPackedChain&) = delete;
    CFxPackedChain& operator=(const CFxPackedChain&) = delete;

    // A new chain equal to the packed one, owned by the caller like any chain the host makes: its
    // records share one block, each string and chunk is an allocation of its own (so that it can
    // be freed or replaced alone). Null when memory runs out.
    kvt_resbufW* Unpack() const;
    std::size_t Count() const { return m_count; }

private:
    struct Entry;
    CFxPackedChain(unsigned char* storage, std::size_t count) : m_storage(storage), m_count(count) {}
    const Entry* Entries() const;
    const unsigned char* Payload() const;

    unsigned char* m_storage; // the entries, then the payload of strings and chunks
    std::size_t m_count;
};
