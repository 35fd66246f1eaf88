// A menu item of the customization model: a pull-down menu, a context menu (types 2 to 6), a
// sub-menu, a command entry or a separator. It holds one use of its definition and owns its
// sub-items. Its aliases enter its group's alias table, through which menu macros find menus.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"
#include "CFxUIMenuItemCollectionImpl.h"

#include <QByteArray>

#include <vector>

class QDomElement;
class FxXmlReader;

class CFxUIMenuItemImpl : public CFxUIMenuItem, public CFxUIItem {
public:
    // An item of a type other than 0 without UID gets a new one.
    CFxUIMenuItemImpl(int type, const CFxString& objectClass, const CFxString& commandName,
                      const CFxString& uid);
    // A deep copy of the sub-items; the copy holds a use of the definition of its own.
    CFxUIMenuItemImpl(const CFxUIMenuItemImpl& other);
    CFxUIMenuItemImpl& operator=(const CFxUIMenuItemImpl&) = delete;
    ~CFxUIMenuItemImpl() override;

    CFxString GetUID() const override { return m_uid; }
    CFxString GetName() const override { return m_name; }
    void SetName(const CFxString& name) override { FxKeepValue(m_name, name); }
    // The definition the entry's reference names, once the group's definitions are read; an entry
    // written without a name (it had its definition's) takes the definition's name.
    void ResolveDefinition(CFxUIItemDefinition* definition, bool nameFromDefinition);
    std::vector<CFxString> GetAliases() const override { return m_aliases; }
    void AddAlias(const CFxString& alias) override;
    void SetDefinition(CFxUIItemDefinition* definition) override;
    CFxUIItemDefinition* GetDefinition() const override { return m_definition; }
    CFxUIMenuItem* GetParent() const override { return m_parent; }
    CFxUIMenuItemCollection* GetSubItems() override { return &Entries(); }
    bool HasNoSubItems() const override { return Entries().GetCount() == 0; }
    bool IsSeparator() const override { return !m_definition && m_name.isEmpty(); }
    void MakeSeparator() override;
    int GetType() const override { return m_type; }
    void SetType(int type) override { FxKeepValue(m_type, type); }
    bool IsObsolete() const override { return IsItemObsolete(); }
    void SetObsolete(bool obsolete) override { SetItemObsolete(obsolete); }
    virtual bool IsCOMItem() const { return false; }
    virtual void SetGroup(CFxUIGroup* group);

    CFxUIGroup* GetGroup() const { return GetItemGroup(); }
    void SetUID(const CFxString& uid) { FxKeepValue(m_uid, uid); }
    CFxUIMenuItemCollectionImpl& GetSubItemCollection() { return Entries(); }
    const CFxUIMenuItemCollectionImpl& GetSubItemCollection() const { return Entries(); }
    CFxString GetObjectClass() const { return m_objectClass; }
    CFxString GetCommandName() const { return m_commandName; }
    CFxString GetReferencedUID() const { return m_referencedUid; }
    void SetReferencedUID(const QString& uid) { m_referencedUid = CFxString(uid); }
    // The automation layer's check and enable states: the model keeps none.
    bool IsChecked() const { return false; }
    bool IsEnabled() const { return false; }
    void SetStateFlag(bool) {}

    // Takes over other's entries (copied), definition, name, type, class, command and obsolete
    // flag; the UID, the aliases and the reference stay.
    void CopyContents(const CFxUIMenuItemImpl& other);
    // Fills every entry that refers to a menu of the pool with that menu's content; the consumed
    // pool menus are deleted.
    void ResolvePopMenuRefs(CFxUIMenuItemCollectionImpl& pool, int depth = 0);

    // The "menu" element; depth is the nesting level of the element below its list.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group, int depth = 0);
    // The same from a stream reader standing on the element; it is left on the element's end. The
    // item's definition is not looked up: the item and the definition's id go into refs. A menu of
    // a list (depth 1) keeps its entries as text, made into items when they are first asked for: a
    // large file has hundreds of thousands, of which a session opens a few menus.
    bool ReadXml(FxXmlReader& reader, CFxUIGroup* group, FxMenuDefinitionRefs& refs, int depth);
    // A use of the definition one of the entries kept as text refers to, held until they are made.
    void HoldUseForEntry(CFxUIItemDefinition* definition);
    bool WriteXml(QDomElement& parent) const;
    // A CUI "PopMenu" element and one of its "PopMenuItem" entries.
    bool ImportCuiPopMenu(const QDomElement& element, CFxUIGroup* group);
    bool ImportCui(const QDomElement& element, CFxUIGroup* group);

private:
    // The entries, made from the kept text first when there is some.
    CFxUIMenuItemCollectionImpl& Entries();
    const CFxUIMenuItemCollectionImpl& Entries() const;
    // Makes the entries kept as text into items of the item's group. Their definitions are looked
    // up in the group, or, with refs, listed there for the stream reader to give them.
    void MakeKeptEntries(FxMenuDefinitionRefs* refs);
    // Gives back the uses held for the entries kept as text.
    void ReleaseHeldUses();
    // Enters the alias in the group's alias table for this item.
    void EnterAlias(const CFxString& alias, CFxUIGroup* group);
    // An alias read from a file: kept, entered, and "OBJECT_<class>" names the context menu's class.
    void ReadAlias(const QString& text, CFxUIGroup* group);

    CFxUIItemDefinition* m_definition = nullptr;
    CFxUIMenuItem* m_parent = nullptr;
    CFxUIMenuItemCollectionImpl m_subItems;
    CFxString m_name;
    int m_type;
    CFxString m_objectClass;
    CFxString m_commandName;
    std::vector<CFxString> m_aliases;
    CFxString m_uid;
    CFxString m_referencedUid;
    // The "menu" elements of the entries not yet made, inside one root element.
    QByteArray m_keptEntries;
    std::vector<CFxUIItemDefinition*> m_heldUses;
};
