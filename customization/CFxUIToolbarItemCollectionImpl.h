// An ordered list of toolbar items. A group's toolbars and a toolbar's buttons own their items; a
// workspace's list of shown toolbars only refers to them.
#pragma once

#include "CFxUI.h"

#include <vector>

class CFxUIToolbarItemImpl;

class CFxUIToolbarItemCollectionImpl : public CFxUIToolbarItemCollection {
public:
    // owning: the list deletes its items; group: the group that items added here join, or null.
    CFxUIToolbarItemCollectionImpl(bool owning, CFxUIGroup* group) : m_owning(owning), m_group(group) {}
    ~CFxUIToolbarItemCollectionImpl() override;
    CFxUIToolbarItemCollectionImpl(const CFxUIToolbarItemCollectionImpl&) = delete;
    CFxUIToolbarItemCollectionImpl& operator=(const CFxUIToolbarItemCollectionImpl&) = delete;

    int GetCount() const override { return int(m_items.size()); }
    CFxUIToolbarItem* GetItem(int index) const override;
    bool Add(CFxUIToolbarItem* item) override;
    bool Remove(CFxUIToolbarItem* item) override;
    CFxUIToolbarItem* FindByUID(const CFxString& uid) const override;
    // The group that items added from now on join.
    void SetGroup(CFxUIGroup* group) { m_group = group; }

private:
    bool m_owning;
    CFxUIGroup* m_group;
    std::vector<CFxUIToolbarItem*> m_items;
};
