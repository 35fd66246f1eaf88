#pragma once
// Shapes that several entity kinds draw, whether the entity is one this program makes or one it
// keeps as the groups a file gave: the mark of a point, an arrowhead, and a dimension drawn from
// its definition points.

#include "OdDbObjectId.h"
#include "OdGeMatrix3d.h"
#include "OdGeCurveSegment.h"
#include "OdGePoint3d.h"
#include "OdGeVector3d.h"
#include "OdString.h"

#include <utility>
#include <vector>

class OdDbDatabase;
class OdGiWorldDraw;

// The mark of a point as the drawing's PDMODE and PDSIZE say: a dot (0), nothing (1), a plus
// (2), a cross (3) or a tick upwards (4), with a circle (+32) and a square (+64) round it. A
// size of 0 is 5% of the current view's height and a negative size that percentage of it.
void odDbDrawPointMark(OdGiWorldDraw* wd, const OdDbDatabase* db, const OdGePoint3d& position,
                       const OdGeVector3d& normal);

// The segments of a polyline with widths, in its plane of that normal: each segment whose start
// or end width is above 0 is filled between its two edges, the width going from the start width
// to the end width along it, and the edges of segments that meet are carried on to where they
// cross (up to a few widths out); segments without width are drawn as their line or arc.
// widths holds the start and end width of each segment; missing ones are 0.
void odDbDrawWideSegments(OdGiWorldDraw* wd, const OdGeCurveSegments& segments,
                          const std::vector<std::pair<double, double>>& widths, const OdGeVector3d& normal,
                          bool closed);

// Draws a block through a transform from its coordinates, as a reference to it draws it (a view
// keeps it by reference and draws it within its budget); false where the block is missing or is
// the block of a space or a layout, which shows a whole drawing and is not drawn.
bool odDbDrawBlockThrough(OdGiWorldDraw* wd, const OdDbObjectId& block, const OdGeMatrix3d& xform);

// Draws what follows in a colour given in OdCmColor's packed form: an index, a true colour, by
// layer; by block (and any other) keeps the colour of what is drawn. The colour before comes back
// at the end of the scope.
class OdDbColorScope {
public:
    OdDbColorScope(OdGiWorldDraw* wd, OdUInt32 packed);
    ~OdDbColorScope();
    OdDbColorScope(const OdDbColorScope&) = delete;
    OdDbColorScope& operator=(const OdDbColorScope&) = delete;

private:
    OdGiWorldDraw* m_wd;
    OdUInt16 m_color;
    OdUInt32 m_trueColor;
};

// A closed, filled arrowhead whose tip lies at `tip`, pointing along `direction`, `size` long.
void odDbDrawArrowhead(OdGiWorldDraw* wd, const OdGePoint3d& tip, const OdGeVector3d& direction,
                       const OdGeVector3d& normal, double size);

// The sizes a dimension style gives a dimension, already scaled by its DIMSCALE.
struct OdDbDimensionLook {
    double arrowSize = 0.18;
    double textHeight = 0.18;
    double extensionOffset = 0.0625;
    double extensionBeyond = 0.18;
    double textGap = 0.09;
    int decimals = 4;
    double lengthFactor = 1.0;
    // The look of the style of that id or, where it names none, of the drawing's current style.
    static OdDbDimensionLook of(const OdDbDatabase* db, const OdDbObjectId& style);
    static OdDbDimensionLook of(const OdDbDatabase* db, const OdString& styleName);
};

// What a dimension is made of, in world coordinates: its kind (the low bits of group 70) and the
// definition points its kind uses (codes 10, 11, 13, 14, 15, 16), the rotation of a rotated
// dimension and the text it shows in place of the measurement ("<>" stands for it).
struct OdDbDimensionShape {
    // The kind of an arc length dimension, which files give an entity kind of its own: the arc
    // about 15 from 13 to 14 through 10, measured along the arc 13 and 14 lie on.
    static constexpr int kArcLength = 8;
    // The kind of a jogged radius dimension, which files give an entity kind of its own: from the
    // shown centre 14 to the jog point 15, across to the line from the centre 10 to the chord
    // point 13 on the circle, and along it to 13.
    static constexpr int kJoggedRadius = 9;
    int flags = 0;          // group 70: the kind in its low four bits, 64 for an ordinate measuring x
    OdGePoint3d dimLine;    // 10
    OdGePoint3d textMiddle; // 11
    bool hasTextMiddle = false;
    OdGePoint3d p13, p14, p15, p16;
    double rotation = 0.0; // radians
    OdString text;
    OdGeVector3d normal = OdGeVector3d::kZAxis;
};

// Draws the block that shows a dimension (its entities as they lie in the block); false when
// there is no such block.
bool odDbDrawDimensionBlock(OdGiWorldDraw* wd, const OdDbObjectId& block);
// Draws a dimension from its definition points: dimension and extension lines, arrowheads and
// the measured text.
void odDbDrawDimension(OdGiWorldDraw* wd, const OdDbDimensionShape& shape, const OdDbDimensionLook& look);
