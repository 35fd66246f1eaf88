// Minimal UI manager of the start-up shell: whether a main-window geometry is
// stored and the start-up menu mode. The UI-customization subsystem replaces it.
#pragma once

#include <QByteArray>

class QMainWindow;

class CFxUIImpl {
public:
    bool IsGeometryEmpty() const { return m_geometry.isEmpty(); }
    void SaveMainWindowGeometry(QMainWindow* window);
    void RestoreMainWindowGeometry(QMainWindow* window);
    void SetStartupMenuMode(bool on) { m_startupMenuMode = on; }
    bool IsStartupMenuMode() const { return m_startupMenuMode; }

private:
    QByteArray m_geometry;
    bool m_startupMenuMode = false;
};
