// The UI-customization model as the kernel and the other subsystems see it: the pop-up menus that
// menu macros swap and show, and the customization groups that name them.
#pragma once

#include "CFxString.h"

#include <QIcon>
#include <QKeySequence>
#include <QSize>

#include <cstdint>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QToolBar;
class QWidget;
class OdDbObjectId;
class CFxUIGroup;
class CFxUIToolbarItemCollection;
class CFxUIMenuItemCollection;
class CFxUIWorkspace;
class CFxUIDoubleClickAction;
class CFxUIAccelerator;
class CFxUIButton;
class CFxUITabletMenu;
class CFxUITempOverrideKey;
class CFxUITabletMenusCollection;
class CFxUITempOverrideKeysCollection;
class CFxUIDoubleClickActionsCollection;
class CFxUIButtonsCollection;
class CFxUIAcceleratorsCollection;

class CFxUIItemDefinition;
class CFxSettings;

// Where a command definition runs: Execute runs the definition's command on the active drawing.
// The layout of the table is fixed: the two trailing slots are kept for callers built against it.
class CFxUIContext {
public:
    virtual ~CFxUIContext() = default;
    virtual void Execute(CFxUIItemDefinition* definition) = 0;
    virtual std::intptr_t Reserved(std::intptr_t, std::intptr_t) { return 0; }
    virtual void NoOperation() {}
};

// A command definition: the named command macro behind a menu entry, a button or a key, with its
// texts and icons.
class CFxUIItemDefinition {
public:
    virtual ~CFxUIItemDefinition() = default;
    // The id is the key within the group's collection: change it only outside a collection.
    virtual void SetId(const CFxString& id) = 0;
    virtual CFxString GetId() const = 0;
    // The context that executes the definition; null runs nothing.
    virtual CFxUIContext* GetContext() = 0;
    // The display name, tool tip of the definition's actions.
    virtual CFxString GetName() const = 0;
    virtual void SetName(const CFxString& name) = 0;
    // The command macro that runs when the definition is executed.
    virtual CFxString GetCommand() const = 0;
    // Stored without trailing white space.
    virtual void SetCommand(const CFxString& command) = 0;
    // Each icon falls back to the other when it is null.
    virtual QIcon GetSmallIcon() const = 0;
    virtual QIcon GetLargeIcon() const = 0;
    // The stored icon names (a found file's path) and the icon resource folder.
    virtual CFxString GetSmallIconName(CFxString& folder) const = 0;
    // Stores the name and folder and loads the icon from the first place the name is found.
    virtual void SetSmallIcon(const CFxString& name, const CFxString& folder) = 0;
    virtual CFxString GetLargeIconName(CFxString& folder) const = 0;
    virtual void SetLargeIcon(const CFxString& name, const CFxString& folder) = 0;
    // The status tip of the definition's actions.
    virtual CFxString GetDescription() const = 0;
    virtual void SetDescription(const CFxString& description) = 0;
    // An obsolete definition never runs.
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
};

// Walks a collection of the model in its order. Start goes back to the first entry; GetCurrent is
// only valid while IsDone is false.
template <class T> class CFxUIIterator {
public:
    virtual ~CFxUIIterator() = default;
    virtual bool IsDone() const = 0;
    virtual void Next() = 0;
    virtual void Start() = 0;
    virtual T* GetCurrent() = 0;
};

// A group's command definitions, keyed by id; the collection owns them.
class CFxUIItemDefinitionCollection {
public:
    virtual ~CFxUIItemDefinitionCollection() = default;
    // False for null, an empty id or an id already held; the caller then keeps the definition.
    virtual bool Add(CFxUIItemDefinition* definition) = 0;
    // A new iterator in id order, which the caller deletes.
    virtual CFxUIIterator<CFxUIItemDefinition>* GetIterator() = 0;
    virtual CFxUIItemDefinition* Find(const CFxString& id) const = 0;
};

// A toolbar of the model (a top-level item) or one of its buttons, separators, controls and
// flyouts (a sub-item).
class CFxUIToolbarItem {
public:
    // Sub-item kinds.
    enum { kCommand = 0, kControl = 1, kFlyout = 2 };

