#include "CFxUIImpl.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindow.h"
#include "CFxDocumentWindowManager.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMenuImpl.h"
#include "CFxPredefinedShortcut.h"
#include "CFxShortcut.h"
#include "CFxKeywordAction.h"
#include "CFxOptionToolBar.h"
#include "CFxUIAcceleratorImpl.h"
#include "CFxUIButtonImpl.h"
#include "CFxUIDoubleClickActionImpl.h"
#include "CFxMainFrame.h"
#include "CFxMatrixToolbar.h"
#include "CFxPreferences.h"
#include "CFxProfileImpl.h"
#include "CFxProfileManager.h"
#include "CFxSettings.h"
#include "CFxStatusBar.h"
#include "CFxSystemServices.h"
#include "CFxUIGroupImpl.h"
#include "CFxUIItemDefinitionImpl.h"
#include "CFxUIIteratorImpl.h"
#include "CFxUIMenuItemImpl.h"
#include "CFxUITabletMenuImpl.h"
#include "CFxUITempOverrideKeyImpl.h"
#include "CFxUIToolbarItemImpl.h"
#include "CFxUIWorkspaceImpl.h"
#include "FxMenuBarBatch.h"
#include "FxSheetCommand.h"
#include "FxShortcutHosts.h"
#include "FxSupportLocations.h"
#include "OdResBuf.h"

#include <QAction>
#include <QCursor>
#include <QDockWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>
#include <QUuid>

#include <algorithm>

namespace {

CFxPreferencesDisplay* DisplayPreferences() {
    return FxShellDisplayPreferences();
}

CFxDocumentManager* Documents() {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetDocumentManager() : nullptr;
}

int OpenDocumentCount() {
    CFxDocumentManager* documents = Documents();
    return documents ? documents->GetDocumentCount() : 0;
}

CFxString Upper(CFxString text) {
    text.makeUpper();
    return text;
}

// Runs use on the current profile's settings store, opened for the span of the call.
template <class Use> void WithProfileSettings(Use use) {
    CFxProfile* profile = FxCurrentProfile();
    CFxSettings* settings = profile ? profile->GetSettings() : nullptr;
    if (!settings)
        return;
    settings->Open();
    use(settings);
    settings->Close();
}

const short kLockDocked = 1;
const char* const k3DMouseMenu = "ID_MN3DMOUSE";

// Whether the current profile says no 3D mouse is plugged; unknown counts as plugged.
bool No3DMouse() {
    CFxProfile* profile = FxCurrentProfile();
    CFxPreferences* preferences = profile ? profile->GetPreferences() : nullptr;
    CFxPreferencesSystem* system = preferences ? preferences->GetSystemPreferences() : nullptr;
    return system && !system->Get3DMousePlugged();
}

// The names of the menus below the bar.
QSet<QString> MenuNames(QMenuBar* bar) {
    QSet<QString> names;
    for (const QMenu* menu : bar->findChildren<QMenu*>())
        names.insert(menu->objectName());
    return names;
}

const short kLockFloating = 4;

} // namespace

// The option toolbar asks the model for the keyword buttons of the current prompt.
CFxUIImpl::CFxUIImpl(std::unique_ptr<CFxUIImplEventHandler> monitor) : m_eventHandler(std::move(monitor)) {
    CFxOptionToolBar::SetKeywordActionBuilder(BuildKeywordActions);
}

// The monitor goes first, then the sources, the start-up group, the groups and the workspaces;
// the listeners are only forgotten.
CFxUIImpl::~CFxUIImpl() {
    m_eventHandler.reset();
    // An open context menu gives its assembled menu item back while the manager is still here.
    for (const QPointer<QMenu>& popup : m_popups)
        delete popup.data();
    m_popups.clear();
    UnloadAll();
    m_reactors.clear();
    DestroyWindowStateKeys();
}

template <class Notify> void CFxUIImpl::NotifyReactors(Notify notify) {
    // A reactor may remove itself while it is told. The list is copied only when there are more
    // than one: a large file tells of each of its many items.
    if (m_reactors.size() <= 1) {
        if (!m_reactors.empty())
            notify(m_reactors.front());
        return;
    }
    const std::vector<CFxUIReactor*> reactors = m_reactors;
    for (CFxUIReactor* reactor : reactors)
        notify(reactor);
}

