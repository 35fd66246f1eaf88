#include "CFxUIImpl.h"

#include "CFxUIImplEventHandlerImpl.h"

#include <QMainWindow>

CFxUIImpl::CFxUIImpl() : m_eventHandler(CreateUIImplEventHandler()) {}

CFxUIImpl::~CFxUIImpl() = default;

void CFxUIImpl::SaveMainWindowGeometry(QMainWindow* window) {
    if (window)
        m_geometry = window->saveGeometry();
}

void CFxUIImpl::RestoreMainWindowGeometry(QMainWindow* window) {
    if (window && !m_geometry.isEmpty())
        window->restoreGeometry(m_geometry);
}