    virtual ~CFxUIToolbarItem() = default;
    virtual CFxString GetUID() const = 0;
    virtual CFxString GetName() const = 0;
    // The object name of the item's main-window toolbar: group id, "_", UID.
    virtual CFxString GetAlias() const = 0;
    // The button's command, or null.
    virtual CFxUIItemDefinition* GetDefinition() const = 0;
    // For a flyout: the UID of the toolbar that flies out.
    virtual CFxString GetDefinitionRef() const = 0;
    virtual int GetType() const = 0;
    // No definition, no name and no definition reference.
    virtual bool IsSeparator() const = 0;
    virtual bool IsObsolete() const = 0;
    virtual CFxUIToolbarItemCollection* GetSubItems() = 0;
    // The group that holds the item; null before it is added to one.
    virtual CFxUIGroup* GetGroup() const = 0;
    virtual bool IsVisible() const = 0;
    // Shows or hides the item's toolbar, in the main window or in the Tool Matrix, and keeps the
    // workspace's toolbar list and the toolbar-widget map in step.
    virtual void SetVisible(bool visible) = 0;
    // The item's action with its icon, tool tip and status tip refreshed; null when the item is no
    // command button or has no action yet.
    virtual QAction* UpdateActionIcon(bool large) = 0;
    // Stores the button's action; the action's tool tip becomes the item's name.
    virtual void SetAction(QAction* action) = 0;

    // Tool Matrix state.
    virtual bool IsInMatrix() const = 0;
    virtual void SetInMatrix(bool on) = 0;
    virtual int GetMatrixIndex() const = 0;
    virtual bool IsVisibleInMatrix() const = 0;
    virtual void SetVisibleInMatrix(bool on) = 0;
    virtual bool IsExpandedInMatrix() const = 0;
    virtual void SetExpandedInMatrix(bool on) = 0;
    // Takes the item out of a hidden Tool Matrix; true when its toolbar lives in the matrix.
    virtual bool DetachFromMatrix() = 0;
    // The place in the Tool Matrix (-1: at the end); taken when the toolbar next joins it.
    virtual void SetMatrixIndex(int index) { (void)index; }
};

// An ordered list of toolbar items: a group's toolbars, a toolbar's buttons or a workspace's
// shown toolbars.
class CFxUIToolbarItemCollection {
public:
    virtual ~CFxUIToolbarItemCollection() = default;
    virtual int GetCount() const = 0;
    // Null outside 0..count-1.
    virtual CFxUIToolbarItem* GetItem(int index) const = 0;
    // False for null or for an item already listed.
    virtual bool Add(CFxUIToolbarItem* item) = 0;
    // False when the item is not listed; the item is not deleted.
    virtual bool Remove(CFxUIToolbarItem* item) = 0;
    // The first item with that UID (case-sensitive), or null.
    virtual CFxUIToolbarItem* FindByUID(const CFxString& uid) const = 0;
};

// One menu of the model: a pull-down menu, a context menu, a sub-menu, a command entry or a
// separator. An item with sub-items is a menu; one without a definition and name is a separator.
class CFxUIMenuItem {
public:
    // Context-menu kinds; kPullDown also covers sub-menus, entries and separators.
    enum {
        kPullDown = 0,
        kDefaultMenu = 2,
        kEditMenu = 3,
        kCommandMenu = 4,
        kObjectMenu = 5,
        kCommandNameMenu = 6
    };

    virtual ~CFxUIMenuItem() = default;
    virtual CFxString GetUID() const { return CFxString(); }
    // The caption, the title of the item's pop-up.
    virtual CFxString GetName() const = 0;
    virtual void SetName(const CFxString& name) { (void)name; }
    virtual std::vector<CFxString> GetAliases() const { return {}; }
    // An empty alias is ignored.
    virtual void AddAlias(const CFxString& alias) { (void)alias; }
    // The item holds one use of its definition.
    virtual void SetDefinition(CFxUIItemDefinition* definition) { (void)definition; }
    virtual CFxUIItemDefinition* GetDefinition() const { return nullptr; }
    virtual CFxUIMenuItem* GetParent() const { return nullptr; }
    virtual CFxUIMenuItemCollection* GetSubItems() { return nullptr; }
    virtual bool HasNoSubItems() const { return true; }
    virtual bool IsSeparator() const { return false; }
    virtual void MakeSeparator() {}
    virtual int GetType() const { return kPullDown; }
    virtual void SetType(int type) { (void)type; }
    virtual bool IsObsolete() const { return false; }
    virtual void SetObsolete(bool obsolete) { (void)obsolete; }
};

