/*
 * Declares the dimension classes from X-macro lists. Each row gives a value type, a getter, a
 * setter, a DXF group code and a default; the class expands the list for its fields and the source
 * file uses the same list to file them, so a stored value is added or changed in one row. The
 * constructors pass a kind number up to the base, which puts it in dimFlags, so class and number
 * agree from construction on. Drawing and node points go by the class, while dimensionType reads
 * the flags, so the two have to be kept in step.
 */
#pragma once
// Dimensions: the common part (definition point, text, style, the block that shows the
// dimension) and the seven kinds, each with its own points. The kind is also kept in the low
// four bits of group 70, as drawing files carry it.

#include "OdDbEntity.h"

// dimFlags holds the kind in its low four bits and, in 0x80, whether the text was moved to
// textPosition, so a value given to setDimFlags must carry both. For example 0x85 is a three-point
// angular dimension (5) with moved text, while a bare 0x80 reads as kind 0, rotated. The row for
// the block names its setter setDimBlockIdOnly, which leaves the name setDimBlockId to the
// two-argument method of the class.
#define ODDB_DIMENSION_FIELDS(X)                                                                             \
    X(OdDbObjectId, dimBlockId, setDimBlockIdOnly, 2, OdDbObjectId())                                        \
    X(OdGePoint3d, dimLinePoint, setDimLinePoint, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                          \
    X(OdGePoint3d, textPosition, setTextPosition, 11, (OdGePoint3d(0.0, 0.0, 0.0)))                          \
    X(OdInt16, dimFlags, setDimFlags, 70, 0)                                                                 \
    X(OdString, dimensionText, setDimensionText, 1, OdString())                                              \
    X(double, textRotation, setTextRotation, 53, 0.0)                                                        \
    X(OdDbObjectId, dimensionStyle, setDimensionStyle, 3, OdDbObjectId())                                    \
    X(OdGeVector3d, normal, setNormal, 210, (OdGeVector3d(0.0, 0.0, 1.0)))

class OdDbDimension : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbDimension);
    ODDB_DECLARE_FIELDS(ODDB_DIMENSION_FIELDS)

    OdString dxfName() const override { return OdString("DIMENSION"); }
    // The kind (0 rotated ... 6 ordinate).
    int dimensionType() const { return dimFlags() & 0x0f; }
    // Points the dimension at the block that shows it; the flag says whether that block is the
    // dimension's alone (kept for callers, the block is not shared here either way).
    void setDimBlockId(const OdDbObjectId& blockId, bool singleReferenced = false);
    // The block that shows the dimension; without one, the dimension drawn from its points.
    bool worldDraw(OdGiWorldDraw* wd) const override;
    // Its definition points: the point on its dimension line and those of its kind.
    void getNodePoints(OdGePoint3dArray& points) const override;

protected:
    // The body replaces the list's default of 0 for dimFlags with the kind; no other flag bit is
    // set at this point.
    explicit OdDbDimension(int type = 0) { m_dimFlags = static_cast<OdInt16>(type); }
};
typedef OdSmartPtr<OdDbDimension> OdDbDimensionPtr;

// Groups 13 and 14 return in other lists for other points. That works because those classes are
// siblings, so no object carries two such lists.
#define ODDB_ALIGNED_DIMENSION_FIELDS(X)                                                                     \
    X(OdGePoint3d, xLine1Point, setXLine1Point, 13, (OdGePoint3d(0.0, 0.0, 0.0)))                            \
    X(OdGePoint3d, xLine2Point, setXLine2Point, 14, (OdGePoint3d(0.0, 0.0, 0.0)))                            \
    X(double, oblique, setOblique, 52, 0.0)

// Also the base of the rotated dimension, so a cast to this class succeeds for both; dimensionType
// tells them apart, 1 for aligned and 0 for rotated.
class OdDbAlignedDimension : public OdDbDimension {
    ODRX_DECLARE_MEMBERS(OdDbAlignedDimension);
    ODDB_DECLARE_FIELDS(ODDB_ALIGNED_DIMENSION_FIELDS)
protected:
    // The number is a parameter so that the rotated dimension can pass 0 in place of 1.
    explicit OdDbAlignedDimension(int type = 1) : OdDbDimension(type) {}
};

#define ODDB_ROTATED_DIMENSION_FIELDS(X) X(double, rotation, setRotation, 50, 0.0)

