// A group's keyboard shortcuts in file order: the "shortcut_keys" element and the CUI
// "AcceleratorRoot". The collection owns its accelerators and deletes them through the UI manager.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"

#include <vector>

class QDomElement;

class CFxUIAcceleratorsCollectionImpl : public CFxUIAcceleratorsCollection, public CFxUIItem {
public:
    CFxUIAcceleratorsCollectionImpl() = default;
    CFxUIAcceleratorsCollectionImpl(const CFxUIAcceleratorsCollectionImpl&) = delete;
    CFxUIAcceleratorsCollectionImpl& operator=(const CFxUIAcceleratorsCollectionImpl&) = delete;
    ~CFxUIAcceleratorsCollectionImpl() override;

    // An accelerator without a group joins the collection's group.
    bool Add(CFxUIAccelerator* accelerator) override;
    // Also unbinds the key on every host and gives the built-in function keys back.
    bool Remove(CFxUIAccelerator* accelerator) override;
    int GetCount() const override { return int(m_accelerators.size()); }
    CFxUIAccelerator* GetItem(int index) const override;
    // The group of the collection and of every accelerator in it.
    virtual void SetGroup(CFxUIGroup* group);

    // The key of the first accelerator bound to the definition; false when none is.
    bool FindByDefinition(const CFxUIItemDefinition* definition, QKeySequence& key) const;

    // Reading drops obsolete shortcuts (and the keys of their name) and gives the built-in
    // function keys back at the end.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group);
    bool WriteXml(QDomElement& element) const;
    // The result of the last element, true when there is none.
    bool ImportCui(const QDomElement& root, CFxUIGroup* group);

private:
    std::vector<CFxUIAccelerator*> m_accelerators;
};
