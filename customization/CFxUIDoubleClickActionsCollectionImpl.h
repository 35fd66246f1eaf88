// A group's double-click actions in file order: the "double_click_actions" element and the CUI
// "DoubleClickRoot". The collection owns its actions and deletes them through the UI manager.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"

#include <vector>

class QDomElement;

class CFxUIDoubleClickActionsCollectionImpl : public CFxUIDoubleClickActionsCollection, public CFxUIItem {
public:
    CFxUIDoubleClickActionsCollectionImpl() = default;
    CFxUIDoubleClickActionsCollectionImpl(const CFxUIDoubleClickActionsCollectionImpl&) = delete;
    CFxUIDoubleClickActionsCollectionImpl& operator=(const CFxUIDoubleClickActionsCollectionImpl&) = delete;
    ~CFxUIDoubleClickActionsCollectionImpl() override;

    // An action without a group joins the collection's group.
    bool Add(CFxUIDoubleClickAction* action) override;
    bool Remove(CFxUIDoubleClickAction* action) override;
    int GetCount() const override { return int(m_actions.size()); }
    CFxUIDoubleClickAction* FindByClassName(const CFxString& className) const override;
    CFxUIDoubleClickAction* GetItem(int index) const override;
    virtual void SetGroup(CFxUIGroup* group);

    // Reads the "action" children; obsolete actions are dropped.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group);
    bool WriteXml(QDomElement& element) const;
    bool ImportCui(const QDomElement& root, CFxUIGroup* group);

private:
    std::vector<CFxUIDoubleClickAction*> m_actions;
};
