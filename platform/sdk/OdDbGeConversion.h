#pragma once
// The geometry of curve entities as geometry objects, for code that works on the curves rather
// than on the entities. The last argument asks for the entity's own coordinate system; arcs,
// circles and ellipses keep world coordinates, so it changes nothing for them.

#include "OdResult.h"

class OdDbArc;
class OdDbCircle;
class OdDbEllipse;
class OdGeCircArc3d;
class OdGeEllipArc3d;

// eInvalidInput when the entity's numbers do not make the curve (a radius that is negative or not
// finite, axes of an ellipse that span no plane).
OdResult geConvertToGeObject(const OdDbArc* arc, OdGeCircArc3d& geArc, bool ocs = false);
OdResult geConvertToGeObject(const OdDbCircle* circle, OdGeCircArc3d& geArc, bool ocs = false);
OdResult geConvertToGeObject(const OdDbEllipse* ellipse, OdGeEllipArc3d& geArc, bool ocs = false);
