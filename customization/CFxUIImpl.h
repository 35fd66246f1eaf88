// The UI-customization manager: it owns the customization groups and the workspaces, makes and
// deletes every customization item (telling its listeners), runs command definitions through its
// context, registers the context-menu extensions of other programs, answers user-activity queries
// and switches the main window between the start-up look (no drawing open) and the workspace look.
// Reading the customization files, the menu bar and the toolbars of the model come with their own
// parts; until then the model holds only the groups that are added to it.
#pragma once

#include "CFxDocumentManagerReactor.h"
#include "CFxUI.h"
#include "CFxUIContextImpl.h"
#include "CFxUIImplEventHandler.h"
#include "FxWrittenFiles.h"

#include <QByteArray>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

class CFxDockWidgetImpl;
class CFxMainFrame;
class CFxMatrixToolbar;
class CFxToolBarImpl;
class CFxUIGroupImpl;
class CFxUIWorkspaceImpl;
class CFxSettings;
class QMainWindow;
class QMenu;
class OdDbObjectId;
class QMenuBar;
class QToolBar;
class QDomDocument;
class QDomElement;
class QWidget;

class CFxUIImpl : public CFxUI, public CFxDocumentManagerReactor {
public:
    using GroupMap = std::map<CFxString, CFxUIGroup*>;
    using WorkspaceMap = std::map<CFxString, CFxUIWorkspace*>;
    // The start-up menu mode: not yet decided, start-up look, workspace look.
    enum MenuMode { kMenuModeUndetermined = -1, kMenuModeStartup = 0, kMenuModeWorkspace = 1 };

    // The manager takes over the user-activity monitor, which watches input from here on.
    explicit CFxUIImpl(std::unique_ptr<CFxUIImplEventHandler> monitor = nullptr);
    ~CFxUIImpl() override;
    CFxUIImpl(const CFxUIImpl&) = delete;
    CFxUIImpl& operator=(const CFxUIImpl&) = delete;

