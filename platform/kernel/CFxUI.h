// The UI-customization model as the kernel and the other subsystems see it: the pop-up menus that
// menu macros swap and show, and the customization groups that name them.
#pragma once

#include "CFxString.h"

#include <QIcon>
#include <QSize>

#include <map>

class QAction;
class QMenu;
class QToolBar;
class QWidget;
class CFxUIGroup;
class CFxUIToolbarItemCollection;

// One menu of the model.
class CFxUIMenuItem {
public:
    virtual ~CFxUIMenuItem() = default;
    // The menu's caption, the title of its pop-up.
    virtual CFxString GetCaption() const = 0;
};

// Where a command definition runs: executing it runs the definition's command on the active
// drawing.
class CFxUIContext {
public:
    virtual ~CFxUIContext() = default;
    virtual void Execute() = 0;
};

// A command definition: the named command macro behind a button, with its texts and icons.
class CFxUIItemDefinition {
public:
    virtual ~CFxUIItemDefinition() = default;
    virtual CFxString GetId() const = 0;
    // The display name, tool tip of the definition's actions.
    virtual CFxString GetName() const = 0;
    // The status tip of the definition's actions.
    virtual CFxString GetDescription() const = 0;
    // The command macro that runs when the definition is executed.
    virtual CFxString GetCommand() const = 0;
    virtual QIcon GetLargeIcon() const = 0;
    virtual QIcon GetSmallIcon() const = 0;
    // The context that executes the definition; null runs nothing.
    virtual CFxUIContext* GetContext() { return nullptr; }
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

// One customization group: a file's menus, toolbars and aliases.
class CFxUIGroup {
public:
    virtual ~CFxUIGroup() = default;
    // The menu that the group's alias table gives for the text after the last "." of name; null
    // when the group has no such alias.
    virtual CFxUIMenuItem* FindAliasValue(const CFxString& name) = 0;
    virtual CFxString GetName() const { return CFxString(); }
    // The group's id, the first part of its toolbars' object names.
    virtual CFxString GetId() const { return GetName(); }
    // The group's toolbars; null for a group without any.
    virtual CFxUIToolbarItemCollection* GetToolbars() { return nullptr; }
    virtual CFxUIToolbarItemCollection* GetToolbarsInline() { return GetToolbars(); }
};

// Walks the customization groups in order.
class CFxUIGroupIterator {
public:
    virtual ~CFxUIGroupIterator() = default;
    virtual bool done() const = 0;
    virtual CFxUIGroup* current() = 0;
    virtual void next() = 0;
};

class CFxUI {
public:
    virtual ~CFxUI() = default;

    // Forgets the user activity seen so far (a cleared user break starts watching afresh).
    virtual void ResetUserActivity() {}
    // Whether the user did something since the last reset: the cursor moved (looked at when mouse
    // is asked for, or when mouse and move differ), or input of an asked kind arrived.
    virtual bool CheckUserActivity(bool mouse, bool wheel, bool move, bool key) {
        (void)mouse, (void)wheel, (void)move, (void)key;
        return false;
    }
    // The right-click menu for the current state; true when it handled the click.
    virtual bool ShowContextMenu() { return false; }
    // The action bound to a mouse button (2 right, 3 middle) with a modifier (0 none, 1 Shift,
    // 2 Ctrl, 3 both).
    virtual void RunMouseButtonAction(int button, int modifier) { (void)button, (void)modifier; }
    // The double-click action of the class of the single selected object.
    virtual void RunDoubleClickAction() {}
    // Whether the user interface is in full-screen (clean screen) mode.
    virtual bool IsFullScreen() const { return false; }

    // The menu registered under a menu number: only number 0, the cursor menu, is kept; other
    // numbers give null.
    virtual CFxUIMenuItem* GetPopMenu(int number) = 0;
    // Registers a menu (null clears) under a number; only number 0 is kept.
    virtual void SetPopMenu(int number, CFxUIMenuItem* item) = 0;
    // A new iterator over the groups, which the caller deletes; null when there are none.
    virtual CFxUIGroupIterator* GetGroups() = 0;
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
    // The toolbars follow the LOCKUI bits.
    virtual void ApplyToolbarLocks() {}
    // Refills the toolbars of every group after the icon size changed.
    virtual void UpdateGroupToolbars() {}

    // The pop-up menu widget for a menu, owned by parent; null when the model builds none, and the
    // caller then shows a plain menu titled with the caption.
    virtual QMenu* CreatePopupMenu(CFxUIMenuItem* item, QWidget* parent) {
        (void)item;
        (void)parent;
        return nullptr;
    }
};
