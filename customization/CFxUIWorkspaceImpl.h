// A workspace: a named choice of the groups' menus and toolbars that the main window shows. It
// owns none of them; its lists refer to the groups' items by group id and UID in files. Here the
// workspace has its name, description, status-bar flag, menus and toolbars and the "workspace"
// element; workspace files, palettes and CUI workspaces come with the workspaces' own work.
#pragma once

#include "CFxUI.h"
#include "CFxUIMenuItemCollectionImpl.h"
#include "CFxUIToolbarItemCollectionImpl.h"

class CFxUIImpl;
class QDomElement;

class CFxUIWorkspaceImpl : public CFxUIWorkspace {
public:
    CFxUIWorkspaceImpl(CFxUIImpl* ui, const CFxString& name, const CFxString& fileName);
    // Empties the lists without deleting the groups' items.
    ~CFxUIWorkspaceImpl() override;
    CFxUIWorkspaceImpl(const CFxUIWorkspaceImpl&) = delete;
    CFxUIWorkspaceImpl& operator=(const CFxUIWorkspaceImpl&) = delete;

    CFxString GetName() const override { return m_name; }
    void SetName(const CFxString& name) { m_name = name; }
    CFxString GetFileName() const override { return m_fileName; }
    CFxString GetDescription() const { return m_description; }
    void SetDescription(const CFxString& description) { m_description = description; }
    CFxUIMenuItemCollection* GetMenus() override { return &m_menus; }
    CFxUIToolbarItemCollection* GetToolbars() override { return &m_toolbars; }
    bool IsStatusBarVisible() const { return m_statusBarVisible; }
    void SetStatusBarVisible(bool visible) { m_statusBarVisible = visible; }

    // A "workspace" element; group is the group whose file holds it, or null.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group);
    bool WriteXml(QDomElement& parent) const;

private:
    // The group of that id: the given group first, else the first of the manager's in name order.
    CFxUIGroup* FindGroupById(const QString& id, CFxUIGroup* group) const;

    CFxString m_name;
    CFxString m_fileName;
    CFxUIMenuItemCollectionImpl m_menus;
    CFxUIToolbarItemCollectionImpl m_toolbars{false, nullptr};
    CFxUIImpl* m_ui;
    CFxString m_description;
    bool m_statusBarVisible = true;
};