    // The manager's fixed table.
    // Reads the start-up menu, the main customization file with its partial files, the workspace
    // files and chooses the current workspace.
    void Load() override;
    // Writes every group and workspace; false when a file could not be written.
    bool Save() override;
    // Loads a partial customization file found by ResolveSupportFile; group receives the group read
    // from it, or null.
    bool LoadFile(const CFxString& path, CFxUIGroup*& group) override;
    std::vector<CFxString> GetPartialFiles() const override { return m_partialFiles; }
    CFxUIItemDefinition* FindItemDefinition(const CFxString& group, const CFxString& id) override;
    CFxUIItemDefinition* CreateItemDefinition(const CFxString& id, CFxUIContext* context) override;
    void DeleteItemDefinition(CFxUIItemDefinition* definition) override;
    bool RemoveItemDefinition(CFxUIItemDefinition* definition) override;
    bool AddGroup(CFxUIGroup* group) override;
    bool UnloadGroup(const CFxString& name) override;
    CFxUIGroup* FindGroup(const CFxString& name) override;
    CFxUIGroupIterator* GetGroups() override;
    bool AddWorkspace(CFxUIWorkspace* workspace) override;
    bool RemoveWorkspace(CFxUIWorkspace* workspace) override;
    CFxUIWorkspace* FindWorkspace(const CFxString& name) override;
    CFxUIIterator<CFxUIWorkspace>* GetWorkspaces() override;
    CFxUIWorkspace* GetCurrentWorkspace() override { return m_currentWorkspace; }
    void SetCurrentWorkspace(CFxUIWorkspace* workspace) override;
    CFxString CreateUid() override;
    CFxUIGroup* CreateGroup(const CFxString& name, const CFxString& fileName) override;
    CFxUIWorkspace* CreateWorkspace(const CFxString& name, const CFxString& fileName) override;
    CFxUIMenuItem* CreateMenuItem(int type, const CFxString& objectClass, const CFxString& commandName,
                                  const CFxString& uid) override;
    CFxUIToolbarItem* CreateToolbarItem(int type) override;
    void DeleteToolbarItem(CFxUIToolbarItem* item) override;
    void DeleteMenuItem(CFxUIMenuItem* item) override;
    CFxUITabletMenu* CreateTabletMenu() override;
    void DeleteTabletMenu(CFxUITabletMenu* menu) override;
    CFxUITempOverrideKey* CreateTempOverrideKey() override;
    void DeleteTempOverrideKey(CFxUITempOverrideKey* key) override;
    CFxUIAccelerator* CreateAccelerator(CFxUIItemDefinition* definition) override;
    void DeleteAccelerator(CFxUIAccelerator* accelerator) override;
    CFxString CreateRuntimeToolbar(const CFxString& name) override;
    void AddContextMenuExtension(CFxUIContextMenuExtension* extension) override;
    void RemoveContextMenuExtension(CFxUIContextMenuExtension* extension) override;
    void SetObjectContextMenuExtension(const CFxString& className,
                                       CFxUIContextMenuExtension* extension) override;
    void RemoveObjectContextMenuExtension(const CFxString& className) override;
    void SetCommandContextMenuExtension(const CFxString& command,
                                        CFxUIContextMenuExtension* extension) override;
    void RemoveCommandContextMenuExtension(const CFxString& command) override;
    bool CheckUserActivity(bool mouse, bool wheel, bool move, bool key) override;
    // Forgets the input seen so far, and where the cursor stood: a cleared user break polls for
    // new input only.
    void ResetUserActivity() override;
    void Refresh(bool reload) override;
    // Refills the main window's menu bar from the current menus.
    void RebuildMenuBar() override;
    // Clean screen: hides the toolbars and every palette but the command window; leaving it gives
    // the layout back.
    void SetFullScreen(bool on) override;
    void AddReactor(CFxUIReactor* reactor) override;
    void RemoveReactor(CFxUIReactor* reactor) override;
    // The right-click menu of the active drawing's state, or the Enter (or typed text) that the
    // click stands for; false when the click was left to the caller.
    bool ShowContextMenu() override;
    // Runs the action of the first group that binds the single selected object's class key.
    void RunDoubleClickAction() override;
    void RunMiddleButtonDoubleClick() override;
    // A new menu item of the state holding a copy of every group's context menu of the state, in
    // group-name order, and the items of the extensions that apply; null when it has no entries.
    // The caller deletes it with DeleteAssembledMenu.
    CFxUIMenuItem* ShowContextMenuForState(int state, const CFxString& className,
                                           const CFxString& commandName,
                                           const std::vector<OdDbObjectId>& ids);
    // Deletes an assembled menu; the items of the extensions in it stay with their owners.
    void DeleteAssembledMenu(CFxUIMenuItem* menu);
    // A pop-up menu for the item, deleted when it closes.
    QMenu* CreatePopupMenu(CFxUIMenuItem* item, QWidget* parent) override;
    int MenuStateRequest(const CFxString& request, CFxString& result) override;
    CFxUIDoubleClickAction* CreateDoubleClickAction(const CFxString& className) override;
    void DeleteDoubleClickAction(CFxUIDoubleClickAction* action) override;
    CFxUIButton* CreateButton(CFxUIItemDefinition* definition, int button) override;
    void DeleteButton(CFxUIButton* button) override;
    // Where the Enter and the typed text of right clicks and buttons go: the run-command entry
    // unless a test puts another runner in place (null goes back).
    using InputRunnerFunction =
        std::function<void(bool ignoreMacroSymbols, CFxDocument* document, int type, const CFxString& text)>;
    static void SetInputRunner(InputRunnerFunction runner);
    CFxUIGroup* GetStartupGroup() override { return nullptr; }

    // Adds one pull-down menu per current menu to the bar, skipping obsolete ones, those whose
    // name a menu below the bar already carries and the 3D-mouse menu while no 3D mouse is
    // plugged. False, with the bar untouched, without a bar, a current workspace or menus.
    bool FillMenuBar(QMenuBar* menuBar);
    // Puts the keys of every group, and the built-in function keys the main window has, on a new
    // top-level window. The main window itself takes its keys as they are read, so here it only
    // gets the built-in keys that no key holds.
    void InstallShortcuts(QWidget* widget);

