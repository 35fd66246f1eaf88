/*
 * Holds selection sets by a count per set, with a second container for their creation order. Both
 * list the same sets, so a set enters and leaves them together. Names are resolved by the kernel
 * first and then checked against the map, and the functions that take a name build on that lookup.
 */
#include "CKVTSelectionSets.h"

#include "CFxAPI.h"
#include "CFxSelectionSet.h"

#include <algorithm>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;

} // namespace

// The document may already have lost its views and its drawing: the sets go without being
// emptied first.
CKVTSelectionSets::~CKVTSelectionSets() {
    for (const auto& entry : m_holders)
        delete entry.first;
}

int CKVTSelectionSets::Add(CFxSelectionSet* set) {
    if (!set)
        return kRtError;
    // For a set already present emplace changes nothing and returns its entry: a second Add raises
    // the count from 1 to 2 and leaves the order alone.
    const auto [it, registered] = m_holders.emplace(set, 1);
    if (registered)
        m_order.push_back(set);
    else
        ++it->second;
    return kRtNorm;
}

CFxSelectionSet* CKVTSelectionSets::Lookup(const int64_t* name) const {
    CFxSelectionSet* set = CFxAPI::GetSSPtr(name);
    // The kernel's answer counts only if the map holds the pointer, so callers cannot reach a set
    // the registry does not own.
    return set && m_holders.count(set) ? set : nullptr;
}

int CKVTSelectionSets::Release(CFxSelectionSet* set) {
    const auto it = set ? m_holders.find(set) : m_holders.end();
    if (it == m_holders.end())
        return kRtError;
    // With two holders the first release leaves 1 and returns here; the second reaches 0 and goes
    // on to delete the set.
    if (--it->second > 0)
        return kRtNorm;
    // Both containers forget the pointer before the set is deleted, so neither lists a dead set.
    m_holders.erase(it);
    m_order.erase(std::find(m_order.begin(), m_order.end(), set));
    delete set;
    return kRtNorm;
}

int CKVTSelectionSets::FreeByName(const int64_t* name) {
    // An unknown name becomes a null set, which Release answers with -5001.
    return Release(Lookup(name));
}

int CKVTSelectionSets::AddRefByName(const int64_t* name) {
    CFxSelectionSet* set = Lookup(name);
    if (!set)
        return kRtError;
    ++m_holders[set];
    return kRtNorm;
}

int CKVTSelectionSets::RemoveEntityFromAll(const int64_t* entityName) {
    OdDbObjectId id;
    if (CFxAPI::GetObjectId(entityName, id) != kRtNorm)
        return kRtError;
    for (const auto& entry : m_holders)
        if (entry.first->IsMember(id))
            entry.first->Remove(id);
    return kRtNorm;
}

void CKVTSelectionSets::FreeAll() {
    // The containers are emptied first, so that nothing a set does while it goes finds it here.
    std::map<CFxSelectionSet*, int> holders;
    holders.swap(m_holders);
    m_order.clear();
    for (const auto& entry : holders) {
        entry.first->Clear();
        delete entry.first;
    }
}

CFxSelectionSet* CKVTSelectionSets::GetAt(unsigned index) const {
    return index < m_order.size() ? m_order[index] : nullptr;
}

int CKVTSelectionSets::GetHolders(CFxSelectionSet* set) const {
    const auto it = m_holders.find(set);
    return it == m_holders.end() ? 0 : it->second;
}
