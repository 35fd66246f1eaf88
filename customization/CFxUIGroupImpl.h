// A customization group: the unit in which the customization model is read, written and imported.
// One group is one customization file (the main one or a partial one); it owns every item the file
// holds, and the main group also its workspaces. Its alias table lets menu macros find menus.
#pragma once

#include "CFxUI.h"
#include "CFxUIAcceleratorsCollectionImpl.h"
#include "CFxUIButtonsCollectionImpl.h"
#include "CFxUIDoubleClickActionsCollectionImpl.h"
#include "CFxUIItemDefinitionCollectionImpl.h"
#include "CFxUIMenuItemCollectionImpl.h"
#include "CFxUITabletMenusCollectionImpl.h"
#include "CFxUITempOverrideKeysCollectionImpl.h"
#include "CFxUIToolbarItemCollectionImpl.h"

#include <map>

class CFxUIWorkspaceImpl;
class QDomDocument;
class QDomElement;
class QString;
class FxXmlReader;

class CFxUIGroupImpl : public CFxUIGroup {
public:
    using WorkspaceMap = std::map<CFxString, CFxUIWorkspaceImpl*>;

    // The id is a new UID; the start-up group is made without a name and file.
    CFxUIGroupImpl();
    explicit CFxUIGroupImpl(const CFxString& name, const CFxString& fileName = CFxString());
    // The main group's workspaces go first, then the items, and the definitions they use last.
    ~CFxUIGroupImpl() override;
    CFxUIGroupImpl(const CFxUIGroupImpl&) = delete;
    CFxUIGroupImpl& operator=(const CFxUIGroupImpl&) = delete;

    CFxString GetName() const override { return m_name; }
    CFxString GetFileName() const override { return m_fileName; }
    // The file the group was read from: its file name, unless it was imported from a legacy menu
    // file, whose converted form the file name names.
    CFxString GetSourceFile() const { return m_sourceFile.isEmpty() ? m_fileName : m_sourceFile; }
    void SetSourceFile(const CFxString& file) { m_sourceFile = file; }
    bool IsMain() const override { return m_main; }
    CFxUIIterator<CFxUIWorkspace>* GetWorkspaces() override;
    CFxUIItemDefinitionCollection* GetItemDefinitions() override { return &m_definitions; }
    CFxUIToolbarItemCollection* GetToolbars() override { return &m_toolbars; }
    CFxUIMenuItemCollection* GetMenus() override { return &m_menus; }
    CFxUIMenuItemCollection* GetContextMenus() override { return &m_contextMenus; }
    CFxUIAcceleratorsCollection* GetAccelerators() override { return &m_accelerators; }
    CFxUIDoubleClickActionsCollection* GetDoubleClickActions() override { return &m_doubleClickActions; }
    CFxUIButtonsCollection* GetMouseClicks() override { return &m_buttons[0]; }
    CFxUIButtonsCollection* GetMouseShiftClicks() override { return &m_buttons[1]; }
    CFxUIButtonsCollection* GetMouseCtrlClicks() override { return &m_buttons[2]; }
    CFxUIButtonsCollection* GetMouseCtrlShiftClicks() override { return &m_buttons[3]; }
    CFxUIButtonsCollection* GetTabletClicks() override { return &m_buttons[4]; }
    CFxUIButtonsCollection* GetTabletShiftClicks() override { return &m_buttons[5]; }
    CFxUIButtonsCollection* GetTabletCtrlClicks() override { return &m_buttons[6]; }
    CFxUIButtonsCollection* GetTabletCtrlShiftClicks() override { return &m_buttons[7]; }
    CFxUITabletMenusCollection* GetTabletMenus() override { return &m_tabletMenus; }
    CFxUITempOverrideKeysCollection* GetTempOverrideKeys() override { return &m_tempOverrideKeys; }
    CFxUIItemDefinition* GetMiddleButtonDoubleClick() override { return m_middleButtonDoubleClick; }
    void SetMiddleButtonDoubleClick(CFxUIItemDefinition* definition) override;
    // The main group's workspaces, by name; the group owns an added workspace.
    virtual bool AddWorkspace(CFxUIWorkspace* workspace);
    virtual bool RemoveWorkspace(CFxUIWorkspace* workspace);
    virtual CFxUIWorkspace* GetCurrentWorkspace();
    // In the main group a workspace also becomes the current profile's workspace.
    virtual void SetCurrentWorkspace(CFxUIWorkspace* workspace);

    CFxUIMenuItem* FindAliasValue(const CFxString& text) override;
    CFxString GetId() const override { return m_id; }
    CFxUIToolbarItemCollection* GetToolbarsInline() override { return &m_toolbars; }

