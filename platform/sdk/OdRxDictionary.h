#pragma once
// Name-to-object dictionary of the runtime: the system registry, the service and class
// dictionaries and the system-variable dictionary are all of this kind. Keys compare either by
// UTF-16 code units or ignoring letter case, fixed when the dictionary is made.

#include "OdRxIterator.h"
#include "OdRxObject.h"
#include "OdString.h"

#include <map>
#include <mutex>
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
    // Walks a snapshot: changes made during the walk do not affect it.
    OdRxDictionaryIteratorPtr newIterator(OdRx::DictIterType type = OdRx::kDictCollated) const;

private:
    struct KeyLess {
        bool caseSensitive;
        bool operator()(const OdString& a, const OdString& b) const {
            return caseSensitive ? a.compare(b) < 0 : a.iCompare(b) < 0;
        }
    };
    struct Entry {
        OdUInt32 id;
        OdRxObjectPtr object;
    };

    bool m_caseSensitive;
    mutable std::recursive_mutex m_mutex;
    std::map<OdString, Entry, KeyLess> m_entries;
    OdUInt32 m_nextId = 0;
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
