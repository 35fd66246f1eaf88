#pragma once
// A lightweight polyline: 2D vertices in the plane of its normal at an elevation, each with the
// start and end width and the bulge of the segment that follows it.

#include "OdDbCurve.h"
#include "OdDbUnitNormal.h"

class OdDb2dPolyline;

#include <vector>

class OdDbPolyline : public OdDbCurve {
    ODRX_DECLARE_MEMBERS(OdDbPolyline);

public:
    enum SegType { kLine, kArc, kCoincident, kPoint, kEmpty };

    unsigned numVerts() const;
    // Inserts a vertex before index (numVerts() appends); negative widths mean 0.
    void addVertexAt(unsigned index, const OdGePoint2d& point, double bulge = 0.0, double startWidth = -1.0,
                     double endWidth = -1.0);
    void removeVertexAt(unsigned index);
    void reset(bool reuse, unsigned numVerts);
    // Vertex access: an index past the end raises eInvalidIndex.
    void getPointAt(unsigned index, OdGePoint2d& point) const;
    void getPointAt(unsigned index, OdGePoint3d& point) const; // world coordinates
    void setPointAt(unsigned index, const OdGePoint2d& point);
    double getBulgeAt(unsigned index) const;
    void setBulgeAt(unsigned index, double bulge);
    void getWidthsAt(unsigned index, double& startWidth, double& endWidth) const;
    void setWidthsAt(unsigned index, double startWidth, double endWidth);
    SegType segType(unsigned index) const;
    bool hasBulges() const;
    bool hasWidth() const;
    // The box of its segments, made one by one: a polyline of a million vertices is measured
    // without drawing it. A wide one is measured as it draws.
    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    // The common width of all segments; false when they differ.
    bool getConstantWidth(double& width) const;
    void setConstantWidth(double width);

    bool isClosed() const override;
    void setClosed(bool closed);
    bool hasPlinegen() const;
    void setPlinegen(bool plinegen);
    ODDB_PLANE_ACCESSORS

    // Gives the 2D polyline this polyline's properties, vertices, widths and bulges. With
    // transferId the 2D polyline then takes this polyline's place in the database (its id and
    // owner); this polyline must be open for write for that. eOk, or the hand-over's error.
    OdResult convertTo(OdDb2dPolyline* target, bool transferId);

    OdString dxfName() const override { return OdString("LWPOLYLINE"); }
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

    // Grips: the vertices.
    ODDB_DECLARE_EDITING

    // Segments with width are drawn filled, as wide as they are.
    bool worldDraw(OdGiWorldDraw* wd) const override;

protected:
    // A line or an arc for each segment.
    OdResult subExplode(OdRxObjectPtrArray& entitySet) const override { return explodeToPieces(entitySet); }
    OdDbPolyline() = default;
    // The parameter of segment n runs from n to n + 1.
    void buildSegments(OdGeCurveSegments& segments) const override;

private:
    struct Vertex {
        OdGePoint2d point;
        double startWidth = 0.0;
        double endWidth = 0.0;
        double bulge = 0.0;
        OdInt32 id = 0;
    };
    const Vertex& vertexAt(unsigned index) const;
    // The box of its segments, measured afresh.
    OdResult measure(OdGeExtents3d& extents) const;
    OdGePoint3d worldPoint(const Vertex& v) const;
    // The pieces made one by one, for a polyline of many vertices.
    void visitSegments(const std::function<bool(const OdGeCurveSegment&)>& visit,
                       size_t first) const override;

    std::vector<Vertex> m_vertices;
    OdInt16 m_flags = 0;
    double m_elevation = 0.0;
    double m_thickness = 0.0;
    OdGeVector3d m_normal = OdGeVector3d::kZAxis;
    // Whether the file gave a common width (group 43) rather than widths per vertex.
    bool m_constantWidthForm = true;

    // The box getGeomExtents found, kept until a change: a polyline of a million vertices is
    // measured once (as it is read), not at every zoom and first paint. The plane is kept with
    // it, since the plane's setters are shared with other classes.
    struct KeptBox {
        bool known = false;
        OdResult result = eInvalidExtents;
        OdGeExtents3d box;
        OdGeVector3d normal;
        double elevation = 0.0;
    };
    mutable KeptBox m_kept;
    void forgetBox() { m_kept.known = false; }
};

typedef OdSmartPtr<OdDbPolyline> OdDbPolylinePtr;
