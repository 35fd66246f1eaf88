// Common part of the render library's drawing devices: the switchable option of the device's
// view, off when the device is made.
#pragma once

#include "CFxVectorizeDevice.h"

class CFxVectorizeDeviceImpl : public CFxVectorizeDevice {
public:
    void SetViewOption(bool enabled) { m_viewOption = enabled; }
    bool GetViewOption() const { return m_viewOption; }

private:
    bool m_viewOption = false;
};
