#include "CFxUIImpl.h"

#include <QMainWindow>

void CFxUIImpl::SaveMainWindowGeometry(QMainWindow* window) {
    if (window)
        m_geometry = window->saveGeometry();
}

void CFxUIImpl::RestoreMainWindowGeometry(QMainWindow* window) {
    if (window && !m_geometry.isEmpty())
        window->restoreGeometry(m_geometry);
}
