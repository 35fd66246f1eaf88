#pragma once
// A vertex of a 3D polyline: its position in world coordinates.

#include "OdDbFieldIo.h"
#include "OdDbWorldVertex.h"

class OdDb3dPolylineVertex : public OdDbWorldVertex {
    ODRX_DECLARE_MEMBERS(OdDb3dPolylineVertex);

public:
    // The flag drawing files give every 3D polyline vertex, and the control point flag.
    enum Flags { kSplineFit = 8, kSplineControl = 16, k3dPolylineVertex = 32 };

    OdInt16 flags() const;
    void setFlags(OdInt16 flags);

protected:
    OdDb3dPolylineVertex() : OdDbWorldVertex(ODDB_MARKER("AcDb3dPolylineVertex"), k3dPolylineVertex, true) {}
};

typedef OdSmartPtr<OdDb3dPolylineVertex> OdDb3dPolylineVertexPtr;