// An ordered list of menu items: a group's pull-down or context menus, a menu's entries or a
// workspace's menu bar.
class CFxUIMenuItemCollection {
public:
    virtual ~CFxUIMenuItemCollection() = default;
    // Puts the item right behind after (at the front for null); false when after is not listed.
    virtual bool InsertAfter(CFxUIMenuItem* after, CFxUIMenuItem* item) {
        (void)after;
        (void)item;
        return false;
    }
    // Appends the item; false for null.
    virtual bool Add(CFxUIMenuItem* item) {
        (void)item;
        return false;
    }
    // False when the item is not listed; the item is not deleted.
    virtual bool Remove(CFxUIMenuItem* item) = 0;
    virtual int GetCount() const = 0;
    // Null outside 0..count-1.
    virtual CFxUIMenuItem* GetItem(int index) const = 0;
    // Empties the list; with deleteItems the items are deleted too.
    virtual void Clear(bool deleteItems) { (void)deleteItems; }
};

// A grid of command definitions, one per cell of a digitizer overlay; a cell may be empty.
class CFxUITabletMenu {
public:
    virtual ~CFxUITabletMenu() = default;
    virtual int GetRowCount() const = 0;
    // False for a negative count or a grid of more than 32766 cells.
    virtual bool SetRowCount(int rows) = 0;
    virtual int GetColumnCount() const = 0;
    virtual bool SetColumnCount(int columns) = 0;
    // Null outside the grid.
    virtual CFxUIItemDefinition* GetCell(int row, int column) const = 0;
    // False outside the grid; the cell holds one use of its definition.
    virtual bool SetCell(int row, int column, CFxUIItemDefinition* definition) = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
};

// A group's tablet menus, in file order; the collection owns them.
class CFxUITabletMenusCollection {
public:
    virtual ~CFxUITabletMenusCollection() = default;
    virtual bool Add(CFxUITabletMenu* menu) = 0;
    // Takes the menu out and empties its cells; the menu is not deleted.
    virtual bool Remove(CFxUITabletMenu* menu) = 0;
    virtual int GetCount() const = 0;
    // Throws OdError(eInvalidIndex) outside 0..count-1.
    virtual CFxUITabletMenu* GetItem(int index) const = 0;
};

// A key that, while held, overrides a drawing aid: one macro for key down, one for key up.
class CFxUITempOverrideKey {
public:
    virtual ~CFxUITempOverrideKey() = default;
    virtual CFxString GetName() const = 0;
    virtual void SetName(const CFxString& name) = 0;
    virtual CFxString GetDescription() const = 0;
    virtual void SetDescription(const CFxString& description) = 0;
    virtual QKeySequence GetAccelerator() const = 0;
    // Stores the key; nothing is bound to the keyboard.
    virtual void SetAccelerator(const QKeySequence& key) = 0;
    virtual CFxString GetMacroDown() const = 0;
    virtual void SetMacroDown(const CFxString& macro) = 0;
    virtual CFxString GetMacroUp() const = 0;
    virtual void SetMacroUp(const CFxString& macro) = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
};

// A group's temporary override keys, in file order; the collection owns them.
class CFxUITempOverrideKeysCollection {
public:
    virtual ~CFxUITempOverrideKeysCollection() = default;
    virtual bool Add(CFxUITempOverrideKey* key) = 0;
    // Takes the key out when listed; true in any case. The key is not deleted.
    virtual bool Remove(CFxUITempOverrideKey* key) = 0;
    virtual int GetCount() const = 0;
    // Throws OdError(eInvalidIndex) outside 0..count-1.
    virtual CFxUITempOverrideKey* GetItem(int index) const = 0;
    // The first key with that accelerator, or null.
    virtual CFxUITempOverrideKey* FindByKey(const QKeySequence& key) const = 0;
};

