// An ordered list of menu items: a group's pull-down menus (the top-level list, whose items get a
// UID when added) or context menus, a menu's entries, or a workspace's menu bar. The list deletes
// its items through the UI manager when it goes; a workspace empties its list first, since it only
// refers to the groups' items.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"
#include "FxMenuDefinitionRefs.h"

#include <vector>

class CFxUIMenuItemImpl;
class QDomElement;
class FxXmlReader;

class CFxUIMenuItemCollectionImpl : public CFxUIMenuItemCollection, public CFxUIItem {
public:
    CFxUIMenuItemCollectionImpl() = default;
    // A deep copy of every item; the copy is not top-level.
    CFxUIMenuItemCollectionImpl(const CFxUIMenuItemCollectionImpl& other);
    CFxUIMenuItemCollectionImpl& operator=(const CFxUIMenuItemCollectionImpl&) = delete;
    ~CFxUIMenuItemCollectionImpl() override;

    bool InsertAfter(CFxUIMenuItem* after, CFxUIMenuItem* item) override;
    bool Add(CFxUIMenuItem* item) override;
    bool Remove(CFxUIMenuItem* item) override;
    int GetCount() const override { return int(m_items.size()); }
    CFxUIMenuItem* GetItem(int index) const override;
    void Clear(bool deleteItems) override;
    virtual void SetGroup(CFxUIGroup* group);

    void SetTopLevel(bool topLevel) { m_topLevel = topLevel; }
    bool IsTopLevel() const { return m_topLevel; }
    CFxUIMenuItem* FindByUID(const CFxString& uid) const;
    CFxUIMenuItem* FindByName(const CFxString& name) const;
    // The first context menu of that type; a type-5 menu must serve the class (any letter case),
    // and no class finds none. The command name takes no part.
    CFxUIMenuItem* FindContextMenu(int type, const CFxString& objectClass,
                                   const CFxString& commandName) const;
    // Appends a deep copy of every item of other; a non-empty other clears the top-level flag.
    void AppendCopies(const CFxUIMenuItemCollectionImpl& other);

    // Every direct "menu" child of parent becomes an item of the group; obsolete ones are dropped.
    // depth is how deep parent sits in nested menus: below kMaxMenuDepth nothing more is read.
    bool ReadXml(const QDomElement& parent, CFxUIGroup* group, int depth = 0);
    // The same from a stream reader standing on parent; it is left on parent's end. Each item that
    // refers to a definition is listed in refs, to be given it once the definitions are read.
    bool ReadXml(FxXmlReader& reader, CFxUIGroup* group, FxMenuDefinitionRefs& refs, int depth = 0);
    // Reads the "menu" element the reader stands on, of that depth, into a new item; an obsolete
    // element is skipped with all below it.
    void ReadItem(FxXmlReader& reader, CFxUIGroup* group, FxMenuDefinitionRefs& refs, int depth);
    // Writes every item but the automation layer's own into parent.
    bool WriteXml(QDomElement& parent) const;

    static const int kMaxMenuDepth = 64;

private:
    std::vector<CFxUIMenuItem*> m_items;
    bool m_topLevel = false;
};
