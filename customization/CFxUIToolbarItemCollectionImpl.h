// An ordered list of toolbar items. A group's toolbars and a toolbar's buttons own their items; a
// workspace's list of shown toolbars only refers to them. A top-level list (a group's toolbars)
// gives its items UIDs and takes removed toolbars out of the workspaces too.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"

#include <vector>

class CFxUIToolbarItemImpl;
class QDomElement;

class CFxUIToolbarItemCollectionImpl : public CFxUIToolbarItemCollection, public CFxUIItem {
public:
    // owning: the list deletes its items; group: the group that items added here join, or null;
    // topLevel: the list holds a group's toolbars.
    CFxUIToolbarItemCollectionImpl(bool owning, CFxUIGroup* group, bool topLevel);
    // An owning list is top-level, a referring one (a workspace's) is not.
    CFxUIToolbarItemCollectionImpl(bool owning, CFxUIGroup* group)
        : CFxUIToolbarItemCollectionImpl(owning, group, owning) {}
    ~CFxUIToolbarItemCollectionImpl() override;
    CFxUIToolbarItemCollectionImpl(const CFxUIToolbarItemCollectionImpl&) = delete;
    CFxUIToolbarItemCollectionImpl& operator=(const CFxUIToolbarItemCollectionImpl&) = delete;

    // Puts the item right behind after (in front for null); false when after is not listed.
    virtual bool InsertAfter(CFxUIToolbarItem* after, CFxUIToolbarItem* item);
    bool Add(CFxUIToolbarItem* item) override;
    // The removed item also loses its definition; it is not deleted.
    bool Remove(CFxUIToolbarItem* item) override;
    int GetCount() const override { return int(m_items.size()); }
    CFxUIToolbarItem* GetItem(int index) const override;
    // Empties the list; with destroy the items lose their definitions and are deleted.
    virtual void Clear(bool destroy);
    // The group that the items and items added from now on join.
    virtual void SetGroup(CFxUIGroup* group);
    void SetTopLevel(bool topLevel) { m_topLevel = topLevel; }
    bool IsTopLevel() const { return m_topLevel; }
    CFxUIToolbarItem* FindByUID(const CFxString& uid) const override;
    CFxUIToolbarItem* FindByName(const CFxString& name) const;

    // Reads every "toolbar" child of element as an item of the group; obsolete ones are dropped.
    // The group calls it on its "toolbars" element with topLevel true.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group, bool topLevel);
    // Writes one "toolbar" child of parent per item, leaving out runtime items.
    bool WriteXml(QDomElement& parent, bool topLevel);
    // Stores the Tool Matrix entry of each item that WriteXml writes, as a top-level list does.
    void WriteMatrixEntries();

private:
    bool m_owning;
    bool m_topLevel;
    std::vector<CFxUIToolbarItem*> m_items;
};
