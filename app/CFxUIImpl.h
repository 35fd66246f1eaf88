// Minimal UI manager of the start-up shell: whether a main-window geometry is
// stored, the start-up menu mode and the user-activity monitor that it owns. The
// UI-customization subsystem replaces it.
#pragma once

#include "CFxUIImplEventHandler.h"

#include <QByteArray>
#include <memory>

class CFxDockWidgetImpl;
class QMainWindow;

class CFxUIImpl {
public:
    // Creates the user-activity monitor, which watches input from here on.
    CFxUIImpl();
    ~CFxUIImpl();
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
    // The user-activity monitor; null when it could not be created.
    CFxUIImplEventHandler* GetEventHandler() const { return m_eventHandler.get(); }

private:
    QByteArray m_geometry;
    bool m_startupMenuMode = false;
    std::unique_ptr<CFxUIImplEventHandler> m_eventHandler;
};
