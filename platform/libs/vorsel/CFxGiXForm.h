// The render library's transformation of graphics between coordinate systems, a registered class.
#pragma once

#include "OdRxObject.h"

class CFxGiXForm : public OdRxObject {
    ODRX_DECLARE_MEMBERS(CFxGiXForm);
};
