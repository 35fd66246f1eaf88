// The program's protocol extensions that describe views and viewports (drawing views, viewport
// entities, viewport table records and view table records). The system services register them in
// place of the SDK's own and attach them to those classes.
#pragma once

#include "OdRxObject.h"

class CFxAbstractViewPE : public OdRxObject {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewPE);
};

class CFxAbstractViewportPE : public CFxAbstractViewPE {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewportPE);
};

class CFxAbstractViewportTableRecordPE : public CFxAbstractViewportPE {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewportTableRecordPE);
};

class CFxAbstractViewTableRecordPE : public CFxAbstractViewportPE {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewTableRecordPE);
};