CFxUIItemDefinition* CFxUIImpl::FindItemDefinition(const CFxString& group, const CFxString& id) {
    if (id.isEmpty())
        return nullptr;
    if (!group.isEmpty()) {
        CFxUIGroup* named = FindGroup(group);
        CFxUIItemDefinitionCollection* definitions = named ? named->GetItemDefinitions() : nullptr;
        return definitions ? definitions->Find(id) : nullptr;
    }
    for (const auto& entry : m_groups) {
        CFxUIItemDefinitionCollection* definitions = entry.second->GetItemDefinitions();
        if (CFxUIItemDefinition* found = definitions ? definitions->Find(id) : nullptr)
            return found;
    }
    return nullptr;
}

CFxUIItemDefinition* CFxUIImpl::CreateItemDefinition(const CFxString& id, CFxUIContext* context) {
    auto* definition = new CFxUIItemDefinitionImpl(id, context ? context : &m_context);
    NotifyItemDefinitionCreated(definition);
    return definition;
}

void CFxUIImpl::NotifyItemDefinitionCreated(CFxUIItemDefinition* definition) {
    // Definitions made one after another mostly come at higher addresses: tried at the end first.
    m_liveDefinitions.insert(m_liveDefinitions.end(), definition);
    NotifyReactors([definition](CFxUIReactor* reactor) { reactor->ItemDefinitionCreated(definition); });
}

void CFxUIImpl::DeleteItemDefinition(CFxUIItemDefinition* definition) {
    m_liveDefinitions.erase(definition);
    NotifyReactors([definition](CFxUIReactor* reactor) { reactor->ItemDefinitionErased(definition); });
    delete definition;
}

bool CFxUIImpl::HoldsItemDefinition(CFxUIItemDefinition* definition) const {
    return definition && m_liveDefinitions.count(definition) != 0;
}

void CFxUIImpl::NotifyToolbarVisibilityChanged(CFxUIToolbarItem* item, bool visible) {
    NotifyReactors(
        [item, visible](CFxUIReactor* reactor) { reactor->ToolbarItemVisibilityChanged(item, visible); });
}

bool CFxUIImpl::RemoveItemDefinition(CFxUIItemDefinition* definition) {
    auto* impl = dynamic_cast<CFxUIItemDefinitionImpl*>(definition);
    if (!impl || impl->GetUseCount() != 0)
        return false;
    for (const auto& entry : m_groups) {
        auto* definitions =
            dynamic_cast<CFxUIItemDefinitionCollectionImpl*>(entry.second->GetItemDefinitions());
        if (definitions && definitions->Remove(definition))
            return true;
    }
    return false;
}

bool CFxUIImpl::AddGroup(CFxUIGroup* group) {
    if (!group || m_groups.count(group->GetName()))
        return false;
    m_groups.emplace(group->GetName(), group);
    if (!group->IsMain())
        AddPartialFile(group->GetFileName());
    FxNoteModelChange();
    return true;
}

void CFxUIImpl::AddPartialFile(const CFxString& path) {
    const bool listed = std::any_of(m_partialFiles.begin(), m_partialFiles.end(),
                                    [&path](const CFxString& entry) { return entry.equalNoCase(path); });
    if (!listed)
        m_partialFiles.push_back(path);
}

bool CFxUIImpl::UnloadGroup(const CFxString& name) {
    const auto found = m_groups.find(name);
    if (found == m_groups.end() || found->second->IsMain())
        return false;
    CFxUIGroup* group = found->second;
    if (CFxUIMenuItemCollection* menus = group->GetMenus()) {
        for (int i = 0; i < menus->GetCount(); ++i) {
            for (const auto& workspace : m_workspaces) {
                if (CFxUIMenuItemCollection* shown = workspace.second->GetMenus())
                    shown->Remove(menus->GetItem(i));
            }
        }
    }
    RebuildMenuBar();
    if (CFxUIToolbarItemCollection* toolbars = group->GetToolbars()) {
        for (int i = 0; i < toolbars->GetCount(); ++i) {
            for (const auto& workspace : m_workspaces) {
                if (CFxUIToolbarItemCollection* shown = workspace.second->GetToolbars())
                    shown->Remove(toolbars->GetItem(i));
            }
        }
    }
    const auto listed = std::find(m_partialFiles.begin(), m_partialFiles.end(), group->GetFileName());
    if (listed != m_partialFiles.end())
        m_partialFiles.erase(listed);
    m_groups.erase(found);
    DeleteGroupObject(group);
    FxNoteModelChange();
    return true;
}

