#pragma once
// A polyline whose vertices are entities of their own (OdDb2dVertex), in the plane of its normal
// at an elevation; the form older drawing files use (POLYLINE, VERTEX ..., SEQEND).

#include "OdDb2dVertex.h"
#include "OdDbUnitNormal.h"
#include "OdDbVertexListCurve.h"

namespace OdDb {
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
} // namespace OdDb

class OdDb2dPolyline : public OdDbVertexListCurve {
    ODRX_DECLARE_MEMBERS(OdDb2dPolyline);

public:
    // Polyline flags of drawing files.
    enum Flags { kClosed = 1, kCurveFit = 2, kSplineFit = 4, k3dPolyline = 8, kLinetypeGen = 128 };

    // Adds the vertex after the others; a polyline in a database adds it to the database too.
    OdDbObjectId appendVertex(OdDb2dVertex* vertex);
    std::vector<OdDb2dVertexPtr> vertices() const;

    // Fits a B-spline of the type (quadratic or cubic; any other type is taken as cubic) to the
    // plain and control vertices, which become control vertices: earlier fit vertices are erased
    // and segments fit vertices per span are added. eInvalidInput for fewer than two control
    // vertices or no segments; the polyline must be open for write.
    OdResult splineFit(OdDb::Poly2dType type, OdInt16 segments);

    OdDb::Poly2dType polyType() const;
    void setPolyType(OdDb::Poly2dType type);
    ODDB_PLANE_ACCESSORS
    double defaultStartWidth() const;
    void setDefaultStartWidth(double width);
    double defaultEndWidth() const;
    void setDefaultEndWidth(double width);
    // A vertex's position in world coordinates.
    OdGePoint3d vertexPosition(const OdDb2dVertex* vertex) const;

    OdString dxfName() const override { return OdString("POLYLINE"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

    // Grips: the vertices.
    ODDB_DECLARE_EDITING

    // Segments with width are drawn filled, as wide as they are; a vertex without widths of its
    // own takes the polyline's default widths.
    bool worldDraw(OdGiWorldDraw* wd) const override;

protected:
    OdDb2dPolyline() : OdDbVertexListCurve(0) {}
    const OdRxClass* vertexClass() const override { return OdDb2dVertex::desc(); }
    // A vertex's point lies in the polyline's plane at its elevation.
    OdGePoint3d worldPointOf(const OdDbKeptVertex& vertex) const override;
    OdGeVector3d bulgeNormal() const override { return m_normal; }
    bool drawsWide() const override;

private:
    // The widths of the segment that starts at the vertex: its own, or the polyline's defaults.
    std::pair<double, double> widthsOf(const OdDbKeptVertex& vertex) const;

    double m_elevation = 0.0;
    double m_thickness = 0.0;
    double m_defaultStartWidth = 0.0;
    double m_defaultEndWidth = 0.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
};

typedef OdSmartPtr<OdDb2dPolyline> OdDb2dPolylinePtr;