// Adds only an angle; its two points and the oblique value come from the aligned part.
class OdDbRotatedDimension : public OdDbAlignedDimension {
    ODRX_DECLARE_MEMBERS(OdDbRotatedDimension);
    ODDB_DECLARE_FIELDS(ODDB_ROTATED_DIMENSION_FIELDS)
protected:
    OdDbRotatedDimension() : OdDbAlignedDimension(0) {}
};

// Only the start of the second line has a row here. The inherited dimLinePoint is the fifth point
// that getNodePoints reports for this kind.
#define ODDB_2LINE_ANGULAR_DIMENSION_FIELDS(X)                                                               \
    X(OdGePoint3d, xLine1Start, setXLine1Start, 13, (OdGePoint3d(0.0, 0.0, 0.0)))                            \
    X(OdGePoint3d, xLine1End, setXLine1End, 14, (OdGePoint3d(0.0, 0.0, 0.0)))                                \
    X(OdGePoint3d, xLine2Start, setXLine2Start, 15, (OdGePoint3d(0.0, 0.0, 0.0)))                            \
    X(OdGePoint3d, arcPoint, setArcPoint, 16, (OdGePoint3d(0.0, 0.0, 0.0)))

class OdDb2LineAngularDimension : public OdDbDimension {
    ODRX_DECLARE_MEMBERS(OdDb2LineAngularDimension);
    ODDB_DECLARE_FIELDS(ODDB_2LINE_ANGULAR_DIMENSION_FIELDS)
protected:
    OdDb2LineAngularDimension() : OdDbDimension(2) {}
};

#define ODDB_3POINT_ANGULAR_DIMENSION_FIELDS(X)                                                              \
    X(OdGePoint3d, xLine1Point, setXLine1Point, 13, (OdGePoint3d(0.0, 0.0, 0.0)))                            \
    X(OdGePoint3d, xLine2Point, setXLine2Point, 14, (OdGePoint3d(0.0, 0.0, 0.0)))                            \
    X(OdGePoint3d, centerPoint, setCenterPoint, 15, (OdGePoint3d(0.0, 0.0, 0.0)))

class OdDb3PointAngularDimension : public OdDbDimension {
    ODRX_DECLARE_MEMBERS(OdDb3PointAngularDimension);
    ODDB_DECLARE_FIELDS(ODDB_3POINT_ANGULAR_DIMENSION_FIELDS)
protected:
    // The kind numbers do not follow the order of the classes here: this one is 5, after diametric
    // (3) and radial (4). They are stored in drawings, so they must not be renumbered.
    OdDb3PointAngularDimension() : OdDbDimension(5) {}
};

// Shared by the diametric and the radial class, so a row added here changes what both of them
// store and file.
#define ODDB_RADIAL_DIMENSION_FIELDS(X)                                                                      \
    X(OdGePoint3d, chordPoint, setChordPoint, 15, (OdGePoint3d(0.0, 0.0, 0.0)))                              \
    X(double, leaderLength, setLeaderLength, 40, 0.0)

class OdDbDiametricDimension : public OdDbDimension {
    ODRX_DECLARE_MEMBERS(OdDbDiametricDimension);
    ODDB_DECLARE_FIELDS(ODDB_RADIAL_DIMENSION_FIELDS)
protected:
    OdDbDiametricDimension() : OdDbDimension(3) {}
};

class OdDbRadialDimension : public OdDbDimension {
    ODRX_DECLARE_MEMBERS(OdDbRadialDimension);
    ODDB_DECLARE_FIELDS(ODDB_RADIAL_DIMENSION_FIELDS)
protected:
    OdDbRadialDimension() : OdDbDimension(4) {}
};

// worldDraw passes these two points on in the slots numbered like their groups, p13 and p14.
#define ODDB_ORDINATE_DIMENSION_FIELDS(X)                                                                    \
    X(OdGePoint3d, definingPoint, setDefiningPoint, 13, (OdGePoint3d(0.0, 0.0, 0.0)))                        \
    X(OdGePoint3d, leaderEndPoint, setLeaderEndPoint, 14, (OdGePoint3d(0.0, 0.0, 0.0)))

class OdDbOrdinateDimension : public OdDbDimension {
    ODRX_DECLARE_MEMBERS(OdDbOrdinateDimension);
    ODDB_DECLARE_FIELDS(ODDB_ORDINATE_DIMENSION_FIELDS)
protected:
    OdDbOrdinateDimension() : OdDbDimension(6) {}
};
