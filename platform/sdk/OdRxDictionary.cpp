/*
 * Stores objects by name in two linked structures: an ordered map that owns the folded keys and
 * entries, and a hash index whose keys are views into that map. Look-ups go through the index, and
 * putAt and remove change both under the dictionary's mutex, then take a new stamp from the
 * counter shared by all dictionaries. Iterators own a copied list of items, so they walk without
 * the lock.
 */
#include "OdRxDictionary.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <algorithm>

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdRxDictionary, OdRxObject, OdRxObjectImpl<OdRxDictionary>::createObject())
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdRxDictionaryIterator, OdRxIterator)

OdRxDictionaryPtr odrxCreateRxDictionary(bool caseSensitive) {
    return OdRxObjectImpl<OdRxDictionary>::createObject(caseSensitive);
}

// nextStamp increments before it returns, so the first stamp handed out is 1.
std::atomic<OdUInt64> OdRxDictionary::s_lastStamp{0};

OdRxDictionary::OdRxDictionary(bool caseSensitive) : m_caseSensitive(caseSensitive), m_stamp(nextStamp()) {}

// What was found in a freed dictionary is gone with it.
OdRxDictionary::~OdRxDictionary() {
    nextStamp();
}

// A key as the dictionary compares it: the caller's text when case counts, else its upper-case
// fold in a buffer of its own, on the stack for keys of ordinary length. Holds a view into itself
// or into the key, so it is neither copied nor outlives the key.
class OdRxDictionary::FoldedKey {
public:
    FoldedKey(const OdString& key, bool caseSensitive) {
        const std::u16string& text = key.str();
        if (caseSensitive) {
            m_view = text;
            return;
        }
        OdChar* out = m_buffer;
        // Up to 64 code units fit the inline buffer; a key of 65 goes to the heap string. Folding
        // maps unit for unit, so the length does not change.
        if (text.size() > kInline) {
            m_long.resize(text.size());
            out = &m_long[0];
        }
        for (size_t i = 0; i < text.size(); ++i)
            out[i] = odToUpper(text[i]);
        m_view = std::u16string_view(out, text.size());
    }
    FoldedKey(const FoldedKey&) = delete;
    FoldedKey& operator=(const FoldedKey&) = delete;
    std::u16string_view view() const { return m_view; }

private:
    static constexpr size_t kInline = 64;
    OdChar m_buffer[kInline];
    std::u16string m_long;
    std::u16string_view m_view;
};

// Takes no lock: the caller must hold m_mutex, here and in find, for as long as it uses the
// result.
OdRxDictionary::Index::const_iterator OdRxDictionary::slot(const OdString& key) const {
    const FoldedKey folded(key, m_caseSensitive);
    return m_index.find(folded.view());
}

OdRxDictionary::Entry* OdRxDictionary::find(const OdString& key) const {
    const auto it = slot(key);
    return it == m_index.end() ? nullptr : &it->second->second;
}

OdRxObjectPtr OdRxDictionary::getAt(const OdString& key) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const Entry* entry = find(key);
    return entry ? entry->object : OdRxObjectPtr();
}

// A linear scan, as only names are indexed. Ids come from a counter that remove does not turn
// back, so a removed entry's id is not given to the next one.
OdRxObjectPtr OdRxDictionary::getAt(OdUInt32 id) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& entry : m_entries)
        if (entry.second.id == id)
            return entry.second.object;
    return OdRxObjectPtr();
}

// When case is ignored, putting "Line" and then "LINE" leaves one entry, folded to "LINE", spelled
// "Line" and with its first id; the second call returns the first object. The stamp changes even
// if the same object is stored again.
OdRxObjectPtr OdRxDictionary::putAt(const OdString& key, OdRxObject* object, OdUInt32* id) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    Entry* entry = find(key);
    if (!entry) {
        const FoldedKey folded(key, m_caseSensitive);
        const auto it = m_entries.emplace(std::u16string(folded.view()), Entry{key, m_nextId++, {}}).first;
        // The view must be of the map's own key; the folded buffer is gone at the end of this
        // block.
        m_index.emplace(std::u16string_view(it->first), it);
        entry = &it->second;
    }
    OdRxObjectPtr previous = entry->object;
    entry->object = object;
    m_stamp.store(nextStamp(), std::memory_order_release);
    if (id)
        *id = entry->id;
    return previous;
}

OdRxObjectPtr OdRxDictionary::remove(const OdString& key) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const auto it = slot(key);
    if (it == m_index.end())
        return OdRxObjectPtr();
    const Entries::iterator entry = it->second;
    OdRxObjectPtr removed = entry->second.object;
    // The index entry goes first, because its key is a view of the text that erasing the map node
    // frees.
    m_index.erase(it);
    m_entries.erase(entry);
    m_stamp.store(nextStamp(), std::memory_order_release);
    return removed;
}

bool OdRxDictionary::has(const OdString& key) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return find(key) != nullptr;
}

OdUInt32 OdRxDictionary::numEntries() const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return static_cast<OdUInt32>(m_entries.size());
}

OdRxDictionaryIteratorPtr OdRxDictionary::newIterator(OdRx::DictIterType type) const {
    std::vector<OdRxDictionaryIterator::Item> items;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        for (const auto& entry : m_entries)
            items.push_back({entry.second.key, entry.second.id, entry.second.object});
    }
    // The map yields folded key order, which already serves kDictSorted. Ids grow with insertion,
    // so sorting by them restores that order: "b" (id 0) then "a" (id 1) leaves the map as a, b
    // and ends as b, a.
    if (type == OdRx::kDictCollated)
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return OdRxObjectImpl<OdRxDictionaryIterator>::createObject(std::move(items));
}

// The iterator starts on the first item, so a loop tests done before it first calls next. The
// result tells whether there is an item at the new position.
bool OdRxDictionaryIterator::next() {
    if (!done())
        ++m_pos;
    return !done();
}

OdString OdRxDictionaryIterator::getKey() const {
    return done() ? OdString() : m_items[m_pos].key;
}

// The first entry of a dictionary also has id 0, so use done to detect the end.
OdUInt32 OdRxDictionaryIterator::id() const {
    return done() ? 0 : m_items[m_pos].id;
}

OdRxObjectPtr OdRxDictionaryIterator::object() const {
    if (done())
        throw OdError(eIteratorDone);
    return m_items[m_pos].object;
}
