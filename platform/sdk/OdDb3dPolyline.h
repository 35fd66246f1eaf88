#pragma once
// A polyline through points in space, its vertices entities of their own
// (OdDb3dPolylineVertex).

#include "OdDb3dPolylineVertex.h"
#include "OdDbVertexListCurve.h"

class OdDb3dPolyline : public OdDbVertexListCurve {
    ODRX_DECLARE_MEMBERS(OdDb3dPolyline);

public:
    // Polyline flags of drawing files: closed, spline-fit, and the 3D mark every one carries.
    enum Flags { kClosed = 1, kSplineFit = 4, k3dPolyline = 8 };

    OdDbObjectId appendVertex(OdDb3dPolylineVertex* vertex);
    std::vector<OdDb3dPolylineVertexPtr> vertices() const;

    OdString dxfName() const override { return OdString("POLYLINE"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

    // Grips: the vertices.
    ODDB_DECLARE_EDITING

protected:
    OdDb3dPolyline() : OdDbVertexListCurve(k3dPolyline) {}
    const OdRxClass* vertexClass() const override { return OdDb3dPolylineVertex::desc(); }
};

typedef OdSmartPtr<OdDb3dPolyline> OdDb3dPolylinePtr;
