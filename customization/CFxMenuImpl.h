// A pop-up menu built from a menu item of the customization model. It builds its content afresh
// every time it is about to show, so that captions, enabled states, check marks, key texts and
// the run-time lists always show the model and the program as they are at that moment. The
// status bar shows the status tip of the entry under the cursor.
#pragma once

#include "CFxMenu.h"

class CFxUIMenuItem;
class QMouseEvent;

class CFxMenuImpl : public CFxMenu {
    Q_OBJECT
public:
    // The title (and object name) is the item's name as written, not yet evaluated.
    CFxMenuImpl(CFxUIMenuItem* item, QWidget* parent);

    CFxUIMenuItem* GetItem() const { return m_item; }

    // Adds what one sub-item of a menu shows: a sub-menu, a separator, a run-time list or a
    // command entry. False for an obsolete item or an entry without a definition, which add
    // nothing.
    static bool BuildMenuItemActions(CFxUIMenuItem* item, CFxMenuImpl* menu);
    // Adds a sub-menu of that title with up to ten distinct inputs recalled from the active
    // drawing's history, newest first; nothing when there is no such input.
    static void AddRecentInputMenu(const QString& title, CFxMenuImpl* menu);

public slots:
    void OnShow();
    void OnHide();
    void OnHover(QAction* action);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Takes the content of the previous showing out. What the menu made goes later, from the
    // event loop: an entry of it may still be running its command.
    void ClearContent();

    CFxUIMenuItem* m_item;
};
