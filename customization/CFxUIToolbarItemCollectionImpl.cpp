#include "CFxUIToolbarItemCollectionImpl.h"

#include "CFxUIToolbarItemImpl.h"

#include <algorithm>

CFxUIToolbarItemCollectionImpl::~CFxUIToolbarItemCollectionImpl() {
    if (m_owning) {
        for (CFxUIToolbarItem* item : m_items)
            delete item;
    }
}

CFxUIToolbarItem* CFxUIToolbarItemCollectionImpl::GetItem(int index) const {
    return index >= 0 && index < GetCount() ? m_items[std::size_t(index)] : nullptr;
}

bool CFxUIToolbarItemCollectionImpl::Add(CFxUIToolbarItem* item) {
    if (!item || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return false;
    // Only items of the model join an owning list's group.
    auto* own = dynamic_cast<CFxUIToolbarItemImpl*>(item);
    if (m_owning && own && !own->GetGroup())
        own->SetGroup(m_group);
    m_items.push_back(item);
    return true;
}

bool CFxUIToolbarItemCollectionImpl::Remove(CFxUIToolbarItem* item) {
    auto found = std::find(m_items.begin(), m_items.end(), item);
    if (found == m_items.end())
        return false;
    m_items.erase(found);
    return true;
}

CFxUIToolbarItem* CFxUIToolbarItemCollectionImpl::FindByUID(const CFxString& uid) const {
    auto found = std::find_if(m_items.begin(), m_items.end(),
                              [&uid](CFxUIToolbarItem* item) { return item->GetUID() == uid; });
    return found != m_items.end() ? *found : nullptr;
}
