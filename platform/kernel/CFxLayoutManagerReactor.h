#pragma once
// The program's layout reactor: the SDK's layout notifications, told by the host services' layout
// manager.

#include "OdDbLayoutManager.h"

class CFxLayoutManagerReactor : public OdDbLayoutManagerReactor {
    ODRX_DECLARE_MEMBERS(CFxLayoutManagerReactor);
};