CFxUIGroup* CFxUIImpl::FindGroup(const CFxString& name) {
    const auto found = m_groups.find(name);
    return found == m_groups.end() ? nullptr : found->second;
}

CFxUIGroupIterator* CFxUIImpl::GetGroups() {
    return new CFxUIIteratorImpl<CFxUIGroup, GroupMap>(m_groups);
}

bool CFxUIImpl::AddWorkspace(CFxUIWorkspace* workspace) {
    if (!workspace || m_workspaces.count(workspace->GetName()))
        return false;
    m_workspaces.emplace(workspace->GetName(), workspace);
    FxNoteModelChange();
    return true;
}

bool CFxUIImpl::RemoveWorkspace(CFxUIWorkspace* workspace) {
    const auto found = workspace ? m_workspaces.find(workspace->GetName()) : m_workspaces.end();
    if (found == m_workspaces.end())
        return false;
    m_workspaces.erase(found);
    workspace->DeleteFile();
    FxNoteModelChange();
    return true;
}

CFxUIWorkspace* CFxUIImpl::FindWorkspace(const CFxString& name) {
    const auto found = m_workspaces.find(name);
    return found == m_workspaces.end() ? nullptr : found->second;
}

CFxUIIterator<CFxUIWorkspace>* CFxUIImpl::GetWorkspaces() {
    return new CFxUIIteratorImpl<CFxUIWorkspace, WorkspaceMap>(m_workspaces);
}

void CFxUIImpl::SetCurrentWorkspace(CFxUIWorkspace* workspace) {
    m_currentWorkspace = workspace;
    auto* profile = dynamic_cast<CFxProfileImpl*>(workspace ? FxCurrentProfile() : nullptr);
    if (profile)
        profile->SetCurrentWorkspace(workspace->GetName(), workspace->GetFileName());
}

CFxString CFxUIImpl::CreateUid() {
    return CFxString(QUuid::createUuid().toString(QUuid::WithBraces).toLower());
}

CFxUIGroup* CFxUIImpl::CreateGroup(const CFxString& name, const CFxString& fileName) {
    return new CFxUIGroupImpl(name, fileName);
}

CFxUIWorkspace* CFxUIImpl::CreateWorkspace(const CFxString& name, const CFxString& fileName) {
    return new CFxUIWorkspaceImpl(this, name, fileName);
}

CFxUIMenuItem* CFxUIImpl::CreateMenuItem(int type, const CFxString& objectClass, const CFxString& commandName,
                                         const CFxString& uid) {
    auto* item = new CFxUIMenuItemImpl(type, objectClass, commandName, uid);
    NotifyReactors([item](CFxUIReactor* reactor) { reactor->MenuItemCreated(item); });
    return item;
}

CFxUIToolbarItem* CFxUIImpl::CreateToolbarItem(int type) {
    auto* item = new CFxUIToolbarItemImpl(type);
    NotifyReactors([item](CFxUIReactor* reactor) { reactor->ToolbarItemCreated(item); });
    return item;
}

void CFxUIImpl::DeleteToolbarItem(CFxUIToolbarItem* item) {
    NotifyReactors([item](CFxUIReactor* reactor) { reactor->ToolbarItemErased(item); });
    delete item;
}

void CFxUIImpl::DeleteMenuItem(CFxUIMenuItem* item) {
    NotifyReactors([item](CFxUIReactor* reactor) { reactor->MenuItemErased(item); });
    // The cursor menu must not outlive its item.
    if (item == m_cursorMenu)
        m_cursorMenu = nullptr;
    delete item;
}

CFxUIAccelerator* CFxUIImpl::CreateAccelerator(CFxUIItemDefinition* definition) {
    auto* accelerator = new CFxUIAcceleratorImpl;
    accelerator->SetDefinition(definition);
    return accelerator;
}

void CFxUIImpl::DeleteAccelerator(CFxUIAccelerator* accelerator) {
    delete accelerator;
}

CFxUIDoubleClickAction* CFxUIImpl::CreateDoubleClickAction(const CFxString& className) {
    return new CFxUIDoubleClickActionImpl(className);
}

void CFxUIImpl::DeleteDoubleClickAction(CFxUIDoubleClickAction* action) {
    delete action;
}

