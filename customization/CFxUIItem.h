// What every customization item shares: the group that holds it (not owned) and whether it is
// obsolete. An obsolete item is never run and is dropped when read from a file.
#pragma once

#include "FxModelRevision.h"

class CFxUIGroup;
class CFxUIItemDefinition;

class CFxUIItem {
public:
    CFxUIGroup* GetItemGroup() const { return m_group; }
    void SetItemGroup(CFxUIGroup* group) { m_group = group; }
    bool IsItemObsolete() const { return m_obsolete; }
    void SetItemObsolete(bool obsolete) { FxKeepValue(m_obsolete, obsolete); }

protected:
    // Holds a use of the definition in `slot`, giving back the use of the one there before; a
    // definition of another group is replaced by the own group's definition of that id.
    void BindDefinition(CFxUIItemDefinition*& slot, CFxUIItemDefinition* definition);
    // Joins the group; the definition in `slot` is replaced as BindDefinition replaces one.
    void JoinGroup(CFxUIItemDefinition*& slot, CFxUIGroup* group);

    CFxUIItem() = default;
    ~CFxUIItem() = default;
    CFxUIItem(const CFxUIItem&) = default;
    CFxUIItem& operator=(const CFxUIItem&) = default;

private:
    CFxUIGroup* m_group = nullptr;
    bool m_obsolete = false;
};

// The item as it answers its model interface: the obsolete flag and the group are the item's.
template <class Interface> class CFxUIItemOf : public Interface, public CFxUIItem {
public:
    bool IsObsolete() const override { return IsItemObsolete(); }
    void SetObsolete(bool obsolete) override { SetItemObsolete(obsolete); }
    CFxUIGroup* GetGroup() const { return GetItemGroup(); }
};
