#pragma once
// The receiving end of drawing: primitives in world coordinates with the traits they are drawn
// with. A view paints them, a box collects their extents, a benchmark counts them.

#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdString.h"

class OdDbStub;
class OdFont;

class OdGiGeometrySink {
public:
    struct Traits {
        OdUInt16 color = 256;
        // A true colour (OdCmColor's packed form) in place of the index; 0 for none.
        OdUInt32 trueColor = 0;
        OdDbStub* layer = nullptr;
        OdDbStub* linetype = nullptr;
        // The font of texts; null for the default metrics.
        const OdFont* font = nullptr;
    };

    virtual ~OdGiGeometrySink() = default;
    virtual void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits& traits) = 0;
    // An arc from center + radius * startVector (a unit vector) counter-clockwise about the
    // normal by sweep; a full circle has a sweep of 2 pi.
    virtual void arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                     const OdGeVector3d& startVector, double sweep, const Traits& traits) = 0;
    // A line of text: baseline start, unit direction and unit normal, letter height, width
    // factor and oblique angle.
    virtual void text(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& normal,
                      double height, double widthFactor, double oblique, const OdString& msg,
                      const Traits& traits) = 0;
    // A filled area bounded by closed loops (the last point of each joins its first): loops
    // fill by the even-odd rule, so that a loop inside another is a hole. counts holds the
    // points of each loop, one after the other in points. A sink without fills takes the loops
    // as closed outlines.
    virtual void fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops,
                      const Traits& traits);
    // A line without end from basePoint through throughPoint (and behind basePoint where
    // bothWays). A sink without views takes the piece between the two points; one that measures
    // extents leaves it out, as it has none.
    virtual void ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint, bool bothWays,
                     const Traits& traits) {
        (void)bothWays;
        const OdGePoint3d points[2] = {basePoint, throughPoint};
        polyline(points, 2, traits);
    }
    // A block reference about to draw its block's entities through xform (block to world), with
    // the reference's traits (see OdGiWorldGeometry::takeReference). True when the sink takes it
    // as a whole; the entities are then not drawn into it.
    virtual bool reference(OdDbStub* block, const OdGeExtents3d& blockExtents, OdUInt64 size,
                           const OdGeMatrix3d& xform, const Traits& traits) {
        (void)block, (void)blockExtents, (void)size, (void)xform, (void)traits;
        return false;
    }
    // True once the sink wants no more: what is being drawn stops early.
    virtual bool aborted() const { return false; }
    // The size of a pixel of the view the sink paints for, in world units; 0 for a sink that
    // paints for no one view (OdGiWorldDraw::deviation). A sink that answers is asked again
    // at another scale.
    virtual double pixelSize() const { return 0.0; }
    // What is being drawn draws a simpler form of itself (OdGiWorldDraw::drewSimplified): an
    // OdGiSimplification.
    virtual void simplified(unsigned what) { (void)what; }
    // Work the drawing took beyond the points it sends (OdGiWorldDraw::addWork).
    virtual void work(OdUInt64 units) { (void)units; }
    // The piece an entity drawn into the sink begins at, and the piece it begins now
    // (OdGiWorldDraw::firstPiece); nested drawables are not asked.
    virtual OdUInt64 firstPiece() const { return 0; }
    virtual void beginPiece(OdUInt64 piece) { (void)piece; }
    // Whether the sink only measures the box of what is drawn (OdGiWorldDraw::measuresOnly).
    virtual bool measuresOnly() const { return false; }
};

// The sink's calls, declared for a sink that defines them in its source file.
#define ODGI_DECLARE_SINK_CALLS                                                                              \
    void polyline(const OdGePoint3d* points, OdUInt32 count, const Traits& traits) override;                 \
    void arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,                           \
             const OdGeVector3d& startVector, double sweep, const Traits& traits) override;                  \
    void text(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& normal,        \
              double height, double widthFactor, double oblique, const OdString& msg, const Traits& traits)  \
        override;                                                                                            \
    void fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops, const Traits& traits)       \
        override;

// The frame a line of text is drawn in, which every measure of the text takes too: a view draws
// the glyphs into it, boxes and pick shapes take its outline. A point of the text u letter
// heights along the baseline (by the font's advances) and v letter heights up lies at
// origin + along * u + up * v: `along` is the baseline's direction times the height and the
// width factor, `up` the letters' upright times the height, leaning along the baseline by the
// oblique angle. The advances run u from 0 to length; the letters fill u from left to right and
// v from bottom to top (odFontTextReach): from the baseline to the capitals' line (1) and as
// much further as their glyphs reach.
struct OdGiTextFrame {
    OdGePoint3d origin;
    OdGeVector3d along, up;
    double length = 0.0;
    double left = 0.0, right = 0.0, bottom = 0.0, top = 1.0;
    OdGePoint3d at(double u, double v) const { return origin + along * u + up * v; }
    // The corners of the outline, a parallelogram: the start and end of its bottom line, then
    // the end and start of its top line.
    void outline(OdGePoint3d corners[4]) const;
};

// The frame of a text as the sinks receive it (a unit direction and normal). A width factor that
// is not positive counts as 1, and the oblique angle is kept within about 80 degrees either way.
// Its length and reach are left 0, from the baseline to the capitals' line.
OdGiTextFrame odGiTextFrame(const OdGePoint3d& position, const OdGeVector3d& direction,
                            const OdGeVector3d& normal, double height, double widthFactor, double oblique);
// The same with its length, the font's advances of the text (a letter as wide as high without a
// font), and the reach of its letters.
OdGiTextFrame odGiTextFrame(const OdGePoint3d& position, const OdGeVector3d& direction,
                            const OdGeVector3d& normal, double height, double widthFactor, double oblique,
                            const OdString& msg, const OdFont* font);
// The text a frame holds as the sinks receive it: the start of its baseline, its unit direction
// and normal, letter height, width factor and oblique angle. False for a frame without area.
bool odGiTextOfFrame(const OdGiTextFrame& frame, OdGePoint3d& position, OdGeVector3d& direction,
                     OdGeVector3d& normal, double& height, double& widthFactor, double& oblique);

// The box of a text's outline in its own axes: x along the baseline, y up its unleaning upright.
void odGiTextBox(const OdString& msg, double height, double widthFactor, double oblique, const OdFont* font,
                 double& xMin, double& xMax, double& yMin, double& yMax);
