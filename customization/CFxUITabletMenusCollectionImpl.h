// A group's tablet menus in file order, the "tablet_menus" element and the CUI "TabletMenuRoot".
// The collection owns its menus and deletes them through the UI manager.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"

#include <vector>

class QDomElement;

class CFxUITabletMenusCollectionImpl : public CFxUITabletMenusCollection, public CFxUIItem {
public:
    CFxUITabletMenusCollectionImpl() = default;
    CFxUITabletMenusCollectionImpl(const CFxUITabletMenusCollectionImpl&) = delete;
    CFxUITabletMenusCollectionImpl& operator=(const CFxUITabletMenusCollectionImpl&) = delete;
    ~CFxUITabletMenusCollectionImpl() override;

    bool Add(CFxUITabletMenu* menu) override;
    bool Remove(CFxUITabletMenu* menu) override;
    int GetCount() const override { return int(m_menus.size()); }
    CFxUITabletMenu* GetItem(int index) const override;
    virtual void SetGroup(CFxUIGroup* group);

    bool ReadXml(const QDomElement& element, CFxUIGroup* group);
    bool WriteXml(QDomElement& element) const;
    bool ImportCui(const QDomElement& root, CFxUIGroup* group);

private:
    std::vector<CFxUITabletMenu*> m_menus;
};
