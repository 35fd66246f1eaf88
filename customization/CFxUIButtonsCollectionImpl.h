// The buttons of one device and modifier state of a group, in file order: one of the eight
// "..._clicks" elements and one CUI "ButtonGroup". The collection owns its buttons and deletes
// them through the UI manager.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"

#include <vector>

class QDomElement;

class CFxUIButtonsCollectionImpl : public CFxUIButtonsCollection, public CFxUIItem {
public:
    CFxUIButtonsCollectionImpl() = default;
    CFxUIButtonsCollectionImpl(const CFxUIButtonsCollectionImpl&) = delete;
    CFxUIButtonsCollectionImpl& operator=(const CFxUIButtonsCollectionImpl&) = delete;
    ~CFxUIButtonsCollectionImpl() override;

    // A button without a group joins the collection's group.
    bool Add(CFxUIButton* button) override;
    bool Remove(CFxUIButton* button) override;
    int GetCount() const override { return int(m_buttons.size()); }
    CFxUIButton* GetItem(int index) const override;
    // The group of the collection and of every button in it.
    virtual void SetGroup(CFxUIGroup* group);

    // The first button of that number, or null.
    CFxUIButton* FindByButtonNumber(int number) const;
    // The CUI aliases of the button group; kept, not used.
    const std::vector<CFxString>& GetAliases() const { return m_aliases; }

    // Reads the "click" children; obsolete buttons are dropped.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group);
    bool WriteXml(QDomElement& element) const;
    // The "ButtonItem" children of a CUI "ButtonGroup", numbered from 2 in the order they import;
    // the result of the last item, true when there is none.
    bool ImportCui(const QDomElement& buttonGroup, CFxUIGroup* group);

private:
    std::vector<CFxUIButton*> m_buttons;
    std::vector<CFxString> m_aliases;
};
