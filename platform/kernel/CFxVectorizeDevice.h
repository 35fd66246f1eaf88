// A drawing device that vectorises views into an image or a GL widget; its operations come with the graphics
// devices. Its run-time class exists while the system services run.
#pragma once

#include "OdRxObject.h"

class CFxVectorizeDevice : public OdRxObject {
    ODRX_DECLARE_MEMBERS(CFxVectorizeDevice);
};
