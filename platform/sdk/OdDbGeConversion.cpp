/*
 * Turns arc, circle and ellipse entities into geometry curves. Arcs and circles have their numbers
 * checked before geArc is assigned, so eInvalidInput leaves it as it was; a radius of 0 passes.
 * Their x axis, from which angles count, is derived from the normal alone. The ellipse builds its
 * own curve and reports whether it could.
 */
#include "OdDbGeConversion.h"

#include "OdDbArc.h"
#include "OdDbCircle.h"
#include "OdDbEllipse.h"
#include "OdGeCircArc3d.h"
#include "OdGeEllipArc3d.h"

#include <cmath>

namespace {
bool finiteCircle(const OdGePoint3d& c, double radius) {
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::isfinite(radius) &&
           radius >= 0.0;
}
} // namespace

OdResult geConvertToGeObject(const OdDbArc* arc, OdGeCircArc3d& geArc, bool) {
    const OdGePoint3d c = arc->center();
    const double r = arc->radius(), start = arc->startAngle();
    if (!finiteCircle(c, r) || !std::isfinite(start) || !std::isfinite(arc->endAngle()))
        return eInvalidInput;
    const OdGeVector3d n = arc->normal();
    // The end is start plus sweep, not endAngle(): 6.0 with a sweep of 1.0 ends at 7.0, past a
    // full turn and not wrapped.
    geArc = OdGeCircArc3d(c, n, OdGeMatrix3d::arbitraryXAxis(n), r, start, start + arc->sweep());
    return eOk;
}

OdResult geConvertToGeObject(const OdDbCircle* circle, OdGeCircArc3d& geArc, bool) {
    const OdGePoint3d c = circle->center();
    const double r = circle->radius();
    if (!finiteCircle(c, r))
        return eInvalidInput;
    const OdGeVector3d n = circle->normal();
    geArc = OdGeCircArc3d(c, n, OdGeMatrix3d::arbitraryXAxis(n), r, 0.0, 2 * M_PI);
    return eOk;
}

OdResult geConvertToGeObject(const OdDbEllipse* ellipse, OdGeEllipArc3d& geArc, bool) {
    return ellipse->getGeEllipse(geArc) ? eOk : eInvalidInput;
}