CFxUIButton* CFxUIImpl::CreateButton(CFxUIItemDefinition* definition, int button) {
    auto* made = new CFxUIButtonImpl(button);
    made->SetDefinition(definition);
    return made;
}

void CFxUIImpl::DeleteButton(CFxUIButton* button) {
    delete button;
}

bool CFxUIImpl::FillMenuBar(QMenuBar* menuBar) {
    if (!menuBar || !m_currentWorkspace || !m_currentMenus)
        return false;
    const bool no3DMouse = No3DMouse();
    QSet<QString> names = MenuNames(menuBar);
    for (int i = 0; i < m_currentMenus->GetCount(); ++i) {
        CFxUIMenuItem* item = m_currentMenus->GetItem(i);
        if (!item || item->IsObsolete())
            continue;
        if (no3DMouse &&
            item->GetUID().toQString().compare(QLatin1String(k3DMouseMenu), Qt::CaseInsensitive) == 0)
            continue;
        // A menu of a name already below the bar is left out; an unnamed one when any menu is there.
        const QString name = item->GetName().toQString();
        if (names.contains(name) || (name.isEmpty() && !names.isEmpty()))
            continue;
        names.insert(name);
        menuBar->addMenu(new CFxMenuImpl(item, menuBar));
    }
    return true;
}

void CFxUIImpl::RebuildMenuBar() {
    CFxMainFrame* frame = MainFrame();
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    auto* bar = window ? qobject_cast<QMenuBar*>(window->menuWidget()) : nullptr;
    if (!bar)
        return;
    {
        FxMenuBarBatch batch(bar);
        bar->clear();
        // The old menus go from the event loop: the rebuild may come from one of their entries.
        for (QMenu* menu : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
            menu->setObjectName(QString());
            menu->deleteLater();
        }
        FillMenuBar(bar);
    }
    CFxDocumentWindowManager* windows = CFxDocumentWindowManager::FindIn(window);
    if (windows && windows->IsTopLevelMode())
        bar->setMinimumSize(bar->size());
}

void CFxUIImpl::InstallShortcuts(QWidget* widget) {
    if (!widget)
        return;
    CFxMainFrame* frame = MainFrame();
    QMainWindow* main = frame ? frame->GetMainWindow() : nullptr;
    if (!main || widget == main) {
        RestorePredefinedShortcuts(widget);
        return;
    }
    for (const auto& entry : m_groups) {
        CFxUIAcceleratorsCollection* accelerators = entry.second->GetAccelerators();
        for (int i = 0; accelerators && i < accelerators->GetCount(); ++i) {
            CFxUIAccelerator* accelerator = accelerators->GetItem(i);
            if (!accelerator->GetAccelerator().isEmpty())
                new CFxShortcut(accelerator->GetDefinition(), accelerator->GetAccelerator(), widget);
        }
    }
    for (int key = Qt::Key_F2; key <= Qt::Key_F11; ++key) {
        const QString name = CFxPredefinedShortcut::NameOfKey(key);
        if (qobject_cast<CFxPredefinedShortcut*>(main->findChild<QShortcut*>(name)))
            new CFxPredefinedShortcut(key, widget, nullptr, nullptr, Qt::WindowShortcut);
    }
}

CFxUITabletMenu* CFxUIImpl::CreateTabletMenu() {
    return new CFxUITabletMenuImpl;
}

void CFxUIImpl::DeleteTabletMenu(CFxUITabletMenu* menu) {
    delete menu;
}

CFxUITempOverrideKey* CFxUIImpl::CreateTempOverrideKey() {
    return new CFxUITempOverrideKeyImpl;
}

void CFxUIImpl::DeleteTempOverrideKey(CFxUITempOverrideKey* key) {
    delete key;
}

// A run-time toolbar always joins the main group, whatever its place in name order.
CFxString CFxUIImpl::CreateRuntimeToolbar(const CFxString& name) {
    auto* item = new CFxUIRuntimeToolbarItemImpl;
    item->SetName(name);
    item->SetUID(CreateUid());
    const auto main = std::find_if(m_groups.begin(), m_groups.end(),
                                   [](const auto& entry) { return entry.second->IsMain(); });
    CFxUIToolbarItemCollection* toolbars = main == m_groups.end() ? nullptr : main->second->GetToolbars();
    if (!toolbars || !toolbars->Add(item)) {
        delete item;
        return CFxString();
    }
    UpdateGroupToolbars();
    return item->GetAlias();
}

