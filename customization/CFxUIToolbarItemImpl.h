// A toolbar of the customization model, or one of its buttons, separators, controls and flyouts.
// A toolbar's Qt widget in the main window is found by the item's alias; showing and hiding the
// item moves that widget or its Tool Matrix entry and keeps the workspace's toolbar list and the
// model's toolbar-widget map in step. A toolbar is kept in the "toolbar" element of its group's
// customization file, its Tool Matrix place in the current profile.
#pragma once

#include "CFxUI.h"
#include "CFxUIItem.h"
#include "CFxUIToolbarItemCollectionImpl.h"

#include <QObject>
#include <QPointer>

#include <vector>

class CFxMatrixToolbar;
class CFxToolBarImpl;
class QDomElement;

class CFxUIToolbarItemImpl : public CFxUIToolbarItem, public CFxUIItem {
public:
    // Placement codes of a toolbar.
    enum { kLeft = 1, kRight = 2, kTop = 4, kBottom = 8, kFloating = 16 };

    explicit CFxUIToolbarItemImpl(int type = kCommand);
    ~CFxUIToolbarItemImpl() override;
    CFxUIToolbarItemImpl(const CFxUIToolbarItemImpl&) = delete;
    CFxUIToolbarItemImpl& operator=(const CFxUIToolbarItemImpl&) = delete;

    CFxString GetUID() const override { return m_uid; }
    virtual void SetUID(const CFxString& uid) { FxKeepValue(m_uid, uid); }
    CFxString GetName() const override { return m_name; }
    virtual void SetName(const CFxString& name) { FxKeepValue(m_name, name); }
    // Holds one use of the new definition and gives up the old one's; the definition is then
    // taken into the item's group.
    virtual void SetDefinition(CFxUIItemDefinition* definition);
    CFxUIItemDefinition* GetDefinition() const override { return m_definition; }
    virtual CFxUIToolbarItem* GetParent() const { return m_parent; }
    CFxUIToolbarItemCollection* GetSubItems() override { return &m_subItems; }
    CFxUIToolbarItemCollectionImpl& SubItems() { return m_subItems; }
    int GetType() const override { return m_type; }
    virtual bool HasNoSubItems() const { return m_subItems.GetCount() == 0; }
    bool IsSeparator() const override;
    // Drops the definition and the name; a flyout reference stays.
    virtual void MakeSeparator();
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override;
    bool IsVisibleInMatrix() const override { return m_visibleInMatrix; }
    void SetVisibleInMatrix(bool on) override { m_visibleInMatrix = on; }
    virtual bool IsOnByDefault() const { return m_onByDefault; }
    virtual void SetOnByDefault(bool on) { FxKeepValue(m_onByDefault, on); }
    virtual int GetOrientation() const { return m_orientation; }
    virtual void SetOrientation(int orientation) { FxKeepValue(m_orientation, orientation); }
    virtual bool IsMovable() const { return m_movable; }
    // Only while the main window exists; its toolbar for the item follows.
    virtual void SetMovable(bool movable);
    virtual int GetDefXLocation() const { return m_defX; }
    virtual void SetDefXLocation(int x) { FxKeepValue(m_defX, x); }
    virtual int GetDefYLocation() const { return m_defY; }
    virtual void SetDefYLocation(int y) { FxKeepValue(m_defY, y); }
    bool IsInMatrix() const override { return m_inMatrix; }
    void SetInMatrix(bool on) override { m_inMatrix = on; }
    int GetMatrixIndex() const override { return m_matrixIndex; }
    void SetMatrixIndex(int index) override { m_matrixIndex = index; }
    bool DetachFromMatrix() override;
    bool IsExpandedInMatrix() const override { return m_expandedInMatrix; }
    void SetExpandedInMatrix(bool on) override { m_expandedInMatrix = on; }
    virtual int GetRows() const { return m_rows; }
    virtual void SetRows(int rows) { FxKeepValue(m_rows, rows); }
    bool IsObsolete() const override { return IsItemObsolete(); }
    virtual void SetObsolete(bool on) { SetItemObsolete(on); }
    // Re-syncs the item's Tool Matrix entry with its toolbar.
    virtual void RefreshMatrix();
    CFxString GetDefinitionRef() const override { return m_definitionRef; }
    // A non-empty reference makes the item a flyout.
    virtual void SetDefinitionRef(const CFxString& reference);
    // Runtime items are made by programs and never written to a file.
    virtual bool IsRuntime() const { return false; }
    // Joins the group with the sub-items; a toolbar's alias becomes the group id, "_" and the UID.
    virtual void SetGroup(CFxUIGroup* group);
    CFxUIGroup* GetGroup() const override { return GetItemGroup(); }

    CFxString GetAlias() const override { return m_alias; }
    void SetAlias(const CFxString& alias) { m_alias = alias; }
    int GetDockRow() const { return m_dockRow; }
    int GetDockColumn() const { return m_dockColumn; }
    void SetDockRow(int row) { FxKeepValue(m_dockRow, row); }
    void SetDockColumn(int column) { FxKeepValue(m_dockColumn, column); }
    const std::vector<CFxString>& GetAliases() const { return m_aliases; }
    QAction* UpdateActionIcon(bool large) override;
    void SetAction(QAction* action) override;
    // The widget of a control item, as placed in a toolbar.
    void SetControl(QObject* control) { m_control = control; }
    QObject* GetControl() const { return m_control; }

    // The "toolbar" element: the item's attributes, with the toolbar-level ones and the Tool
    // Matrix entry only for a top-level toolbar, then its sub-items. Reading never fails.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group, bool topLevel);
    bool WriteXml(QDomElement& parent, bool topLevel);
    // Stores the Tool Matrix entry of a top-level toolbar in the profile, as writing it does.
    void WriteMatrixEntry();
    // A CUI "Toolbar" element; the result is always false and not used.
    bool ImportCui(const QDomElement& element, CFxUIGroup* group);
    // A CUI "ToolbarButton" element; false when its macro names no definition of the group.
    bool ImportCuiButton(const QDomElement& element, CFxUIGroup* group);

private:
    // The main window's toolbar of this item; null without a main window or toolbar.
    CFxToolBarImpl* FindToolbar() const;
    void UpdateWorkspace(bool visible);
    void ReadMatrixEntry();

    CFxUIItemDefinition* m_definition = nullptr;
    CFxUIToolbarItem* m_parent = nullptr;
    CFxUIToolbarItemCollectionImpl m_subItems;
    CFxString m_name;
    CFxString m_uid;
    CFxString m_definitionRef;
    std::vector<CFxString> m_aliases;
    CFxString m_alias;
    int m_type;
    // The button's action or the control's widget as placed in a toolbar; the toolbar owns it.
    QPointer<QObject> m_control;
    bool m_visible = false;
    bool m_onByDefault = true;
    int m_orientation = kFloating;
    int m_defX = 200;
    int m_defY = 200;
    int m_rows = 1;
    int m_dockRow = 0;
    int m_dockColumn = 0;
    bool m_movable = true;
    bool m_inMatrix = false;
    bool m_expandedInMatrix = true;
    int m_matrixIndex = -1;
    bool m_visibleInMatrix = false;
};

// A toolbar item made by a program at run time: it owns a definition of its own and is never
// written to a customization file.
class CFxUIRuntimeToolbarItemImpl : public CFxUIToolbarItemImpl {
public:
    CFxUIRuntimeToolbarItemImpl();
    ~CFxUIRuntimeToolbarItemImpl() override;
    bool IsRuntime() const override { return true; }

private:
    CFxUIItemDefinition* m_ownDefinition = nullptr;
};
