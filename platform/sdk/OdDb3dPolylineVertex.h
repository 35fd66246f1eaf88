#pragma once
// A vertex of a 3D polyline: its position in world coordinates.

#include "OdDbVertex.h"

class OdDb3dPolylineVertex : public OdDbVertex {
    ODRX_DECLARE_MEMBERS(OdDb3dPolylineVertex);

public:
    // The flag drawing files give every 3D polyline vertex, and the control point flag.
    enum Flags { kSplineFit = 8, kSplineControl = 16, k3dPolylineVertex = 32 };

    OdGePoint3d position() const;
    void setPosition(const OdGePoint3d& position);
    OdInt16 flags() const;
    void setFlags(OdInt16 flags);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDb3dPolylineVertex() = default;

private:
    OdGePoint3d m_position;
    OdInt16 m_flags = k3dPolylineVertex;
};

typedef OdSmartPtr<OdDb3dPolylineVertex> OdDb3dPolylineVertexPtr;
