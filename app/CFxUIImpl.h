// Minimal UI manager of the start-up shell: whether a main-window geometry is stored, the
// start-up menu mode, the user-activity monitor that it owns, the cursor menu, and the toolbar
// side of the UI model (its groups, the toolbar-widget map, the workspace's toolbar list, the
// icon size and the toolbar actions). The UI-customization subsystem grows it; until it loads the
// customization files the model holds no groups, and tests fill it through AddGroup.
#pragma once

#include "CFxUI.h"
#include "CFxUIImplEventHandler.h"

#include <QByteArray>
#include <QPoint>
#include <memory>
#include <vector>

class CFxDockWidgetImpl;
class QMainWindow;

class CFxUIImpl : public CFxUI {
public:
    // Creates the user-activity monitor, which watches input from here on.
    CFxUIImpl();
    ~CFxUIImpl() override;
    CFxUIImpl(const CFxUIImpl&) = delete;
    CFxUIImpl& operator=(const CFxUIImpl&) = delete;

    bool IsGeometryEmpty() const { return m_geometry.isEmpty(); }
    void SaveMainWindowGeometry(QMainWindow* window);
    void RestoreMainWindowGeometry(QMainWindow* window);
    // Applies the saved state of a palette; no palette state is saved yet, so always false.
    bool RestoreDockWidget(CFxDockWidgetImpl* palette) const {
        (void)palette;
        return false;
    }
    void SetStartupMenuMode(bool on) { m_startupMenuMode = on; }
    bool IsStartupMenuMode() const { return m_startupMenuMode; }
    // Full-screen (clean screen) mode: off until the customization's clean-screen switch turns it on.
    bool IsFullScreen() const override { return m_fullScreen; }
    void SetFullScreen(bool on) { m_fullScreen = on; }
    // The user-activity monitor; null when it could not be created.
    CFxUIImplEventHandler* GetEventHandler() const { return m_eventHandler.get(); }
    // Forgets the input seen so far, and where the cursor stood: a cleared user break polls for
    // new input only.
    void ResetUserActivity() override;
    bool CheckUserActivity(bool mouse, bool wheel, bool move, bool key) override;
    // No menu model is loaded yet: no context menu is shown.
    bool ShowContextMenu() override { return false; }
    // Without bound actions, a plain right click is Enter while a command runs.
    void RunMouseButtonAction(int button, int modifier) override;
    // No double-click actions are bound yet.
    void RunDoubleClickAction() override {}

    CFxUIMenuItem* GetPopMenu(int number) override;
    void SetPopMenu(int number, CFxUIMenuItem* item) override;

    // Groups, kept in ascending name order; the manager owns them.
    void AddGroup(std::unique_ptr<CFxUIGroup> group);
    // Deletes every group, and with them their toolbar items.
    void UnloadAll();
    CFxUIGroupIterator* GetGroups() override;

    ToolbarWidgetMap* GetToolbarWidgets() override { return &m_toolbarWidgets; }
    CFxUIToolbarItemCollection* GetCurrentToolbars() override { return m_currentToolbars; }
    // The list that toolbars shown by the user join: the current workspace's; null in full screen.
    void SetCurrentToolbars(CFxUIToolbarItemCollection* toolbars) { m_currentToolbars = toolbars; }
    QSize ToolbarIconSize() override;
    bool UseLargeToolbarButtons() override;
    QAction* CreateToolbarAction(CFxUIItemDefinition* definition) override;
    void ApplyToolbarLocks() override;

private:
    QByteArray m_geometry;
    QPoint m_cursorAtReset;
    bool m_startupMenuMode = false;
    bool m_fullScreen = false;
    std::unique_ptr<CFxUIImplEventHandler> m_eventHandler;
    CFxUIMenuItem* m_cursorMenu = nullptr;
    std::vector<std::unique_ptr<CFxUIGroup>> m_groups;
    ToolbarWidgetMap m_toolbarWidgets;
    CFxUIToolbarItemCollection* m_currentToolbars = nullptr;
};
