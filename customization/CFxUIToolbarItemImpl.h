// A toolbar of the customization model, or one of its buttons, separators, controls and flyouts.
// A toolbar's Qt widget in the main window is found by the item's alias; showing and hiding the
// item moves that widget or its Tool Matrix entry and keeps the workspace's toolbar list and the
// model's toolbar-widget map in step.
#pragma once

#include "CFxUI.h"
#include "CFxUIToolbarItemCollectionImpl.h"

#include <QObject>
#include <QPointer>

class CFxMatrixToolbar;
class CFxToolBarImpl;

class CFxUIToolbarItemImpl : public CFxUIToolbarItem {
public:
    explicit CFxUIToolbarItemImpl(int type = kCommand);
    ~CFxUIToolbarItemImpl() override;
    CFxUIToolbarItemImpl(const CFxUIToolbarItemImpl&) = delete;
    CFxUIToolbarItemImpl& operator=(const CFxUIToolbarItemImpl&) = delete;

    CFxString GetUID() const override { return m_uid; }
    void SetUID(const CFxString& uid) { m_uid = uid; }
    CFxString GetName() const override { return m_name; }
    void SetName(const CFxString& name) { m_name = name; }
    CFxString GetAlias() const override { return m_alias; }
    void SetAlias(const CFxString& alias) { m_alias = alias; }
    CFxUIItemDefinition* GetDefinition() const override { return m_definition; }
    void SetDefinition(CFxUIItemDefinition* definition) { m_definition = definition; }
    CFxString GetDefinitionRef() const override { return m_definitionRef; }
    // A non-empty reference makes the item a flyout.
    void SetDefinitionRef(const CFxString& reference);
    int GetType() const override { return m_type; }
    bool IsSeparator() const override;
    bool IsObsolete() const override { return m_obsolete; }
    void SetObsolete(bool on) { m_obsolete = on; }
    CFxUIToolbarItemCollection* GetSubItems() override { return &m_subItems; }
    CFxUIGroup* GetGroup() const override { return m_group; }
    // Joins the group; a toolbar's alias becomes the group id, "_" and the UID.
    void SetGroup(CFxUIGroup* group);
    bool IsVisible() const override { return m_visible; }
    void SetVisible(bool visible) override;
    QAction* UpdateActionIcon(bool large) override;
    void SetAction(QAction* action) override;
    QObject* GetControl() const { return m_control; }

    bool IsInMatrix() const override { return m_inMatrix; }
    void SetInMatrix(bool on) override { m_inMatrix = on; }
    int GetMatrixIndex() const override { return m_matrixIndex; }
    void SetMatrixIndex(int index) { m_matrixIndex = index; }
    bool IsVisibleInMatrix() const override { return m_visibleInMatrix; }
    void SetVisibleInMatrix(bool on) override { m_visibleInMatrix = on; }
    bool IsExpandedInMatrix() const override { return m_expandedInMatrix; }
    void SetExpandedInMatrix(bool on) override { m_expandedInMatrix = on; }
    bool DetachFromMatrix() override;

private:
    // The main window's toolbar of this item; null without a main window or toolbar.
    CFxToolBarImpl* FindToolbar() const;
    void UpdateWorkspace(bool visible);

    CFxUIItemDefinition* m_definition = nullptr;
    CFxUIToolbarItemCollectionImpl m_subItems;
    CFxUIGroup* m_group = nullptr;
    CFxString m_name;
    CFxString m_uid;
    CFxString m_definitionRef;
    CFxString m_alias;
    int m_type;
    // The button's action as placed in a toolbar; the toolbar owns it.
    QPointer<QObject> m_control;
    bool m_visible = false;
    bool m_obsolete = false;
    bool m_inMatrix = false;
    bool m_expandedInMatrix = true;
    int m_matrixIndex = -1;
    bool m_visibleInMatrix = false;
};