// A keyboard shortcut of a group: one key sequence bound to one command definition. Setting the
// key installs it on the windows that take the program's keys.
class CFxUIAccelerator {
public:
    virtual ~CFxUIAccelerator() = default;
    virtual CFxString GetName() const = 0;
    virtual void SetName(const CFxString& name) = 0;
    // Holds one use of the definition; null binds the key to nothing.
    virtual void SetDefinition(CFxUIItemDefinition* definition) = 0;
    virtual CFxUIItemDefinition* GetDefinition() const = 0;
    virtual const QKeySequence& GetAccelerator() const = 0;
    virtual void SetAccelerator(const QKeySequence& key) = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
};

// A group's keyboard shortcuts in file order; the collection owns them.
class CFxUIAcceleratorsCollection {
public:
    virtual ~CFxUIAcceleratorsCollection() = default;
    // False for null; no test for a key already listed.
    virtual bool Add(CFxUIAccelerator* accelerator) = 0;
    // Takes the accelerator out and unbinds its key (not deleted); false when it is not listed.
    virtual bool Remove(CFxUIAccelerator* accelerator) = 0;
    virtual int GetCount() const = 0;
    // Throws OdError(eInvalidIndex) outside 0..count-1.
    virtual CFxUIAccelerator* GetItem(int index) const = 0;
};

// A mouse or digitizer button of a group: a button number (2 right, 3 middle) bound to a command
// definition.
class CFxUIButton {
public:
    virtual ~CFxUIButton() = default;
    virtual CFxString GetName() const = 0;
    virtual void SetName(const CFxString& name) = 0;
    // Holds one use of the definition; null binds the button to nothing.
    virtual void SetDefinition(CFxUIItemDefinition* definition) = 0;
    virtual CFxUIItemDefinition* GetDefinition() const = 0;
    virtual int GetButtonNumber() const = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
};

// The buttons of one device and modifier state of a group, in file order; the collection owns
// them.
class CFxUIButtonsCollection {
public:
    virtual ~CFxUIButtonsCollection() = default;
    virtual bool Add(CFxUIButton* button) = 0;
    // Takes the button out and unbinds its definition (not deleted); false when it is not listed.
    virtual bool Remove(CFxUIButton* button) = 0;
    virtual int GetCount() const = 0;
    // Throws OdError(eInvalidIndex) outside 0..count-1.
    virtual CFxUIButton* GetItem(int index) const = 0;
};

// What a double click on an object of one class runs: a class key bound to a command definition.
class CFxUIDoubleClickAction {
public:
    virtual ~CFxUIDoubleClickAction() = default;
    virtual CFxString GetName() const = 0;
    virtual void SetName(const CFxString& name) = 0;
    // The runtime class name of the objects, or "VNOTE", "ATTBLOCKREF" or "XREF".
    virtual CFxString GetClassName() const = 0;
    virtual void SetDefinition(CFxUIItemDefinition* definition) = 0;
    virtual CFxUIItemDefinition* GetDefinition() const = 0;
    virtual bool IsObsolete() const = 0;
    virtual void SetObsolete(bool obsolete) = 0;
};

// A group's double-click actions, in file order; the collection owns them.
class CFxUIDoubleClickActionsCollection {
public:
    virtual ~CFxUIDoubleClickActionsCollection() = default;
    virtual bool Add(CFxUIDoubleClickAction* action) = 0;
    // Takes the action out and unbinds its definition (not deleted); false when it is not listed.
    virtual bool Remove(CFxUIDoubleClickAction* action) = 0;
    virtual int GetCount() const = 0;
    // The first action of exactly that class name; null for an empty name.
    virtual CFxUIDoubleClickAction* FindByClassName(const CFxString& className) const = 0;
    // Throws OdError(eInvalidIndex) outside 0..count-1.
    virtual CFxUIDoubleClickAction* GetItem(int index) const = 0;
};

