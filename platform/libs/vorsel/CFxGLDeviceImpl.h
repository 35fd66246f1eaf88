// A device that draws views into an OpenGL widget, directly or through a pixel buffer.
#pragma once

#include "CFxVectorizeDeviceImpl.h"

class QGLWidget;

class CFxGLDeviceImpl : public CFxVectorizeDeviceImpl {
    ODRX_DECLARE_MEMBERS(CFxGLDeviceImpl);

public:
    void SetUsePixelBuffer(bool use) { m_usePixelBuffer = use; }
    bool GetUsePixelBuffer() const { return m_usePixelBuffer; }
    // The widget is not owned.
    void SetGLWidget(QGLWidget* widget) { m_widget = widget; }
    QGLWidget* GetGLWidget() const { return m_widget; }

private:
    bool m_usePixelBuffer = false;
    QGLWidget* m_widget = nullptr;
};

typedef OdSmartPtr<CFxGLDeviceImpl> CFxGLDeviceImplPtr;
