// The UI-customization model as the kernel and the other subsystems see it: the pop-up menus that
// menu macros swap and show, and the customization groups that name them.
#pragma once

#include "CFxString.h"

class QMenu;
class QWidget;

// One menu of the model.
class CFxUIMenuItem {
public:
    virtual ~CFxUIMenuItem() = default;
    // The menu's caption, the title of its pop-up.
    virtual CFxString GetCaption() const = 0;
};

// One customization group: a file's menus, toolbars and aliases.
class CFxUIGroup {
public:
    virtual ~CFxUIGroup() = default;
    // The menu that the group's alias table gives for the text after the last "." of name; null
    // when the group has no such alias.
    virtual CFxUIMenuItem* FindAliasValue(const CFxString& name) = 0;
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

    // The menu registered under a menu number: only number 0, the cursor menu, is kept; other
    // numbers give null.
    virtual CFxUIMenuItem* GetPopMenu(int number) = 0;
    // Registers a menu (null clears) under a number; only number 0 is kept.
    virtual void SetPopMenu(int number, CFxUIMenuItem* item) = 0;
    // A new iterator over the groups, which the caller deletes; null when there are none.
    virtual CFxUIGroupIterator* GetGroups() = 0;
    // The pop-up menu widget for a menu, owned by parent; null when the model builds none, and the
    // caller then shows a plain menu titled with the caption.
    virtual QMenu* CreatePopupMenu(CFxUIMenuItem* item, QWidget* parent) {
        (void)item;
        (void)parent;
        return nullptr;
    }
};