// A workspace: which menus and toolbars the main window shows, kept in a workspace file.
class CFxUIWorkspace {
public:
    virtual ~CFxUIWorkspace() = default;
    virtual CFxString GetName() const = 0;
    // The name is the workspace's key in the UI manager: change it only outside the manager.
    virtual void SetName(const CFxString& name) { (void)name; }
    virtual CFxString GetDescription() const { return CFxString(); }
    virtual void SetDescription(const CFxString& description) { (void)description; }
    // The workspace's menu bar and shown toolbars; null while it has none.
    virtual CFxUIMenuItemCollection* GetMenus() { return nullptr; }
    virtual CFxUIToolbarItemCollection* GetToolbars() { return nullptr; }
    virtual bool IsStatusBarVisible() const { return true; }
    virtual void SetStatusBarVisible(bool visible) { (void)visible; }
    virtual CFxString GetFileName() const = 0;
    // Deletes the workspace file; the object stays.
    virtual void DeleteFile() {}
};

// One customization group: the unit in which a customization file is read, written and imported.
// It owns the file's definitions, menus, toolbars and the other items. The collections of item
// kinds that the model does not hold yet are null.
class CFxUIGroup {
public:
    virtual ~CFxUIGroup() = default;
    virtual CFxString GetName() const { return CFxString(); }
    // The customization file that holds the group.
    virtual CFxString GetFileName() const { return CFxString(); }
    // True for the group of the main customization file.
    virtual bool IsMain() const { return false; }
    // A new iterator over the main group's workspaces, which the caller deletes; null for any
    // other group.
    virtual CFxUIIterator<CFxUIWorkspace>* GetWorkspaces() { return nullptr; }
    virtual CFxUIItemDefinitionCollection* GetItemDefinitions() { return nullptr; }
    // The group's toolbars; null for a group without any.
    virtual CFxUIToolbarItemCollection* GetToolbars() { return nullptr; }
    // The pull-down menus; null for a group without any.
    virtual CFxUIMenuItemCollection* GetMenus() { return nullptr; }
    virtual CFxUIMenuItemCollection* GetContextMenus() { return nullptr; }
    virtual CFxUIDoubleClickActionsCollection* GetDoubleClickActions() { return nullptr; }
    virtual CFxUIButtonsCollection* GetButtons() { return GetMouseClicks(); }
    virtual CFxUIButtonsCollection* GetMouseClicks() { return nullptr; }
    virtual CFxUIButtonsCollection* GetMouseShiftClicks() { return nullptr; }
    virtual CFxUIButtonsCollection* GetMouseCtrlClicks() { return nullptr; }
    virtual CFxUIButtonsCollection* GetMouseCtrlShiftClicks() { return nullptr; }
    virtual CFxUIAcceleratorsCollection* GetAccelerators() { return nullptr; }
    virtual CFxUITabletMenusCollection* GetTabletMenus() { return nullptr; }
    virtual CFxUIButtonsCollection* GetTabletClicks() { return nullptr; }
    virtual CFxUIButtonsCollection* GetTabletShiftClicks() { return nullptr; }
    virtual CFxUIButtonsCollection* GetTabletCtrlClicks() { return nullptr; }
    virtual CFxUIButtonsCollection* GetTabletCtrlShiftClicks() { return nullptr; }
    virtual CFxUITempOverrideKeysCollection* GetTempOverrideKeys() { return nullptr; }
    // The definition that a double click of the middle button runs, or null.
    virtual CFxUIItemDefinition* GetMiddleButtonDoubleClick() { return nullptr; }
    // Holds one use of the definition; the old one's use is released.
    virtual void SetMiddleButtonDoubleClick(CFxUIItemDefinition* definition) { (void)definition; }

    // The menu that the group's alias table gives for the text after the last "." of name; null
    // when the group has no such alias.
    virtual CFxUIMenuItem* FindAliasValue(const CFxString& name) = 0;
    // The group's id, the first part of its toolbars' object names.
    virtual CFxString GetId() const { return GetName(); }
    virtual CFxUIToolbarItemCollection* GetToolbarsInline() { return GetToolbars(); }
};

