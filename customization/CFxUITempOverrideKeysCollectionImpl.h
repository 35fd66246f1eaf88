// A group's temporary override keys in file order, the "temp_override_keys" element and the CUI
// "OverrideRoot". The collection owns its keys and deletes them through the UI manager.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"

#include <vector>

class QDomElement;

class CFxUITempOverrideKeysCollectionImpl : public CFxUITempOverrideKeysCollection, public CFxUIItem {
public:
    CFxUITempOverrideKeysCollectionImpl() = default;
    CFxUITempOverrideKeysCollectionImpl(const CFxUITempOverrideKeysCollectionImpl&) = delete;
    CFxUITempOverrideKeysCollectionImpl& operator=(const CFxUITempOverrideKeysCollectionImpl&) = delete;
    ~CFxUITempOverrideKeysCollectionImpl() override;

    bool Add(CFxUITempOverrideKey* key) override;
    bool Remove(CFxUITempOverrideKey* key) override;
    int GetCount() const override { return int(m_keys.size()); }
    CFxUITempOverrideKey* GetItem(int index) const override;
    CFxUITempOverrideKey* FindByKey(const QKeySequence& key) const override;
    // The group that keys added from now on join; the keys already listed keep theirs.
    virtual void SetGroup(CFxUIGroup* group) { SetItemGroup(group); }

    bool ReadXml(const QDomElement& element);
    bool WriteXml(QDomElement& element) const;
    bool ImportCui(const QDomElement& root, CFxUIGroup* group);

private:
    std::vector<CFxUITempOverrideKey*> m_keys;
};
