/*
 * Draws a point entity as a mark made from its database, position and normal, and gives its
 * position as its one node.
 */
#include "OdDbPoint.h"

#include "OdDbEntityShapes.h"

ODDB_DEFINE_MEMBERS(OdDbPoint, OdDbEntity)
ODDB_DEFINE_FIELD_FILING(OdDbPoint, OdDbEntity, "AcDbPoint", ODDB_POINT_FIELDS)

void OdDbPoint::getNodePoints(OdGePoint3dArray& points) const {
    points.append(position());
}

bool OdDbPoint::worldDraw(OdGiWorldDraw* wd) const {
    odDbDrawPointMark(wd, database(), position(), normal());
    return true;
}
