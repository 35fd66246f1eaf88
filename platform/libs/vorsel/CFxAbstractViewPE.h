// The program's protocol extensions that describe views and viewports (drawing views, viewport
// entities, viewport table records and view table records). The system services register them in
// place of the SDK's own and attach them to those classes.
#pragma once

#include "OdRxObject.h"

class CFxAbstractViewPE : public OdRxObject {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewPE);

public:
    // Makes the view show the extents of what it looks at, grown by the factor (1 fits them
    // exactly). False when the view is not of the extension's kind or there is nothing to show.
    virtual bool zoomExtents(OdRxObject* view, double factor = 1.0) const;
};

// The extension of paper-space viewport entities (OdDbViewport); they look at model space.
class CFxAbstractViewportPE : public CFxAbstractViewPE {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewportPE);

public:
    bool zoomExtents(OdRxObject* view, double factor = 1.0) const override;
};

class CFxAbstractViewportTableRecordPE : public CFxAbstractViewportPE {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewportTableRecordPE);
};

class CFxAbstractViewTableRecordPE : public CFxAbstractViewportPE {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewTableRecordPE);
};
