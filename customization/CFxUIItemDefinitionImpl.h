// A command definition of a customization group: the id that items refer to, the display name,
// the command macro, the description, the two icons and the count of items that use it. Items
// refer to a definition of their own group; AdoptDefinition gives a group its own copy.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"

#include <QIcon>

#include <memory>

class QAction;
class QDomElement;
class QWidget;
class FxXmlAttributes;

class CFxUIItemDefinitionImpl : public CFxUIItemDefinition, public CFxUIItem {
public:
    CFxUIItemDefinitionImpl(const CFxString& id, CFxUIContext* context);
    // A copy keeps every field, the group, the obsolete flag and the use count included.
    CFxUIItemDefinitionImpl(const CFxUIItemDefinitionImpl& other);
    CFxUIItemDefinitionImpl& operator=(const CFxUIItemDefinitionImpl&) = delete;
    ~CFxUIItemDefinitionImpl() override = default;

    void SetId(const CFxString& id) override { FxKeepValue(m_id, id); }
    CFxString GetId() const override { return m_id; }
    const CFxString& IdText() const { return m_id; }
    CFxUIContext* GetContext() override { return m_context; }
    CFxString GetName() const override { return m_name; }
    void SetName(const CFxString& name) override { FxKeepValue(m_name, name); }
    CFxString GetCommand() const override { return m_command; }
    void SetCommand(const CFxString& command) override;
    QIcon GetSmallIcon() const override;
    QIcon GetLargeIcon() const override;
    CFxString GetSmallIconName(CFxString& folder) const override;
    void SetSmallIcon(const CFxString& name, const CFxString& folder) override;
    CFxString GetLargeIconName(CFxString& folder) const override;
    void SetLargeIcon(const CFxString& name, const CFxString& folder) override;
    CFxString GetDescription() const override { return m_description; }
    void SetDescription(const CFxString& description) override { FxKeepValue(m_description, description); }
    bool IsObsolete() const override { return IsItemObsolete(); }
    void SetObsolete(bool obsolete) override { SetItemObsolete(obsolete); }

    CFxUIGroup* GetGroup() const { return GetItemGroup(); }
    void SetGroup(CFxUIGroup* group) { SetItemGroup(group); }

    // The number of items that refer to the definition; not bounded, callers keep uses paired.
    void AddUse() { ++m_useCount; }
    void ReleaseUse() { --m_useCount; }
    int GetUseCount() const { return m_useCount; }

    // Whether the definition runs only on an open drawing: false for the few commands that make
    // sense without one (open, new, help, quit ...).
    bool RequiresDocument() const;
    static bool RequiresDocument(const CFxString& id);

    // The Qt objects that show the definition: a menu entry's action, with its enabled state taken
    // from the active drawing for the undo, redo and reference-edit commands; a toolbar button's
    // action, or the special undo, redo or reference-edit control for those commands; the combo box
    // of a toolbar control item, null for an id that names none. The caller owns what it gets.
    QAction* CreateDefinitionAction();
    QAction* CreateToolbarAction();
    QWidget* CreateToolbarControl(QWidget* toolbar);

    // The "definition" element of a customization file, or the attributes of that element where a
    // stream reader stands on it.
    bool ReadXml(const QDomElement& element);
    bool ReadXml(const FxXmlAttributes& attributes);
    bool WriteXml(QDomElement& parent);
    // A "MenuMacro" element of a CUI file.
    bool ImportCui(const QDomElement& element);

private:
    // Reads the attributes through text, which gives the text of an attribute by name (empty when
    // it is missing).
    template <class Value> bool ReadValues(Value text);
    // A new action that carries the definition and runs it through the command window.
    QAction* CreatePlainAction(const QIcon& icon);
    // Stores the name and gives the first place where the name is found (empty when nowhere); the
    // name then becomes that place.
    QString FindIcon(const CFxString& name, CFxString& storedName) const;

    // The icons, kept apart: most definitions of a large menu file have none, and a small
    // definition is made faster and touches less fresh memory.
    struct Icons {
        QIcon large;
        QIcon small;
        CFxString folder;
        CFxString largeName;
        CFxString smallName;
    };
    // The icons, made when first set.
    Icons& EditIcons();
    static QIcon IconOrOther(const QIcon& icon, const QIcon& other);
    void SetIcon(const CFxString& name, const CFxString& folder, QIcon Icons::*icon,
                 CFxString Icons::*storedName);

    CFxString m_id;
    CFxString m_name;
    CFxUIContext* m_context;
    CFxString m_command;
    CFxString m_description;
    std::unique_ptr<Icons> m_icons;
    int m_useCount = 0;
};