using CFxUIGroupIterator = CFxUIIterator<CFxUIGroup>;

// A listener of the UI manager: told of every item it creates and of every item before it deletes
// it, and of toolbars shown or hidden.
class CFxUIReactor {
public:
    virtual ~CFxUIReactor() = default;
    virtual void ToolbarItemCreated(CFxUIToolbarItem* item) { (void)item; }
    virtual void ItemDefinitionCreated(CFxUIItemDefinition* definition) { (void)definition; }
    virtual void MenuItemCreated(CFxUIMenuItem* item) { (void)item; }
    virtual void ToolbarItemErased(CFxUIToolbarItem* item) { (void)item; }
    virtual void ItemDefinitionErased(CFxUIItemDefinition* definition) { (void)definition; }
    virtual void MenuItemErased(CFxUIMenuItem* item) { (void)item; }
    virtual void ToolbarItemVisibilityChanged(CFxUIToolbarItem* item, bool visible) {
        (void)item;
        (void)visible;
    }
    // The group is about to be deleted, with its menus and toolbars.
    virtual void GroupErased(CFxUIGroup* group) { (void)group; }
};

// An object of another program that adds an entry to context menus: asked for its menu item (null
// adds nothing), then told that the menu is complete.
class CFxUIContextMenuExtension {
public:
    virtual ~CFxUIContextMenuExtension() = default;
    virtual CFxUIMenuItem* GetContextMenu(const CFxString& className,
                                          const std::vector<OdDbObjectId>& ids) = 0;
    virtual void EndContextMenu() = 0;
};

// The UI-customization manager. The first 56 operations are its fixed table, in order; the ones
// after them serve the shell.
class CFxUI {
public:
    virtual ~CFxUI() = default;