    // Used by the other parts of the model.
    int GetGroupCount() const { return int(m_groups.size()); }
    CFxUIContextImpl* GetContext() { return &m_context; }
    CFxUIGroup* GetStartupMenuGroup() const { return m_startupGroup.get(); }
    // Takes over the start-up menu group, which is shown while no drawing is open.
    void SetStartupMenuGroup(std::unique_ptr<CFxUIGroup> group) { m_startupGroup = std::move(group); }
    // Reads a customization file into new groups; main marks the main file, whose partial files
    // are loaded first. A missing file gives false silently; a malformed one shows the "Xml error"
    // box.
    bool LoadCustomizationFile(const CFxString& path, bool main);
    // Imports a CUI file: its partial files, each menu group as a group (main marks them main) and
    // its workspaces. False without a main window, for a missing file, for malformed XML (after the
    // "Xml error" box) and when no group or workspace was imported.
    bool ImportCuiFile(const CFxString& path, bool main);
    // A toolbar that an import shows joins the current workspace's toolbars; while none is current
    // it joins the workspace that the load makes current.
    void ShowImportedToolbar(CFxUIToolbarItem* toolbar);
    // Writes each group to the ".xml" file beside its file, or to the user's customization folder
    // when that folder cannot take it, then every workspace file. Each file written is read back;
    // once the main file's converted form has been, "menu_file" names it. A file that cannot be
    // written anywhere keeps its old content, is named in a box (once per session) and makes the
    // result false; the main file chosen stays in "menu_file".
    bool SaveCustomizationFiles();
    // Finds a file as given, else in the menu folders: with the current language's folder, plain,
    // then with the "english" folder. The path is empty when none is found.
    bool ResolveSupportFile(const CFxString& name, CFxString& path) const;
    // The main customization file: the profile's "menu_file" (found as given or in the menu
    // folders); without one the program's default found in the menu folders, written back as
    // "menu_file". A "menu_file" that names no file is returned as it is: the load reports it.
    CFxString MainCustomizationFileName();
    CFxString GetMainCustomizationFileName() const { return m_mainFileName; }
    // The start-up menu file of the language in the default files beside the program folder, or
    // the English one when the language has none.
    static CFxString StartupMenuFileName(const QString& programFolder, const QString& languageFolder);
    // The path that a customization file is written to: its folder, its name up to the first ".",
    // and ".xml".
    static CFxString XmlFormOf(const CFxString& path);
    // Adds a file to the partial-file list unless it is there in another letter case.
    void AddPartialFile(const CFxString& path);
    // Loads a partial file the main file lists; one that cannot be loaded stays listed, with a line.
    void LoadListedPartialFile(const CFxString& mainFile, const QString& partial);
    // The folder of the user's own customization files ("UI" in the per-user application-data
    // folder), ending in a separator; empty when there is none.
    static QString UserCustomizationFolder();
    // The shipped main customization file in the program's default files; empty when missing.
    static CFxString ShippedMainFileName();
    // Deletes every group and workspace and the start-up group; what the main window shows is
    // chosen again after the next load.
    void UnloadAll();
    // Switches between the start-up look (true) and the workspace look; a switch to the look
    // already shown does nothing.
    void SetStartupMenuMode(bool startup);
    // Start-up opens a drawing at once: the main window is built in the workspace's look instead of
    // in the start-up look that the first drawing would replace before anything is painted. Called
    // after the load and before the menu bar and toolbars are made; the first drawing finishes the
    // look, and a start-up without a drawing asks for the start-up look.
    void PresetWorkspaceLook();
    int GetMenuMode() const { return m_menuMode; }
    CFxUIMenuItemCollection* GetCurrentMenus() const { return m_currentMenus; }
    // The context-menu extensions, for the context menus.
    const std::map<CFxUIContextMenuExtension*, CFxUIContextMenuExtension*>& GetContextMenuExtensions() const {
        return m_defaultExtensions;
    }
    const std::map<CFxString, CFxUIContextMenuExtension*>& GetCommandContextMenuExtensions() const {
        return m_commandExtensions;
    }
    const std::map<CFxString, CFxUIContextMenuExtension*>& GetObjectContextMenuExtensions() const {
        return m_objectExtensions;
    }

    // The document reactor: the first drawing brings the workspace look, closing the last one the
    // start-up look.
    void addRef() override {}
    void release() override {}
    void DocumentCreated(CFxDocument* document) override;
    void DocumentDestroyed(CFxDocument* document, const CFxString& fileName) override;
    void DocumentCreateCanceled(CFxDocument* document) override;