void CFxUIImpl::AddContextMenuExtension(CFxUIContextMenuExtension* extension) {
    if (extension)
        m_defaultExtensions[extension] = extension;
}

void CFxUIImpl::RemoveContextMenuExtension(CFxUIContextMenuExtension* extension) {
    m_defaultExtensions.erase(extension);
}

void CFxUIImpl::SetObjectContextMenuExtension(const CFxString& className,
                                              CFxUIContextMenuExtension* extension) {
    m_objectExtensions[className] = extension;
}

void CFxUIImpl::RemoveObjectContextMenuExtension(const CFxString& className) {
    m_objectExtensions.erase(className);
}

void CFxUIImpl::SetCommandContextMenuExtension(const CFxString& command,
                                               CFxUIContextMenuExtension* extension) {
    m_commandExtensions[Upper(command)] = extension;
}

void CFxUIImpl::RemoveCommandContextMenuExtension(const CFxString& command) {
    m_commandExtensions.erase(Upper(command));
}

void CFxUIImpl::ResetUserActivity() {
    m_cursorAtReset = QCursor::pos();
    if (m_eventHandler)
        m_eventHandler->ResetUserActivity();
}

bool CFxUIImpl::CheckUserActivity(bool mouse, bool wheel, bool move, bool key) {
    if (mouse || move) {
        const QPoint cursor = QCursor::pos();
        const bool moved = cursor != m_cursorAtReset;
        m_cursorAtReset = cursor;
        if (moved)
            return true;
    }
    return m_eventHandler && m_eventHandler->HasUserActivity(mouse, wheel, move, key);
}

CFxUIToolbarItemCollection* CFxUIImpl::ShownToolbarSource() const {
    if (m_menuMode == kMenuModeStartup && m_startupGroup)
        return m_startupGroup->GetToolbars();
    return m_currentWorkspace ? m_currentWorkspace->GetToolbars() : nullptr;
}

CFxUIMenuItemCollection* CFxUIImpl::ChooseMenus() const {
    CFxUIMenuItemCollection* menus = m_currentWorkspace ? m_currentWorkspace->GetMenus() : nullptr;
    if (menus && menus->GetCount() > 0)
        return menus;
    return m_startupGroup ? m_startupGroup->GetMenus() : nullptr;
}

// Without a current workspace (no main customization file was found) the menus come from the
// start-up group, or there are none.
void CFxUIImpl::Refresh(bool reload) {
    if (!MainFrame())
        return;
    if (reload) {
        SaveMainWindowGeometry();
        Save();
        WithProfileSettings([this](CFxSettings* settings) { SaveMainWindowLayout(settings, CFxString()); });
        UnloadAll();
        Load();
    }
    UpdateGroupToolbars();
    m_currentMenus = ChooseMenus();
    m_currentToolbars = m_fullScreen || !m_currentWorkspace ? nullptr : m_currentWorkspace->GetToolbars();
    RebuildMenuBar();
    RebuildToolbars(true);
    if (reload) {
        WithProfileSettings(
            [this](CFxSettings* settings) { RestoreMainWindowLayout(settings, CFxString()); });
        RestoreMainWindowGeometry();
        SyncToolbarsWithWorkspace();
    }
}

void CFxUIImpl::UnloadAll() {
    // The Tool Matrix lays itself out once at the end, not once per toolbar that goes: with a
    // thousand toolbars that took a third of a second.
    CFxMatrixToolbar* matrix = Matrix();
    if (matrix)
        matrix->SuspendUpdates(true, true);
    // What the main window shows refers into the model: it is forgotten with it.
    m_currentMenus = nullptr;
    m_currentToolbars = nullptr;
    m_currentWorkspace = nullptr;
    m_importedToolbars.clear();
    m_startupGroup.reset();
    m_cursorMenu = nullptr;
    m_partialFiles.clear();
    m_toolbarWidgets.clear();
    FxNoteModelChange();
    GroupMap groups;
    groups.swap(m_groups);
    for (const auto& entry : groups)
        DeleteGroupObject(entry.second);
    WorkspaceMap workspaces;
    workspaces.swap(m_workspaces);
    for (const auto& entry : workspaces)
        delete entry.second;
    if (matrix)
        matrix->SuspendUpdates(false, true);
}