    // Start-up load of the start-up group, the main customization file and the workspaces.
    virtual void Load() {}
    // Writes every customization and workspace file.
    virtual bool Save() { return true; }
    // Loads a partial customization file; the loaded group is given back in group.
    virtual bool LoadFile(const CFxString& path, CFxUIGroup*& group) {
        (void)path;
        group = nullptr;
        return false;
    }
    virtual std::vector<CFxString> GetPartialFiles() const { return {}; }
    // The definition of that id in the named group, or in the first group in name order that
    // holds it when the group name is empty; null for an empty id.
    virtual CFxUIItemDefinition* FindItemDefinition(const CFxString& group, const CFxString& id) {
        (void)group;
        (void)id;
        return nullptr;
    }
    // A new definition run by context, or by the manager's own context when null.
    virtual CFxUIItemDefinition* CreateItemDefinition(const CFxString& id, CFxUIContext* context) {
        (void)id;
        (void)context;
        return nullptr;
    }
    virtual void DeleteItemDefinition(CFxUIItemDefinition* definition) { (void)definition; }
    // Takes an unused definition out of its group (not deleted); false when in use or not found.
    virtual bool RemoveItemDefinition(CFxUIItemDefinition* definition) {
        (void)definition;
        return false;
    }
    // The manager owns an accepted group; a refused one (name taken) stays the caller's.
    virtual bool AddGroup(CFxUIGroup* group) {
        (void)group;
        return false;
    }
    // Deletes a partial group and takes its menus and toolbars out of the workspaces; the main
    // group is never unloaded.
    virtual bool UnloadGroup(const CFxString& name) {
        (void)name;
        return false;
    }
    virtual CFxUIGroup* FindGroup(const CFxString& name) {
        (void)name;
        return nullptr;
    }
    // A new iterator over the groups in name order, which the caller deletes; may be null.
    virtual CFxUIGroupIterator* GetGroups() = 0;
    virtual bool AddWorkspace(CFxUIWorkspace* workspace) {
        (void)workspace;
        return false;
    }
    virtual bool RemoveWorkspace(CFxUIWorkspace* workspace) {
        (void)workspace;
        return false;
    }
    virtual CFxUIWorkspace* FindWorkspace(const CFxString& name) {
        (void)name;
        return nullptr;
    }
    virtual CFxUIIterator<CFxUIWorkspace>* GetWorkspaces() { return nullptr; }
    virtual CFxUIWorkspace* GetCurrentWorkspace() { return nullptr; }
    virtual void SetCurrentWorkspace(CFxUIWorkspace* workspace) { (void)workspace; }
    // A new braced, lower-case UUID text.
    virtual CFxString CreateUid() { return CFxString(); }
    // Item factories; null while the item kind is not built.
    virtual CFxUIGroup* CreateGroup(const CFxString& name, const CFxString& fileName) {
        (void)name;
        (void)fileName;
        return nullptr;
    }
    virtual CFxUIWorkspace* CreateWorkspace(const CFxString& name, const CFxString& fileName) {
        (void)name;
        (void)fileName;
        return nullptr;
    }
    virtual CFxUIMenuItem* CreateMenuItem(int type, const CFxString& objectClass,
                                          const CFxString& commandName, const CFxString& uid) {
        (void)type;
        (void)objectClass;
        (void)commandName;
        (void)uid;
        return nullptr;
    }
    virtual void DeleteMenuItem(CFxUIMenuItem* item) { (void)item; }
    virtual CFxUIToolbarItem* CreateToolbarItem(int type) {
        (void)type;
        return nullptr;
    }
    virtual void DeleteToolbarItem(CFxUIToolbarItem* item) { (void)item; }
    virtual CFxUIDoubleClickAction* CreateDoubleClickAction(const CFxString& className) {
        (void)className;
        return nullptr;
    }
    virtual void DeleteDoubleClickAction(CFxUIDoubleClickAction* action) { (void)action; }
    virtual CFxUIAccelerator* CreateAccelerator(CFxUIItemDefinition* definition) {
        (void)definition;
        return nullptr;
    }
    virtual void DeleteAccelerator(CFxUIAccelerator* accelerator) { (void)accelerator; }
    virtual CFxUIButton* CreateButton(CFxUIItemDefinition* definition, int button) {
        (void)definition;
        (void)button;
        return nullptr;
    }
    virtual void DeleteButton(CFxUIButton* button) { (void)button; }
    virtual CFxUITabletMenu* CreateTabletMenu() { return nullptr; }
    virtual void DeleteTabletMenu(CFxUITabletMenu* menu) { (void)menu; }
    virtual CFxUITempOverrideKey* CreateTempOverrideKey() { return nullptr; }
    virtual void DeleteTempOverrideKey(CFxUITempOverrideKey* key) { (void)key; }
    // A toolbar made by a program at run time, in the main group; the alias of its toolbar, empty
    // when there is no main group.
    virtual CFxString CreateRuntimeToolbar(const CFxString& name) {
        (void)name;
        return CFxString();
    }
    virtual void RemoveToolbarByName(const CFxString& name) { (void)name; }
    // Context-menu extensions of other programs; the manager does not own them.
    virtual void AddContextMenuExtension(CFxUIContextMenuExtension* extension) { (void)extension; }
    virtual void RemoveContextMenuExtension(CFxUIContextMenuExtension* extension) { (void)extension; }
    virtual void SetObjectContextMenuExtension(const CFxString& className,
                                               CFxUIContextMenuExtension* extension) {
        (void)className;
        (void)extension;
    }
    virtual void RemoveObjectContextMenuExtension(const CFxString& className) { (void)className; }
    virtual void SetCommandContextMenuExtension(const CFxString& command,
                                                CFxUIContextMenuExtension* extension) {
        (void)command;
        (void)extension;
    }
    virtual void RemoveCommandContextMenuExtension(const CFxString& command) { (void)command; }
    // Menu-state text requests; the result code, 5100 for success.
    virtual int MenuStateRequest(const CFxString& request, CFxString& result) {
        (void)request;
        (void)result;
        return 0;
    }
    // Whether the user did something since the last reset: the cursor moved (looked at when mouse
    // or move is asked for), or input of an asked kind arrived.
    virtual bool CheckUserActivity(bool mouse, bool wheel, bool move, bool key) {
        (void)mouse, (void)wheel, (void)move, (void)key;
        return false;
    }
    // Forgets the user activity seen so far (a cleared user break starts watching afresh).
    virtual void ResetUserActivity() {}
    // Shows the current model again; with reload the customization files are read anew first.
    virtual void Refresh(bool reload) { (void)reload; }
    virtual void RebuildMenuBar() {}
    virtual void SetFullScreen(bool on) { (void)on; }
    // The main window's state in a profile's settings store (group "window"), and its geometry
    // and layout recorded from or applied to the main window.
    virtual void SaveWindowState(CFxSettings* settings) { (void)settings; }
    virtual void RestoreWindowState(CFxSettings* settings) { (void)settings; }
    virtual void SaveMainWindowLayout(CFxSettings* settings, const CFxString& file) {
        (void)settings;
        (void)file;
    }
    virtual void RestoreMainWindowLayout(CFxSettings* settings, const CFxString& file) {
        (void)settings;
        (void)file;
    }
    virtual void SaveMainWindowGeometry() {}
    virtual void RestoreMainWindowGeometry() {}
    virtual void AddReactor(CFxUIReactor* reactor) { (void)reactor; }
    virtual void RemoveReactor(CFxUIReactor* reactor) { (void)reactor; }
    // The right-click menu for the current state; true when it handled the click.
    virtual bool ShowContextMenu() { return false; }
    // The double-click action of the class of the single selected object.
    virtual void RunDoubleClickAction() {}
    virtual void RunMiddleButtonDoubleClick() {}
    // Always null: the start-up group is not one of the model's groups.
    virtual CFxUIGroup* GetStartupGroup() { return nullptr; }

