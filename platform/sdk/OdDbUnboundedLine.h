#pragma once
// The common part of the straight curves without end: a base point and a unit direction, no
// bounded extents, and a curve that runs over the distance from the base point. The kinds differ
// only in whether the line also runs on behind its base point.

#include "OdDbCurve.h"
#include "OdDbFieldIo.h"

#define ODDB_UNBOUNDED_LINE_FIELDS(X)                                                                        \
    X(OdGePoint3d, basePoint, setBasePoint, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                                \
    X(OdGeVector3d, unitDir, setUnitDir, 11, (OdGeVector3d(1.0, 0.0, 0.0)))

class OdDbUnboundedLine : public OdDbCurve {
public:
    ODDB_UNBOUNDED_LINE_FIELDS(ODDB_FIELD_ACCESSORS)

    // An unbounded line has no box.
    OdResult getGeomExtents(OdGeExtents3d& extents) const override;
    OdResult transformBy(const OdGeMatrix3d& xform) override;
    // Drawn as far as each view shows it.
    bool worldDraw(OdGiWorldDraw* wd) const override;
    // Snap points on the line without end: a ray's end is its base point, a construction line's
    // middle is its base point (its root), and it has no other ends or middle; the nearest point
    // and the foot of a perpendicular lie anywhere along it.
    OdResult getOsnapPoints(OdDb::OsnapMode osnapMode, OdGsMarker gsSelectionMark,
                            const OdGePoint3d& pickPoint, const OdGePoint3d& lastPoint,
                            const OdGeMatrix3d& xWorldToEye, OdGePoint3dArray& snapPoints) const override;

protected:
    explicit OdDbUnboundedLine(bool endlessBehindBase) : m_endlessBehindBase(endlessBehindBase) {}
    // The piece from the base point one unit along the direction, open beyond its far end (and
    // before the base point where the line runs on behind it).
    void buildSegments(OdGeCurveSegments& segments) const override;

    ODDB_UNBOUNDED_LINE_FIELDS(ODDB_FIELD_MEMBER)

private:
    bool m_endlessBehindBase;
};

// Declares a kind of unbounded line: its run-time class, DXF name and filing.
#define ODDB_DECLARE_UNBOUNDED_LINE(Class, DxfName, EndlessBehindBase)                                       \
    ODRX_DECLARE_MEMBERS(Class);                                                                             \
                                                                                                             \
public:                                                                                                      \
    OdString dxfName() const override {                                                                      \
        return OdString(DxfName);                                                                            \
    }                                                                                                        \
    void dxfOutFields(OdDbDxfFiler* filer) const override;                                                   \
    OdResult dxfInFields(OdDbDxfFiler* filer) override;                                                      \
                                                                                                             \
protected:                                                                                                   \
    Class() : OdDbUnboundedLine(EndlessBehindBase) {}

// Defines the run-time class and the filing of a kind of unbounded line under its subclass marker.
#define ODDB_DEFINE_UNBOUNDED_LINE(Class, Marker)                                                            \
    ODDB_DEFINE_MEMBERS(Class, OdDbCurve)                                                                    \
    ODDB_DEFINE_FIELD_FILING(Class, OdDbCurve, Marker, ODDB_UNBOUNDED_LINE_FIELDS)
