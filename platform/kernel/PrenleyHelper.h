// The kernel's curve functions: object type codes, exact boxes of curves, polylines broken into
// their lines and arcs, and tolerances scaled to the size of the geometry. Each function that can
// fail answers false and leaves its output as the caller gave it, apart from what it says.
#pragma once

#include "CFxSislCurve.h"

#include "OdGeCircArc3d.h"
#include "OdGeExtents3d.h"
#include "OdGeLineSeg3d.h"
#include "OdGeTol.h"

#include <unordered_map>
#include <vector>

class OdDb2dPolyline;
class OdDb3dPolyline;
class OdDbObject;
class OdDbPolyline;
class OdGeEllipArc3d;
class OdGePlane;
class OdRxClass;

namespace PrenleyHelper {

// The type group of drawing-database classes (the only group the codes below belong to).
enum { kDbObjectTypeGroup = 2 };

// Maps SDK classes to the kernel's object type codes.
class OdRxClassMapToObjectType {
public:
    void InsertRxClass(OdRxClass* cls, int type) {
        m_types[cls] = type;
        m_inherited.clear();
    }
    // The code of exactly this class; 0 when it has none.
    int Find(const OdRxClass* cls) const {
        auto it = m_types.find(cls);
        return it == m_types.end() ? 0 : it->second;
    }
    // The code of this class or of its nearest parent in the map, found once per class: a
    // drawing's million entities are of a few classes.
    int FindInherited(const OdRxClass* cls) const;

private:
    std::unordered_map<const OdRxClass*, int> m_types;
    mutable std::unordered_map<const OdRxClass*, int> m_inherited;
};

// The object's type code in the map: that of its class, or with exactClass false of its nearest
// parent class in the map. 0 (unknown) for another type group, a null object or an unmapped
// class.
int GetDbObjectType(const OdDbObject* object, int typeGroup, const OdRxClassMapToObjectType& types,
                    bool exactClass);

// One piece of a polyline as geometry.
struct CFxGeSegment {
    enum Type { kCircularArc = 0, kLinear = 1, kPoint = 2 };
    int type = kLinear;
    OdGeCircArc3d arc;  // kCircularArc
    OdGeLineSeg3d line; // kLinear, and kPoint (both ends at the point)
};
typedef std::vector<CFxGeSegment> CFxGeSegmentArray;

// The exact box of the curve, added to extents. Extended asks for the box of the whole
// underlying curve: the full circle of an arc, the full ellipse of an elliptical arc; a segment
// is its own underlying curve. False for a curve whose numbers are not finite.
bool GetGeObjectExtents(const OdGeCircArc3d& arc, OdGeExtents3d& extents, bool extended);
bool GetGeObjectExtents(const OdGeEllipArc3d& arc, OdGeExtents3d& extents, bool extended);
bool GetGeObjectExtents(const OdGeLineSeg3d& line, OdGeExtents3d& extents, bool extended);

// The kernel's curve of a spline entity; null when the object is not a spline or its data makes
// no curve. The caller frees it (CFxSislCurveAutoPtr).
CFxSislCurve* CreateSislObjectFromDbObject(const OdDbObject* object, bool ocs);
// The box of the curve added to extents: the exact box of the curve, or extended the box of its
// control points, which holds the curve whatever its weights. False for a null curve.
bool GetSislObjectExtents(const CFxSislCurve* curve, OdGeExtents3d& extents, bool extended);

// The polyline's pieces in world coordinates, appended to segments in order: arcs, lines, and
// points where two vertices coincide. The tolerance, context, mode and plane are accepted for
// callers that pass them and change nothing here. planar (when given) says whether the pieces
// lie in one plane, which they do for the two planar kinds. False when the polyline's numbers
// are not finite (nothing is appended then).
bool ExplodePolylineToGeCurves(const OdDbPolyline* polyline, CFxGeSegmentArray& segments, const OdGeTol& tol,
                               void* context, int mode, const OdGePlane* plane, bool* planar);
bool ExplodePolylineToGeCurves(const OdDb2dPolyline* polyline, CFxGeSegmentArray& segments,
                               const OdGeTol& tol, void* context, int mode, const OdGePlane* plane,
                               bool* planar);
bool ExplodePolylineToGeCurves(const OdDb3dPolyline* polyline, CFxGeSegmentArray& segments,
                               const OdGeTol& tol, void* context, int mode, const OdGePlane* plane,
                               bool* planar);

// The tolerance scaled to the geometry: far from the origin, doubles hold fewer digits after the
// point, so the point tolerance grows with the largest coordinate of the box (at least as given).
OdGeTol NormalizeGeometricTolerance(const OdGeTol& tol, const OdGeExtents3d& extents);

} // namespace PrenleyHelper
