// Clips geometry against a boundary; its operations come with the render stand-in. Its
// run-time class exists while the system services run.
#pragma once

#include "OdRxObject.h"

class CFxGeometryClipper : public OdRxObject {
    ODRX_DECLARE_MEMBERS(CFxGeometryClipper);
};
