#include "OdRxDictionary.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

#include <algorithm>

ODRX_BUILTIN_CONS_DEFINE_MEMBERS(OdRxDictionary, OdRxObject, OdRxObjectImpl<OdRxDictionary>::createObject())
ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdRxDictionaryIterator, OdRxIterator)

OdRxDictionaryPtr odrxCreateRxDictionary(bool caseSensitive) {
    return OdRxObjectImpl<OdRxDictionary>::createObject(caseSensitive);
}

OdRxDictionary::OdRxDictionary(bool caseSensitive)
    : m_caseSensitive(caseSensitive), m_entries(KeyLess{caseSensitive}) {}

OdRxObjectPtr OdRxDictionary::getAt(const OdString& key) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_entries.find(key);
    return it == m_entries.end() ? OdRxObjectPtr() : it->second.object;
}

OdRxObjectPtr OdRxDictionary::getAt(OdUInt32 id) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    for (const auto& entry : m_entries)
        if (entry.second.id == id)
            return entry.second.object;
    return OdRxObjectPtr();
}

OdRxObjectPtr OdRxDictionary::putAt(const OdString& key, OdRxObject* object, OdUInt32* id) {
    OdRxObjectPtr previous;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        it = m_entries.emplace(key, Entry{m_nextId++, OdRxObjectPtr()}).first;
    previous = it->second.object;
    it->second.object = object;
    if (id)
        *id = it->second.id;
    return previous;
}

OdRxObjectPtr OdRxDictionary::remove(const OdString& key) {
    OdRxObjectPtr removed;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        removed = it->second.object;
        m_entries.erase(it);
    }
    return removed;
}

bool OdRxDictionary::has(const OdString& key) const {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return m_entries.count(key) != 0;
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
            items.push_back({entry.first, entry.second.id, entry.second.object});
    }
    if (type == OdRx::kDictCollated)
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return OdRxObjectImpl<OdRxDictionaryIterator>::createObject(std::move(items));
}

bool OdRxDictionaryIterator::next() {
    if (!done())
        ++m_pos;
    return !done();
}

OdString OdRxDictionaryIterator::getKey() const {
    return done() ? OdString() : m_items[m_pos].key;
}

OdUInt32 OdRxDictionaryIterator::id() const {
    return done() ? 0 : m_items[m_pos].id;
}

OdRxObjectPtr OdRxDictionaryIterator::object() const {
    if (done())
        throw OdError(eIteratorDone);
    return m_items[m_pos].object;
}
