// The program's protocol extensions that describe views and viewports (drawing views, viewport
// entities, viewport table records and view table records). The system services register them in
// place of the SDK's own and attach them to those classes.
#pragma once

#include "OdDbAbstractViewportData.h"

// For drawing views (CFxView).
class CFxAbstractViewPE : public OdDbAbstractViewportData {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewPE);

public:
    bool viewExtents(const OdRxObject* view, OdGeExtents3d& extents) const override;
    OdGeMatrix3d eyeToWorld(const OdRxObject* view) const override;
    bool zoomExtents(OdRxObject* view, const OdGeExtents3d* extents, double marginFactor) const override;
    void setRenderMode(OdRxObject* view, int mode) const override;
    int renderMode(const OdRxObject* view) const override;
};

// For viewport entities of sheets: the model space seen through them. zoomExtents needs the
// entity open for writing.
class CFxAbstractViewportPE : public CFxAbstractViewPE {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewportPE);

public:
    bool viewExtents(const OdRxObject* view, OdGeExtents3d& extents) const override;
    OdGeMatrix3d eyeToWorld(const OdRxObject* view) const override;
    bool zoomExtents(OdRxObject* view, const OdGeExtents3d* extents, double marginFactor) const override;
};

// For model-space viewport records ("*ACTIVE" and the saved ones).
class CFxAbstractViewportTableRecordPE : public CFxAbstractViewportPE {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewportTableRecordPE);

public:
    bool viewExtents(const OdRxObject* view, OdGeExtents3d& extents) const override;
    OdGeMatrix3d eyeToWorld(const OdRxObject* view) const override;
    bool zoomExtents(OdRxObject* view, const OdGeExtents3d* extents, double marginFactor) const override;
};

// For named views.
class CFxAbstractViewTableRecordPE : public CFxAbstractViewportPE {
    ODRX_DECLARE_MEMBERS(CFxAbstractViewTableRecordPE);

public:
    bool viewExtents(const OdRxObject* view, OdGeExtents3d& extents) const override;
    OdGeMatrix3d eyeToWorld(const OdRxObject* view) const override;
    bool zoomExtents(OdRxObject* view, const OdGeExtents3d* extents, double marginFactor) const override;
    // The named UCS associated with the view.
    bool getUcs(const OdRxObject* view, OdGePoint3d& origin, OdGeVector3d& xAxis,
                OdGeVector3d& yAxis) const override;
};
