/*
 * Files the fields of the dimension classes and turns a dimension into points and graphics. Each
 * class hands its parent, its subclass name and a field list from the header to the filing macro,
 * so these lines must agree with the class hierarchy there. getNodePoints and worldDraw live in
 * the base and serve all the kinds: they find the kind by dynamic_cast, not from the flags, and
 * read the points through that kind's getters. Drawing prefers the stored block and builds a shape
 * from the points only when the block helper returns false.
 */
#include "OdDbDimension.h"

#include "OdDbEntityShapes.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(OdDbDimension, OdDbEntity)
ODDB_DEFINE_FIELD_FILING(OdDbDimension, OdDbEntity, "AcDbDimension", ODDB_DIMENSION_FIELDS)

ODDB_DEFINE_MEMBERS(OdDbAlignedDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDbAlignedDimension, OdDbDimension, "AcDbAlignedDimension",
                         ODDB_ALIGNED_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDbRotatedDimension, OdDbAlignedDimension)
ODDB_DEFINE_FIELD_FILING(OdDbRotatedDimension, OdDbAlignedDimension, "AcDbRotatedDimension",
                         ODDB_ROTATED_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDb2LineAngularDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDb2LineAngularDimension, OdDbDimension, "AcDb2LineAngularDimension",
                         ODDB_2LINE_ANGULAR_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDb3PointAngularDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDb3PointAngularDimension, OdDbDimension, "AcDb3PointAngularDimension",
                         ODDB_3POINT_ANGULAR_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDbDiametricDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDbDiametricDimension, OdDbDimension, "AcDbDiametricDimension",
                         ODDB_RADIAL_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDbRadialDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDbRadialDimension, OdDbDimension, "AcDbRadialDimension",
                         ODDB_RADIAL_DIMENSION_FIELDS)
ODDB_DEFINE_MEMBERS(OdDbOrdinateDimension, OdDbDimension)
ODDB_DEFINE_FIELD_FILING(OdDbOrdinateDimension, OdDbDimension, "AcDbOrdinateDimension",
                         ODDB_ORDINATE_DIMENSION_FIELDS)

void OdDbDimension::getNodePoints(OdGePoint3dArray& points) const {
    // Points are appended, so whatever the caller's array already holds stays in front of them.
    points.append(dimLinePoint());
    // Matches a rotated dimension too, since that class derives from the aligned one; both give
    // three points in all.
    if (const auto* aligned = dynamic_cast<const OdDbAlignedDimension*>(this)) {
        points.append(aligned->xLine1Point());
        points.append(aligned->xLine2Point());
    }
    // The classes tested from here down and the aligned one are siblings, so at most one branch
    // adds points; a two-line angular dimension ends up with five.
    if (const auto* lines = dynamic_cast<const OdDb2LineAngularDimension*>(this)) {
        points.append(lines->xLine1Start());
        points.append(lines->xLine1End());
        points.append(lines->xLine2Start());
        points.append(lines->arcPoint());
    }
    if (const auto* angular = dynamic_cast<const OdDb3PointAngularDimension*>(this)) {
        points.append(angular->xLine1Point());
        points.append(angular->xLine2Point());
        points.append(angular->centerPoint());
    }
    if (const auto* diametric = dynamic_cast<const OdDbDiametricDimension*>(this))
        points.append(diametric->chordPoint());
    if (const auto* radial = dynamic_cast<const OdDbRadialDimension*>(this))
        points.append(radial->chordPoint());
    if (const auto* ordinate = dynamic_cast<const OdDbOrdinateDimension*>(this)) {
        points.append(ordinate->definingPoint());
        points.append(ordinate->leaderEndPoint());
    }
}

void OdDbDimension::setDimBlockId(const OdDbObjectId& blockId, bool) {
    setDimBlockIdOnly(blockId);
}

bool OdDbDimension::worldDraw(OdGiWorldDraw* wd) const {
    if (odDbDrawDimensionBlock(wd, dimBlockId()))
        return true;
    OdDbDimensionShape shape;
    shape.flags = dimFlags();
    shape.dimLine = dimLinePoint();
    // The text stands where it was put only when the dimension says it was moved there.
    shape.textMiddle = textPosition();
    // With flags 0x85 the bit is set and the position counts; with 0x05 the position is still
    // copied but hasTextMiddle is false.
    shape.hasTextMiddle = (dimFlags() & 0x80) != 0;
    shape.text = dimensionText();
    shape.normal = normal();
    if (const auto* aligned = dynamic_cast<const OdDbAlignedDimension*>(this)) {
        shape.p13 = aligned->xLine1Point();
        shape.p14 = aligned->xLine2Point();
    }
    // Comes on top of the aligned branch, because a rotated dimension needs its two points as well
    // as its angle. A plain aligned one leaves shape.rotation as constructed.
    if (const auto* rotated = dynamic_cast<const OdDbRotatedDimension*>(this))
        shape.rotation = rotated->rotation();
    // The slots p13 to p16 are numbered like the group codes in the field lists, so their meaning
    // depends on the kind: p13 is a line's start here but the defining point of an ordinate
    // dimension.
    if (const auto* lines = dynamic_cast<const OdDb2LineAngularDimension*>(this)) {
        shape.p13 = lines->xLine1Start();
        shape.p14 = lines->xLine1End();
        shape.p15 = lines->xLine2Start();
        shape.p16 = lines->arcPoint();
    }
    if (const auto* angular = dynamic_cast<const OdDb3PointAngularDimension*>(this)) {
        shape.p13 = angular->xLine1Point();
        shape.p14 = angular->xLine2Point();
        shape.p15 = angular->centerPoint();
    }
    // Diametric and radial dimensions fill the same slot, so only the kind bits in shape.flags (3
    // or 4) tell the two shapes apart.
    if (const auto* diametric = dynamic_cast<const OdDbDiametricDimension*>(this))
        shape.p15 = diametric->chordPoint();
    if (const auto* radial = dynamic_cast<const OdDbRadialDimension*>(this))
        shape.p15 = radial->chordPoint();
    if (const auto* ordinate = dynamic_cast<const OdDbOrdinateDimension*>(this)) {
        shape.p13 = ordinate->definingPoint();
        shape.p14 = ordinate->leaderEndPoint();
    }
    odDbDrawDimension(wd, shape, OdDbDimensionLook::of(database(), dimensionStyle()));
    return true;
}