    // The action bound to a mouse button (2 right, 3 middle) with a modifier (0 none, 1 Shift,
    // 2 Ctrl, 3 both).
    virtual void RunMouseButtonAction(int button, int modifier) { (void)button, (void)modifier; }
    // Whether the user interface is in full-screen (clean screen) mode.
    virtual bool IsFullScreen() const { return false; }
    // The menu registered under a menu number: only number 0, the cursor menu, is kept; other
    // numbers give null.
    virtual CFxUIMenuItem* GetPopMenu(int number) = 0;
    // Registers a menu (null clears) under a number; only number 0 is kept.
    virtual void SetPopMenu(int number, CFxUIMenuItem* item) = 0;
    // Toolbars. The map from each shown toolbar item to its main-window toolbar: toolbars enter
    // themselves on show and leave on hide while a drawing is open. Null for a model without
    // toolbars.
    using ToolbarWidgetMap = std::map<CFxUIToolbarItem*, QToolBar*>;
    virtual ToolbarWidgetMap* GetToolbarWidgets() { return nullptr; }
    // The current workspace's toolbar list; null in full-screen mode.
    virtual CFxUIToolbarItemCollection* GetCurrentToolbars() { return nullptr; }
    // The edge of toolbar icons as a square; invalid without a current profile.
    virtual QSize ToolbarIconSize() { return QSize(); }
    // Whether toolbar buttons show their large icons.
    virtual bool UseLargeToolbarButtons() { return false; }
    // A new toolbar action that runs the definition's macro; null without a definition.
    virtual QAction* CreateToolbarAction(CFxUIItemDefinition* definition) {
        (void)definition;
        return nullptr;
    }
    // Whether the definition was made by the manager and is not yet erased: actions that carry a
    // definition's address run it only then.
    virtual bool HoldsItemDefinition(CFxUIItemDefinition* definition) const {
        (void)definition;
        return false;
    }
    // The toolbars follow the LOCKUI bits.
    virtual void ApplyToolbarLocks() {}
    // Refills the toolbars of every group after the icon size changed.
    virtual void UpdateGroupToolbars() {}
    // Takes the toolbar's widget (and its Tool Matrix entry) off the main window; the item stays.
    virtual void RemoveToolbarWidget(CFxUIToolbarItem* item) { (void)item; }

    // The pop-up menu widget for a menu, owned by parent; null when the model builds none, and the
    // caller then shows a plain menu titled with the caption.
    virtual QMenu* CreatePopupMenu(CFxUIMenuItem* item, QWidget* parent) {
        (void)item;
        (void)parent;
        return nullptr;
    }
};
