// A workspace: a named choice of the groups' menus and toolbars that the main window shows, the
// state of its palettes and whether the status bar shows. It owns none of the menus or toolbars;
// its lists refer to the groups' items by group id and UID in files. A workspace lives in its own
// file and, for the main group, also inline in the customization file.
#pragma once

#include "CFxUI.h"
#include "CFxUIDockableWindowCollectionImpl.h"
#include "CFxUIDockableWindowImpl.h"
#include "CFxUIMenuItemCollectionImpl.h"
#include "CFxUIToolbarItemCollectionImpl.h"

#include <QByteArray>
#include <QDomDocument>

#include <memory>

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
    void SetName(const CFxString& name) override { FxKeepValue(m_name, name); }
    CFxString GetDescription() const override { return m_description; }
    void SetDescription(const CFxString& description) override { FxKeepValue(m_description, description); }
    CFxUIMenuItemCollection* GetMenus() override { return &m_menus; }
    CFxUIToolbarItemCollection* GetToolbars() override { return &m_toolbars; }
    bool IsStatusBarVisible() const override { return m_statusBarVisible; }
    void SetStatusBarVisible(bool visible) override { FxKeepValue(m_statusBarVisible, visible); }
    CFxString GetFileName() const override { return m_fileName; }
    void SetFileName(const CFxString& fileName) { m_fileName = fileName; }
    // The records of the main window's palettes, first brought up to date with its palettes.
    CFxUIDockableWindowCollectionImpl* GetDockableWindows();
    // A workspace that keeps no palette state yet (one imported from a CUI file) takes the
    // other's, so that taking over the other's file keeps where the palettes were.
    void AdoptDockableWindows(CFxUIWorkspaceImpl& other);
    // The fixed palette entries; they live in memory only and are never written or read.
    CFxUIDockableWindowImpl* GetCommandWindow() { return &m_commandWindow; }
    CFxUIDockableWindowImpl* GetPropertyWindow() { return &m_propertyWindow; }
    CFxUIDockableWindowImpl* GetOptionToolBar() { return &m_optionToolBar; }

    // A "workspace" element; group is the group whose file holds it, or null.
    bool ReadXml(const QDomElement& element, CFxUIGroup* group);
    // Appends a "workspace" element to parent.
    bool WriteXml(QDomElement& parent) const;
    // Writes the workspace file through a temporary file, so that a failed write keeps the old
    // file; false when there is no file name or the file cannot be written, with failure (when
    // given) saying why. A file left as it is (KeepFileAsItIs) is written only once the workspace
    // changed.
    bool SaveFile(QString* failure = nullptr) const;
    // Its file is there but could not be read, and the workspace came from elsewhere (the program's
    // own): the file is left as it is while the workspace stays as it is now.
    void KeepFileAsItIs();
    // Reads the workspace's file; false when there is none, or with problem set when it cannot be
    // read or is damaged (nested too deeply, not well-formed).
    bool LoadFile(QString* problem = nullptr);
    // After a damaged file: the file is kept beside itself as "<file>.bad", and the workspace of
    // the same file name shipped in fallbackFolder is read in its place, so that the usual windows
    // show and the damaged state is never written back.
    bool RecoverFromDamagedFile(const QString& fallbackFolder);
    // Reads a workspace file the program ships in place of this workspace's own; false when it
    // cannot be read.
    bool LoadShippedFile(const QString& shippedPath);
    // Removes the workspace file when it exists.
    void DeleteFile() override;
    // Takes the description, the pop menus and the toolbars of a CUI "Workspace" element.
    bool ImportCui(const QDomElement& element);

private:
    // The group of that id: the given group first, else the first of the manager's in name order.
    CFxUIGroup* FindGroupById(const QString& id, CFxUIGroup* group) const;
    void ReadMenus(const QDomElement& root, CFxUIGroup* group);
    void ReadToolbars(const QDomElement& root, CFxUIGroup* group);
    void WriteRootLists(QDomElement& menus, QDomElement& toolbars) const;
    // The workspace file's document and text as SaveFile writes them now.
    QDomDocument FileDocument() const;

    CFxString m_name;
    CFxString m_fileName;
    CFxUIMenuItemCollectionImpl m_menus;
    CFxUIToolbarItemCollectionImpl m_toolbars{false, nullptr};
    CFxUIImpl* m_ui;
    CFxString m_description;
    CFxUIDockableWindowImpl m_commandWindow{CFxString("CommandWindow"), 24};
    CFxUIDockableWindowImpl m_propertyWindow{CFxString("PropertyWindow"), 19};
    CFxUIDockableWindowImpl m_optionToolBar{CFxString("OptionToolBar"), 4};
    std::unique_ptr<CFxUIDockableWindowCollectionImpl> m_dockableWindows;
    bool m_statusBarVisible = true;
    // The text of the workspace when its file was left as it is; empty while the file is its own.
    QByteArray m_keptAsText;
};
