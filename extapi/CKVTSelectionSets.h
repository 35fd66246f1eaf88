#pragma once
// The selection sets of one document that extension programs and the automation objects hold by
// name. The registry owns the sets it holds and counts their holders: registering a set makes one
// holder, every further Add or AddRefByName one more, and every Release one fewer; the last release
// deletes the set. Detaching the document frees them all, and so does destroying the registry.
//
// Names are the kernel's selection-set names (CFxAPI::GetSSName); a name is usable only while the
// registry holds its set.

#include <cstdint>
#include <map>
#include <vector>

class CFxSelectionSet;

class CKVTSelectionSets {
public:
    CKVTSelectionSets() = default;
    CKVTSelectionSets(const CKVTSelectionSets&) = delete;
    CKVTSelectionSets& operator=(const CKVTSelectionSets&) = delete;
    virtual ~CKVTSelectionSets();

    // Registers the set (one holder, last in creation order) or adds a holder to a registered
    // one: 5100; a null set gives -5001.
    int Add(CFxSelectionSet* set);
    // The registered set the name stands for, or null.
    CFxSelectionSet* Lookup(const int64_t* name) const;
    // Drops one holder; the last one deletes the set: 5100, or -5001 for a null or unregistered set.
    int Release(CFxSelectionSet* set);
    int FreeByName(const int64_t* name);
    // Adds a holder to the set the name stands for: 5100, or -5001 for an unregistered name.
    int AddRefByName(const int64_t* name);
    // Removes the entity from every registered set that holds it: 5100, or -5001 for a name that
    // is no live entity.
    int RemoveEntityFromAll(const int64_t* entityName);
    // Empties and deletes every registered set.
    void FreeAll();

    unsigned GetCount() const { return static_cast<unsigned>(m_order.size()); }
    // The set at the place of the creation order; null past the end.
    CFxSelectionSet* GetAt(unsigned index) const;
    // How many hold the set; 0 when it is not registered.
    int GetHolders(CFxSelectionSet* set) const;

private:
    std::map<CFxSelectionSet*, int> m_holders;
    std::vector<CFxSelectionSet*> m_order;
};
