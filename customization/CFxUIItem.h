// What every customization item shares: the group that holds it (not owned) and whether it is
// obsolete. An obsolete item is never run and is dropped when read from a file.
#pragma once

class CFxUIGroup;

class CFxUIItem {
public:
    CFxUIGroup* GetItemGroup() const { return m_group; }
    void SetItemGroup(CFxUIGroup* group) { m_group = group; }
    bool IsItemObsolete() const { return m_obsolete; }
    void SetItemObsolete(bool obsolete) { m_obsolete = obsolete; }

protected:
    CFxUIItem() = default;
    ~CFxUIItem() = default;
    CFxUIItem(const CFxUIItem&) = default;
    CFxUIItem& operator=(const CFxUIItem&) = default;

private:
    CFxUIGroup* m_group = nullptr;
    bool m_obsolete = false;
};
