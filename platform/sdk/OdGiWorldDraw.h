#pragma once
// What a drawable draws into: geometry primitives in model coordinates (the model transforms
// pushed so far take them to world coordinates) and the traits they are drawn with.

#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdString.h"

class OdDbStub;
class OdFont;
class OdGiDrawable;

// What a drawable can draw in a simpler form than it is.
enum OdGiSimplification : unsigned {
    kOdGiSimplerCurve = 1,   // a spline as its control polygon, or straight through its fit points
    kOdGiSimplerFill = 2,    // a hatch as its boundary, or its boundary read in part
    kOdGiSimplerGrid = 4,    // a grid of block copies by its first copies and its outline
    kOdGiSimplerText = 8,    // a paragraph text with its first formats and lines only
    kOdGiSimplerLeader = 16, // a multileader with its first vertices only
};

class OdGiSubEntityTraits {
public:
    // A colour beyond the index table: the background of the view that shows it, which covers
    // what was drawn before (a wipeout's area).
    static constexpr OdUInt16 kColorBackground = 257;

    virtual ~OdGiSubEntityTraits() = default;
    // The colour index; setting one drops a true colour.
    virtual void setColor(OdUInt16 colorIndex) = 0;
    virtual OdUInt16 color() const = 0;
    // A true colour (OdCmColor's packed form) drawn in place of the colour index, which stays
    // for whoever shows index colours only; 0 for none.
    virtual void setTrueColor(OdUInt32 packed) { (void)packed; }
    virtual OdUInt32 trueColor() const { return 0; }
    virtual void setLayer(OdDbStub* layerId) = 0;
    virtual OdDbStub* layer() const = 0;
    virtual void setLineType(OdDbStub* linetypeId) = 0;
    virtual OdDbStub* lineType() const = 0;
    // The font the texts that follow are measured and drawn with; null for the default metrics.
    virtual void setTextFont(const OdFont*) {}
    virtual const OdFont* textFont() const { return nullptr; }
};

class OdGiDrawableTraits : public OdGiSubEntityTraits {};

class OdGiWorldGeometry {
public:
    virtual ~OdGiWorldGeometry() = default;
    // Connected straight segments through the points.
    virtual void polyline(OdUInt32 numVertices, const OdGePoint3d* vertexList,
                          const OdGeVector3d* normal = nullptr) = 0;
    virtual void circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) = 0;
    // An arc from center + startVector (its length is not used) counter-clockwise about the
    // normal by sweepAngle.
    virtual void circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                             const OdGeVector3d& startVector, double sweepAngle) = 0;
    // A line of text whose baseline starts at position and runs along direction; height is the
    // letter height, width the width factor, oblique the slant angle from upright.
    virtual void text(const OdGePoint3d& position, const OdGeVector3d& normal, const OdGeVector3d& direction,
                      double height, double width, double oblique, const OdString& msg) = 0;
    // A filled area bounded by closed loops, a loop inside another a hole (even-odd rule); counts
    // holds the number of points of each loop, whose points follow each other in points.
    virtual void fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops) = 0;
    // A straight line without end from basePoint through throughPoint, running on behind
    // basePoint too where bothWays (a construction line): it reaches as far as a view shows.
    // Without views it draws the piece between the two points.
    virtual void ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint, bool bothWays) {
        (void)bothWays;
        const OdGePoint3d points[2] = {basePoint, throughPoint};
        polyline(2, points);
    }
    virtual void pushModelTransform(const OdGeMatrix3d& xfm) = 0;
    virtual void popModelTransform() = 0;
    // Draws another drawable (a block's entities) with the current transforms.
    virtual void draw(const OdGiDrawable* drawable) = 0;
    // A block reference is about to draw its block's entities, its block transform pushed: the
    // block, the box of its entities in its own coordinates and how many primitives they draw
    // expanded. A geometry that takes the reference as a whole (keeps it to draw later, measures
    // it by its box, leaves it out) returns true, and the entities are not drawn.
    virtual bool takeReference(OdDbStub* block, const OdGeExtents3d& blockExtents, OdUInt64 size) {
        (void)block, (void)blockExtents, (void)size;
        return false;
    }
};

class OdGiWorldDraw {
public:
    virtual ~OdGiWorldDraw() = default;
    virtual OdGiWorldGeometry& geometry() const = 0;
    virtual OdGiSubEntityTraits& subEntityTraits() const = 0;
    // True when the caller wants the drawing to stop early.
    virtual bool regenAbort() const { return false; }
    // How far a chord may stray from the curve it stands for, in the drawable's own coordinates,
    // for the view that shows the drawing (a part of a pixel); 0 where no one view looks (extents,
    // picks, a block drawn once for every scale its inserts show it at), and curves then take
    // a fixed number of chords. A drawable that asks is drawn again when the view's scale changes.
    virtual double deviation() const { return 0.0; }
    // The drawable drew a simpler form of itself (a curve, a fill or a grid of copies that costs
    // more to draw in full than one entity may), so that the view can say so.
    virtual void drewSimplified(OdGiSimplification what) { (void)what; }
    // Work the drawable took beyond the points it draws (evaluating a curve, cutting a pattern),
    // in units of about a point drawn, so that the view counts it against its budget.
    virtual void addWork(OdUInt64 units) { (void)units; }
    // A drawable that draws many pieces in order (the segments of a polyline, the edges of a
    // mesh, the pieces of a pattern) begins at the piece the draw asks for: the pieces before it
    // were drawn by an earlier part of a picture painted in parts. It names each piece as it
    // begins it, once nothing of the pieces before is held back, so that the next part can begin
    // there; and it reports its work beyond its points only when it begins at the first piece.
    virtual OdUInt64 firstPiece() const { return 0; }
    virtual void beginPiece(OdUInt64 piece) { (void)piece; }
    // Whether the draw only measures the box of what is drawn (a zoom to the extents): a drawable
    // whose every primitive lies within an outline it draws at less cost (a hatch's pattern within
    // its boundary) may draw that outline instead.
    virtual bool measuresOnly() const { return false; }
};

class OdGiViewportDraw : public OdGiWorldDraw {};