void CFxUIImpl::DeleteGroupObject(CFxUIGroup* group) {
    NotifyReactors([group](CFxUIReactor* reactor) { reactor->GroupErased(group); });
    delete group;
}

void CFxUIImpl::DropGroupsAddedSince(const std::set<CFxUIGroup*>& before,
                                     const std::set<CFxUIWorkspace*>& workspaces) {
    // Toolbars waiting to be shown may belong to the groups that go.
    m_importedToolbars.clear();
    FxNoteModelChange();
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        CFxUIGroup* group = it->second;
        if (before.count(group)) {
            ++it;
            continue;
        }
        const QString file = group->GetFileName().toQString();
        m_partialFiles.erase(std::remove_if(m_partialFiles.begin(), m_partialFiles.end(),
                                            [&file](const CFxString& entry) {
                                                return entry.toQString().compare(file, Qt::CaseInsensitive) ==
                                                       0;
                                            }),
                             m_partialFiles.end());
        it = m_groups.erase(it);
        DeleteGroupObject(group);
    }
    for (auto it = m_workspaces.begin(); it != m_workspaces.end();) {
        if (workspaces.count(it->second)) {
            ++it;
            continue;
        }
        delete it->second;
        it = m_workspaces.erase(it);
    }
}

void CFxUIImpl::AddReactor(CFxUIReactor* reactor) {
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CFxUIImpl::RemoveReactor(CFxUIReactor* reactor) {
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

CFxMainFrame* CFxUIImpl::MainFrame() const {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetMainFrame() : nullptr;
}

void CFxUIImpl::SetStartupMenuMode(bool startup) {
    const int wanted = startup ? kMenuModeStartup : kMenuModeWorkspace;
    if (m_menuMode == wanted)
        return;
    m_menuMode = wanted;
    m_workspaceLookPreset = false;
    if (!MainFrame())
        return;
    if (startup && m_startupGroup)
        ApplyStartupLook();
    else
        ApplyWorkspaceLook();
    RebuildMenuBar();
}

void CFxUIImpl::ApplyStartupLook() {
    m_currentMenus = m_startupGroup->GetMenus();
    m_currentToolbars = m_startupGroup->GetToolbars();
    CaptureWindowLayout();
    RebuildToolbars(false);
    CFxMainFrame* frame = MainFrame();
    frame->ShowTextWindow(false);
    if (QMainWindow* window = frame->GetMainWindow())
        HidePalettesForStartupLook(window);
    if (CFxStatusBar* status = frame->GetFxStatusBar())
        status->SetButtonsVisible(false);
}

void CFxUIImpl::ApplyWorkspaceLook() {
    if (m_currentWorkspace) {
        m_currentMenus = ChooseMenus();
        m_currentToolbars = m_fullScreen ? nullptr : m_currentWorkspace->GetToolbars();
    }
    RebuildToolbars(false);
    ApplyWindowLayout();
    SyncToolbarsWithWorkspace();
    if (CFxStatusBar* status = MainFrame()->GetFxStatusBar())
        status->SetButtonsVisible(true);
}

void CFxUIImpl::PresetWorkspaceLook() {
    m_menuMode = kMenuModeWorkspace;
    m_workspaceLookPreset = true;
    if (m_currentWorkspace) {
        m_currentMenus = ChooseMenus();
        m_currentToolbars = m_fullScreen ? nullptr : m_currentWorkspace->GetToolbars();
    }
}

void CFxUIImpl::ReturnToStartupMode() {
    if (m_menuMode == kMenuModeStartup)
        return;
    m_menuMode = kMenuModeStartup;
    m_workspaceLookPreset = false;
    if (!MainFrame())
        return;
    if (m_startupGroup)
        ApplyStartupLook();
    else
        ApplyWorkspaceLook();
    RebuildMenuBar();
}

void CFxUIImpl::DocumentCreated(CFxDocument* document) {
    if (m_menuMode == kMenuModeStartup) {
        SetStartupMenuMode(false);
    } else if (m_workspaceLookPreset && MainFrame()) {
        // The window already shows the workspace's menus, toolbars and layout: only the toolbars
        // outside the workspace are marked hidden, as a switch of the look does.
        m_workspaceLookPreset = false;
        RebuildToolbars(false, false);
        if (CFxStatusBar* status = MainFrame()->GetFxStatusBar())
            status->SetButtonsVisible(true);
    } else {
        return;
    }
    QWidget* window = document ? document->GetDocumentWindow() : nullptr;
    CFxMainFrame* frame = MainFrame();
    if (!window || !frame)
        return;
    CFxDocumentWindowManager* windows = CFxDocumentWindowManager::FindIn(frame->GetMainWindow());
    QMdiArea* area = frame->GetMdiArea();
    if (window->parentWidget() && area && !(windows && windows->IsTopLevelMode()))
        window->parentWidget()->resize(area->size());
    if (auto* drawing = qobject_cast<CFxDocumentWindow*>(window))
        drawing->UpdateLayout();
}

void CFxUIImpl::DocumentDestroyed(CFxDocument* document, const CFxString& fileName) {
    (void)document;
    (void)fileName;
    if (OpenDocumentCount() != 0)
        return;
    CFxMainFrame* frame = MainFrame();
    CFxDocumentWindowManager* windows =
        frame ? CFxDocumentWindowManager::FindIn(frame->GetMainWindow()) : nullptr;
    if (windows && !windows->IsTopLevelMode())
        windows->ResetCascadePosition();
    // The workspace's layout is kept before the start-up look replaces it.
    if (m_menuMode == kMenuModeWorkspace)
        CaptureWindowLayout();
    ReturnToStartupMode();
}

void CFxUIImpl::DocumentCreateCanceled(CFxDocument* document) {
    CFxDocumentManager* documents = Documents();
    if (m_menuMode != kMenuModeWorkspace || !document || !documents ||
        documents->GetActiveDocument() != document)
        return;
    CFxMainFrame* frame = MainFrame();
    if (CFxDocumentWindowManager* windows =
            frame ? CFxDocumentWindowManager::FindIn(frame->GetMainWindow()) : nullptr)
        windows->ResetCascadePosition();
    ReturnToStartupMode();
}

CFxUIMenuItem* CFxUIImpl::GetPopMenu(int number) {
    return number == 0 ? m_cursorMenu : nullptr;
}

void CFxUIImpl::SetPopMenu(int number, CFxUIMenuItem* item) {
    if (number == 0)
        m_cursorMenu = item;
}

QSize CFxUIImpl::ToolbarIconSize() {
    CFxPreferencesDisplay* display = DisplayPreferences();
    if (!display)
        return QSize();
    const int edge = display->GetUseLargeToolbarsButtons() ? display->GetLargeToolbarsIconSize()
                                                           : display->GetSmallToolbarsIconSize();
    return QSize(edge, edge);
}

bool CFxUIImpl::UseLargeToolbarButtons() {
    CFxPreferencesDisplay* display = DisplayPreferences();
    return display && display->GetUseLargeToolbarsButtons();
}

QAction* CFxUIImpl::CreateToolbarAction(CFxUIItemDefinition* definition) {
    auto* impl = dynamic_cast<CFxUIItemDefinitionImpl*>(definition);
    return impl ? impl->CreateToolbarAction() : nullptr;
}

void CFxUIImpl::ApplyToolbarLocks() {
    CFxMainFrame* frame = MainFrame();
    QMainWindow* window = frame ? frame->GetMainWindow() : nullptr;
    CFxSystemServices* services = GetFxSystemServices();
    CFxHostAppServicesImpl* host = services ? services->GetHostAppServices() : nullptr;
    if (!window || !host)
        return;
    const short flags = host->getLOCKUI();
    for (const auto& entry : m_groups) {
        CFxUIToolbarItemCollection* toolbars = entry.second->GetToolbars();
        for (int i = 0; toolbars && i < toolbars->GetCount(); ++i) {
            CFxUIToolbarItem* item = toolbars->GetItem(i);
            auto* toolbar = item ? window->findChild<QToolBar*>(item->GetAlias().toQString()) : nullptr;
            if (!toolbar || !toolbar->inherits("CFxToolBarImpl"))
                continue;
            if (!toolbar->isFloating() || item->IsInMatrix()) {
                toolbar->setMovable(!(flags & kLockDocked));
            } else {
                toolbar->setMovable(!(flags & kLockFloating));
                toolbar->setAllowedAreas((flags & kLockDocked) ? Qt::ToolBarAreas() : Qt::AllToolBarAreas);
            }
        }
    }
}
