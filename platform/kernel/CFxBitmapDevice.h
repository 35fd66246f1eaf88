// A drawing device that draws views into an off-screen image. Its run-time class exists while
// the system services run.
#pragma once

#include "CFxVectorizeDevice.h"

class CFxBitmapDevice : public CFxVectorizeDevice {
    ODRX_DECLARE_MEMBERS(CFxBitmapDevice);
};
