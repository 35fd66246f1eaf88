#pragma once
// A vertex of a 2D polyline: its position in the polyline's plane (object coordinates, z being
// the elevation), the widths and bulge of the segment that starts at it, and its kind.

#include "OdDbVertex.h"

namespace OdDb {
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
} // namespace OdDb

class OdDb2dVertex : public OdDbVertex {
    ODRX_DECLARE_MEMBERS(OdDb2dVertex);

public:
    // Vertex flags of drawing files.
    enum Flags { kExtraCurveFit = 1, kTangentUsed = 2, kSplineFit = 8, kSplineControl = 16 };

    OdGePoint3d position() const;
    void setPosition(const OdGePoint3d& position);
    double startWidth() const;
    void setStartWidth(double width);
    double endWidth() const;
    void setEndWidth(double width);
    double bulge() const;
    void setBulge(double bulge);
    double tangent() const;
    void setTangent(double angle);
    bool isTangentUsed() const { return (flags() & kTangentUsed) != 0; }
    OdDb::Vertex2dType vertexType() const;
    void setVertexType(OdDb::Vertex2dType type);
    OdInt16 flags() const;
    void setFlags(OdInt16 flags);
    OdDbKeptVertex kept() const override;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDb2dVertex() = default;

private:
    OdGePoint3d m_position;
    double m_startWidth = 0.0;
    double m_endWidth = 0.0;
    double m_bulge = 0.0;
    double m_tangent = 0.0;
    OdInt16 m_flags = 0;
    OdInt32 m_vertexId = 0;
};

typedef OdSmartPtr<OdDb2dVertex> OdDb2dVertexPtr;