    // The main window's state: geometry, dock layout, palette states and floating toolbars, in
    // memory and in the profile's group "window". The layout is also kept per main customization
    // file, under "window/" and the file's path as one group name.
    void SaveWindowState(CFxSettings* settings) override;
    void RestoreWindowState(CFxSettings* settings) override;
    void SaveMainWindowLayout(CFxSettings* settings, const CFxString& file) override;
    void RestoreMainWindowLayout(CFxSettings* settings, const CFxString& file) override;
    // Records the window's geometry (and, while the workspace shows, its layout); nothing in
    // full screen.
    void SaveMainWindowGeometry() override;
    // Applies the layout and palette states, then the geometry pulled back onto a screen.
    void RestoreMainWindowGeometry() override;
    void CaptureWindowLayout();
    void ApplyWindowLayout();
    // Applies a palette's stored state; false when none is stored under its name.
    bool RestoreDockWidget(CFxDockWidgetImpl* palette) const;
    bool IsGeometryEmpty() const { return m_geometry.isEmpty(); }
    bool IsFloatingToolbar(const CFxString& name) const;
    static void DestroyWindowStateKeys();
    bool IsStartupMenuMode() const { return m_menuMode == kMenuModeStartup; }
    bool IsFullScreen() const override { return m_fullScreen; }
    // The user-activity monitor; null when none was given.
    CFxUIImplEventHandler* GetEventHandler() const { return m_eventHandler.get(); }
    // A plain click is Enter when SHORTCUTMENU offers no menu for the drawing's state; otherwise,
    // and with a modifier, the first group that binds the button runs its definition.
    void RunMouseButtonAction(int button, int modifier) override;
    CFxUIMenuItem* GetPopMenu(int number) override;
    void SetPopMenu(int number, CFxUIMenuItem* item) override;
    // The main-window toolbars. On a first start (no saved layout) they are placed by their items'
    // orientation, dock row and column; otherwise the restored layout places them.
    bool CreateMainWindowToolbars(QMainWindow* window);
    void CreateDefaultToolbarLayout(QMainWindow* window);
    void AddAreaToolbars(QMainWindow* window, const std::vector<CFxUIToolbarItem*>& items,
                         Qt::ToolBarArea area);
    // Refills the toolbars of the toolbar source and shows them; the others are hidden. With refill
    // false the toolbars that exist keep their buttons.
    void RebuildToolbars(bool relayoutMatrix, bool refill = true);
    // Refills (or makes, hidden) the toolbar of every group's toolbar item.
    void UpdateGroupToolbars() override;
    void RemoveToolbarWidget(CFxUIToolbarItem* item) override;
    // Shows exactly the current workspace's toolbars and applies its palettes.
    void SyncToolbarsWithWorkspace();
    bool FillToolbar(QToolBar* toolbar, CFxUIToolbarItemCollection* buttons);
    static void SetToolbarAllowedAreas(QToolBar* toolbar);
    void RemoveToolbarByName(const CFxString& name) override;
    ToolbarWidgetMap* GetToolbarWidgets() override { return &m_toolbarWidgets; }
    CFxUIToolbarItemCollection* GetCurrentToolbars() override { return m_currentToolbars; }
    // The list that toolbars shown by the user join: the current workspace's; null in full screen.
    void SetCurrentToolbars(CFxUIToolbarItemCollection* toolbars) { m_currentToolbars = toolbars; }
    QSize ToolbarIconSize() override;
    bool UseLargeToolbarButtons() override;
    QAction* CreateToolbarAction(CFxUIItemDefinition* definition) override;
    bool HoldsItemDefinition(CFxUIItemDefinition* definition) const override;
    // Tells the listeners of a definition made outside CreateItemDefinition (a group's copy).
    void NotifyItemDefinitionCreated(CFxUIItemDefinition* definition);
    // Tells the listeners that a toolbar was shown or hidden.
    void NotifyToolbarVisibilityChanged(CFxUIToolbarItem* item, bool visible);
    void ApplyToolbarLocks() override;

protected:
    // The main window; null before it exists and after it closed.
    virtual CFxMainFrame* MainFrame() const;
    // The main frame's window; null without one.
    QMainWindow* MainWindow() const;
    static std::vector<CFxDockWidgetImpl*> Palettes(QMainWindow* window);
    void HidePalettesForStartupLook(QMainWindow* window);
    CFxMatrixToolbar* Matrix() const;

private:
    // Appends the object menu to the edit menu after a separator; the object menu alone when there
    // is no edit menu.
    CFxUIMenuItem* JoinObjectMenu(CFxUIMenuItem* editMenu, CFxUIMenuItem* objectMenu);
    // Pops the menu up at the cursor; an assembled menu item is deleted when the pop-up goes.
    QMenu* PopUp(CFxUIMenuItem* item, bool assembled);
    static CFxToolBarImpl* NewToolbar(QMainWindow* window, CFxUIToolbarItem* item);
    void FinishToolbar(QToolBar* toolbar, CFxUIToolbarItem* item);
    static void PlaceFloating(QToolBar* toolbar, CFxUIToolbarItem* item);
    void SetIconSize(QToolBar* toolbar);
    void AddControl(QToolBar* toolbar, CFxUIToolbarItem* button, CFxUIItemDefinition* definition);
    void AddButton(QToolBar* toolbar, CFxUIToolbarItem* button, CFxUIItemDefinition* definition, bool large);
    // The toolbar source of the look shown: the start-up group's or the current workspace's.
    CFxUIToolbarItemCollection* ShownToolbarSource() const;
    // The menu source: the workspace's menus when it has any, else the start-up group's.
    CFxUIMenuItemCollection* ChooseMenus() const;
    void ApplyStartupLook();
    void ApplyWorkspaceLook();
    // Enters the start-up mode after the last drawing went, with the look that goes with it.
    void ReturnToStartupMode();
    template <class Notify> void NotifyReactors(Notify notify);
    // Loads a customization file by its suffix; false when the suffix has no reader.
    bool LoadBySuffix(const CFxString& path, bool main);
    bool LoadByReader(const CFxString& path, bool main);
    void ImportCuiPartialFiles(const QDomElement& root, const QString& cuiPath);
    bool ImportCuiGroups(const QDomElement& root, const CFxString& path, bool main);
    bool ImportCuiWorkspaces(const QDomElement& root);
    void LoadStartupGroup();
    void LoadWorkspaceFiles();
    void RecoverWorkspace(CFxUIWorkspaceImpl& workspace, const QString& problem);
    void ChooseCurrentWorkspace();
    CFxUIWorkspace* ServeShippedWorkspace(const CFxString& name, const CFxString& fileName);
    // Loads the main file; false, with the reason, when it is missing, cannot be read or gives no
    // main group. What a failed load added is taken out again.
    bool LoadMainFile(const CFxString& path, QString& problem);
    // After the main file failed: the program's own main file for this session, and one box that
    // names the file left out and why. False when no main file could be loaded.
    bool LoadFallbackMainFile(const CFxString& failed, const QString& problem);
    // Tells the listeners that the group goes, then deletes it; it must be out of the map.
    void DeleteGroupObject(CFxUIGroup* group);
    void DropGroupsAddedSince(const std::set<CFxUIGroup*>& before,
                              const std::set<CFxUIWorkspace*>& workspaces);
    // Reads a customization file: a file that fails while the main file is read gives its reason to
    // the load, any other shows the "Xml error" box.
    bool ReadXmlFile(const QString& path, QDomDocument& document);
    // Says why a customization file could not be read: to the load of the main file, or in the
    // "Xml error" box.
    void ReportXmlError(const QString& path, const QString& error);
    // The menus and toolbars of each group (of only, when given) that the current workspace does not
    // refer to at all join it, so that what a loaded file defines shows; true when any joined.
    bool ShowUnlistedGroups(const std::set<CFxUIGroup*>* only);
    std::set<CFxUIGroup*> GroupSet() const;
    // The groups read from one file, written to one customization file.
    struct GroupFile {
        // The groups' file name, and the file they were read from (the same but for a legacy
        // menu file).
        QString file;
        QString source;
        std::vector<CFxUIGroupImpl*> groups;
        bool main = false;
    };
    // The files the groups go to at exit, each with its groups in the order they are written.
    std::vector<GroupFile> GroupFiles() const;
    // True when writing the files would give each the text it holds: nothing in the model changed
    // since they were read or written, and each is still what the program last wrote there.
    bool FilesHoldModel(const std::vector<GroupFile>& files);
    // What writing the files does besides the text, for files left as they are.
    void KeepGroupFiles(const std::vector<GroupFile>& files);
    // Puts the groups together again and writes each file (one not written is listed in failures).
    void WriteGroupFiles(const std::vector<GroupFile>& files, QStringList& failures);
    // Writes one document of groups, read back; the path written, or empty with the reason.
    QString WriteGroupDocument(const QDomDocument& document, const GroupFile& file, QString& problem);
    // Whether the customization read from source may be written to target: target is that file,
    // no file is there, or the record knows target as written by the program from source.
    bool MayWriteOver(const QString& target, const QString& source);
    // Whether the file holds the main file that "menu_file" chose.
    bool IsChosenMainFile(const GroupFile& file) const;
    // Puts the partial-file list first in a main file's document, each entry where it was written.
    void ListPartialFiles(QDomDocument& document, const std::map<QString, QString>& written) const;
    // The names that list gives the partial files, given where the groups of each source were
    // written.
    QStringList PartialFileNames(const std::map<QString, QString>& written) const;

