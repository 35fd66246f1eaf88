#pragma once
// Name-to-object dictionary of the runtime: the system registry, the service and class
// dictionaries and the system-variable dictionary are all of this kind. Keys compare either by
// UTF-16 code units or ignoring letter case, fixed when the dictionary is made.

#include "OdRxIterator.h"
#include "OdRxObject.h"
#include "OdString.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

class OdRxDictionaryIterator;
typedef OdSmartPtr<OdRxDictionaryIterator> OdRxDictionaryIteratorPtr;

namespace OdRx {
// kDictCollated walks in insertion order, kDictSorted in key order.
enum DictIterType { kDictCollated = 0, kDictSorted = 1 };
} // namespace OdRx

class OdRxDictionary : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdRxDictionary);

public:
    explicit OdRxDictionary(bool caseSensitive = true);
    ~OdRxDictionary() override;

    // The object under the key; empty when the key is absent.
    OdRxObjectPtr getAt(const OdString& key) const;
    OdRxObjectPtr getAt(OdUInt32 id) const;
    // Stores the object under the key and returns the object stored there before (empty when the key
    // was new). A key that is already present keeps its first spelling and its id.
    OdRxObjectPtr putAt(const OdString& key, OdRxObject* object, OdUInt32* id = nullptr);
    // Removes the key; returns the removed object, empty when the key was absent.
    OdRxObjectPtr remove(const OdString& key);
    bool has(const OdString& key) const;
    OdUInt32 numEntries() const;
    bool isCaseSensitive() const { return m_caseSensitive; }
    // A stamp that changes with every putAt and remove. Stamps come from one counter for all
    // dictionaries, so no two dictionaries (nor one made where another was freed) share one: a
    // caller that keeps what it found with the stamp knows it is still there while the stamp holds.
    OdUInt64 changeStamp() const { return m_stamp.load(std::memory_order_acquire); }
    // The last stamp handed out, by any dictionary made, changed or freed: while it holds, no
    // dictionary anywhere changed, so whatever a caller found in any of them is still there.
    static OdUInt64 lastStamp() { return s_lastStamp.load(std::memory_order_acquire); }
    // Hands out a new last stamp without changing a dictionary: what callers kept with the old
    // one is found again. The runtime does so when it lets its registry go, which a dictionary
    // still referenced elsewhere would not show.
    static void renewLastStamp() { nextStamp(); }
    // Walks a snapshot: changes made during the walk do not affect it.
    OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictCollated) const;

private:
    struct Entry {
        OdString key; // the first spelling
        OdUInt32 id;
        OdRxObjectPtr object;
    };
    // Keys are kept folded (upper case when case is ignored), folded once as they enter. A look-up
    // folds the key it is given into a buffer on the stack and finds it through the hash index, so
    // it allocates nothing. The ordered map gives sorted walks their key order.
    using Entries = std::map<std::u16string, Entry>;
    // Views of the map's keys: map nodes never move, so the views stay valid until erased.
    using Index = std::unordered_map<std::u16string_view, Entries::iterator>;
    class FoldedKey;
    Index::const_iterator slot(const OdString& key) const;
    Entry* find(const OdString& key) const;

    bool m_caseSensitive;
    mutable std::recursive_mutex m_mutex;
    Entries m_entries;
    Index m_index;
    OdUInt32 m_nextId = 0;
    std::atomic<OdUInt64> m_stamp;
    static std::atomic<OdUInt64> s_lastStamp;
    static OdUInt64 nextStamp() { return ++s_lastStamp; }
};

typedef OdSmartPtr<OdRxDictionary> OdRxDictionaryPtr;

class OdRxDictionaryIterator : public OdRxIterator {
    ODRX_DECLARE_MEMBERS(OdRxDictionaryIterator);

public:
    struct Item {
        OdString key;
        OdUInt32 id;
        OdRxObjectPtr object;
    };
    explicit OdRxDictionaryIterator(std::vector<Item> items = {}) : m_items(std::move(items)) {}

    bool done() const override { return m_pos >= m_items.size(); }
    bool next() override;
    // Past the end: an empty key and id 0; object raises eIteratorDone.
    OdString getKey() const;
    OdUInt32 id() const;
    OdRxObjectPtr object() const override;

private:
    std::vector<Item> m_items;
    size_t m_pos = 0;
};

OdRxDictionaryPtr odrxCreateRxDictionary(bool caseSensitive = true);
