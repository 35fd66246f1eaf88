// A drawing view of the render library, a registered class.
#pragma once

#include "OdRxObject.h"

class CFxViewImpl : public OdRxObject {
    ODRX_DECLARE_MEMBERS(CFxViewImpl);
};