    std::vector<CFxString> m_partialFiles;
    CFxString m_mainFileName;
    GroupMap m_groups;
    WorkspaceMap m_workspaces;
    CFxUIContextImpl m_context;
    std::map<CFxUIContextMenuExtension*, CFxUIContextMenuExtension*> m_defaultExtensions;
    std::map<CFxString, CFxUIContextMenuExtension*> m_commandExtensions;
    std::map<CFxString, CFxUIContextMenuExtension*> m_objectExtensions;
    // The extensions' items in each assembled menu that has not gone yet.
    std::map<CFxUIMenuItem*, std::vector<CFxUIMenuItem*>> m_extensionItems;
    // The context menus shown and not yet closed.
    std::vector<QPointer<QMenu>> m_popups;
    ToolbarWidgetMap m_toolbarWidgets;
    CFxUIMenuItemCollection* m_currentMenus = nullptr;
    CFxUIToolbarItemCollection* m_currentToolbars = nullptr;
    CFxUIWorkspace* m_currentWorkspace = nullptr;
    std::unique_ptr<CFxUIGroup> m_startupGroup;
    QByteArray m_geometry;
    QByteArray m_layout;
    std::map<CFxString, QByteArray> m_paletteStates;
    QStringList m_floatingToolbars;
    CFxUIMenuItem* m_cursorMenu = nullptr;
    bool m_fullScreen = false;
    std::vector<CFxUIReactor*> m_reactors;
    // The definitions made and not yet erased, as the listeners hear of them: an action that
    // carries a definition's address runs it only while it is here.
    std::set<CFxUIItemDefinition*> m_liveDefinitions;
    std::unique_ptr<CFxUIImplEventHandler> m_eventHandler;
    QPoint m_cursorAtReset;
    int m_menuMode = kMenuModeUndetermined;
    // Set by PresetWorkspaceLook until the first drawing (or a switch of the look) comes.
    bool m_workspaceLookPreset = false;
    // The files read by the load under way: a file that lists itself, or a cycle of partial
    // files, is read once.
    std::set<QString> m_filesInLoad;
    std::vector<CFxUIToolbarItem*> m_importedToolbars;
    int m_loadDepth = 0;
    bool m_inLoad = false;
    // While the main file is read, a reader's reason for failing is kept here instead of shown.
    bool m_collectMainProblem = false;
    QString m_mainProblem;
    // The main file that "menu_file" chose and that loaded; empty while a fallback is in use.
    CFxString m_chosenMainFile;
    // The program's own main file loaded for this session only: it is never written.
    CFxString m_sessionOnlyFile;
    bool m_writeFailureShown = false;
    // The model's revision when its files were last read or written; none before a load.
    quint64 m_filesRevision = ~quint64(0);
    FxWrittenFiles m_writtenFiles;
    // The partial files the main file listed when it was read, as it named them.
    QStringList m_readPartialFiles;
};

// CLEANSCREEN of the command module switches the clean screen on or off through here.
extern "C" void FxModuleToggleCleanScreen();