    void SetId(const CFxString& id) { FxKeepValue(m_id, id); }
    void SetName(const CFxString& name) { FxKeepValue(m_name, name); }
    void SetMain(bool main) { FxKeepValue(m_main, main); }
    CFxUIWorkspace* FindWorkspace(const CFxString& name) const;
    // Enters the item under the alias, replacing an earlier entry of that alias.
    void SetAlias(const CFxString& alias, CFxUIMenuItem* item);
    // Takes the alias out when it still names that item (the item is going).
    void ForgetAlias(const CFxString& alias, CFxUIMenuItem* item);

    CFxUIItemDefinitionCollectionImpl& Definitions() { return m_definitions; }
    CFxUIMenuItemCollectionImpl& Menus() { return m_menus; }
    CFxUIMenuItemCollectionImpl& ContextMenus() { return m_contextMenus; }
    CFxUIAcceleratorsCollectionImpl& Accelerators() { return m_accelerators; }
    CFxUITabletMenusCollectionImpl& TabletMenus() { return m_tabletMenus; }
    CFxUITempOverrideKeysCollectionImpl& TempOverrideKeys() { return m_tempOverrideKeys; }
    CFxUIDoubleClickActionsCollectionImpl& DoubleClickActions() { return m_doubleClickActions; }
    // The mouse (tablet false) or tablet buttons of a modifier index: 0 none, 1 Shift, 2 Ctrl,
    // 3 Ctrl+Shift; null for another index.
    CFxUIButtonsCollectionImpl* Buttons(bool tablet, int modifier);

    // The "group" element: read from the given element, written as a new child of parent.
    bool ReadGroupElement(const QDomElement& element);
    bool WriteGroupElement(QDomElement& parent) const;
    // What writing the group stores outside its file: the Tool Matrix entries of its toolbars.
    void WriteMatrixEntries() { m_toolbars.WriteMatrixEntries(); }
    // The "group" element a stream reader stands on, in two steps: the first reads the large
    // collections (definitions, menus, context menus) at once and keeps the rest as a "group"
    // element of rest, leaving the reader on the element's end; the second reads the rest once
    // the files the group's workspaces refer to are loaded. A stream that breaks off is not read.
    void ReadGroupStart(FxXmlReader& reader, QDomDocument& rest);
    bool ReadGroupRest(const QDomDocument& rest);
    // Reads a file of its own; a file that cannot be read or parsed is reported in a message box.
    bool LoadGroupFile(const CFxString& path);
    // Imports one CUI "MenuGroup" element.
    bool ImportCuiGroup(const QDomElement& element);

protected:
    // Reads the element of one collection (null when the file has none); false stops the reading
    // of the collections after it.
    virtual bool ReadCollection(const QString& tag, const QDomElement& element);

private:
    void Construct();
    // Reads the toolbars of a CUI ToolbarRoot into the group's toolbars.
    void ImportToolbars(const QDomElement& root);
    void ImportPopMenus(const QDomElement& root);
    // The first four "ButtonGroup" elements below a CUI button root, by modifier index.
    void ImportButtonGroups(const QDomElement& root, bool tablet);
    // Reads the collections of the element but those read by stream already (streamed).
    bool ReadSections(const QDomElement& element, bool streamed);
    // The workspaces are read whatever the earlier readers said; a refused one is deleted.
    void ReadWorkspaces(const QDomElement& element, bool& ok);

    // The alias table is declared before the item collections, so that it is still there while
    // their items leave it.
    std::map<CFxString, CFxUIMenuItem*> m_aliases;
    CFxUIWorkspace* m_currentWorkspace = nullptr;
    WorkspaceMap m_workspaces;
    CFxUIItemDefinitionCollectionImpl m_definitions;
    CFxUIToolbarItemCollectionImpl m_toolbars{true, nullptr};
    CFxUIMenuItemCollectionImpl m_menus;
    CFxUIMenuItemCollectionImpl m_contextMenus;
    CFxUIAcceleratorsCollectionImpl m_accelerators;
    CFxUITabletMenusCollectionImpl m_tabletMenus;
    CFxUITempOverrideKeysCollectionImpl m_tempOverrideKeys;
    CFxUIDoubleClickActionsCollectionImpl m_doubleClickActions;
    // The four mouse collections, then the four tablet ones, by modifier index.
    CFxUIButtonsCollectionImpl m_buttons[8];
    CFxUIItemDefinition* m_middleButtonDoubleClick = nullptr;
    CFxString m_name;
    CFxString m_id;
    CFxString m_fileName;
    CFxString m_sourceFile;
    bool m_main = false;
};
