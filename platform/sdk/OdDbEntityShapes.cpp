/*
 * Turns point marks, wide segments, arrowheads, blocks and dimensions into lines, arcs, fills and
 * text on an OdGiWorldDraw. A dimension can be drawn in two ways: odDbDrawDimensionBlock draws the
 * entities of a given block, while odDbDrawDimension builds the picture from definition points and
 * an OdDbDimensionLook read from the style beforehand. The block way raises a per-thread depth
 * that odDbDrawPointMark reads, so point marks on the definition point layer come out as dots
 * there. Sizes taken from a style are already multiplied by its scale, and the drawing code uses
 * them as they are. Wide segments are made into strips, joined with their neighbours and then
 * filled, in that order.
 */
#include "OdDbEntityShapes.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbDrawnCount.h"
#include "OdDbLayerTableRecord.h"
#include "OdDbSymbolTables.h"
#include "OdDbViewportTableRecord.h"
#include "OdGeAngles.h"
#include "OdGiSinkWorldDraw.h"
#include "OdGiWorldDraw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const double kPi = 3.14159265358979323846;
const OdDbDrawnCount kDimensionEntities("DIMENSION", "entities of the block that shows it");

// How many dimension blocks are being drawn around the present call: drawing is done on one
// thread, and a block drawn inside another is counted too.
thread_local int g_dimensionBlockDepth = 0;

// Raises the depth for as long as it lives. The destructor lowers it again on every way out, an
// exception included. A count rather than a flag is needed because the end of an inner dimension
// block must not end the outer one.
struct DimensionBlockScope {
    DimensionBlockScope() { ++g_dimensionBlockDepth; }
    ~DimensionBlockScope() { --g_dimensionBlockDepth; }
};

// A layout's block, or one named as the blocks of spaces are.
bool isSpaceBlock(const OdDbBlockTableRecord& block) {
    // The names are compared by prefix, so numbered blocks such as *Paper_Space12 count as spaces
    // too. Both block drawing functions refuse such a block.
    const OdString name = block.getName();
    const auto startsWith = [&name](const char* prefix) {
        const OdString start(prefix);
        return name.getLength() >= start.getLength() && name.left(start.getLength()).iCompare(start) == 0;
    };
    return block.isLayout() || startsWith("*Model_Space") || startsWith("*Paper_Space");
}

// Whether the layer is the one dimensions put their definition points on.
bool isDefinitionPointLayer(OdDbStub* layerId) {
    // A null id, or one that does not open as a layer, answers false, so the point then follows
    // the ordinary point style.
    OdDbLayerTableRecordPtr layer =
        layerId ? OdDbLayerTableRecord::cast(OdDbObjectId(layerId).openObject()) : OdDbLayerTableRecordPtr();
    return !layer.isNull() && layer->getName().iCompare(OdString("Defpoints")) == 0;
}

void drawLine(OdGiWorldDraw* wd, const OdGePoint3d& a, const OdGePoint3d& b) {
    const OdGePoint3d points[2] = {a, b};
    wd->geometry().polyline(2, points);
}

// The height of the view the drawing shows now, for marks sized relative to it.
double currentViewHeight(const OdDbDatabase* db) {
    // Falls back to 1 without a database, without an active view, or when the height is zero,
    // negative or not finite, so callers can scale by the result without checking it.
    if (!db)
        return 1.0;
    OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().openObject());
    OdDbViewportTableRecordPtr view =
        table ? OdDbViewportTableRecord::cast(table->getActiveViewportId().openObject()) : nullptr;
    const double height = view ? view->height() : 0.0;
    return std::isfinite(height) && height > 0.0 ? height : 1.0;
}

// The angle of a direction about the normal, from the normal's own x axis.
double angleOf(const OdGeVector3d& v, const OdGeVector3d& normal) {
    // The axes x and normal × x span the plane. The result lies between -pi and pi, and the length
    // of v cancels out in atan2, so v need not be normalized.
    const OdGeVector3d x = OdGeMatrix3d::arbitraryXAxis(normal);
    const OdGeVector3d y = normal.crossProduct(x);
    return std::atan2(v.dotProduct(y), v.dotProduct(x));
}

// The measurement as the style writes it: a fixed number of decimals, trailing zeros kept.
OdString formatMeasure(double value, int decimals) {
    // The decimals are held to 0 to 8, and snprintf cuts a longer number to the buffer instead of
    // running past it. For example, 2.5 with 2 decimals gives "2.50".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(decimals, 0, 8), value);
    return OdString(buffer);
}

// The text a dimension shows: the measurement, or the text given with "<>" standing for it.
OdString dimensionText(const OdString& given, const OdString& measured) {
    // Three cases: an empty text shows the measurement, a single space suppresses the text
    // (drawTextAt draws nothing for an empty string), and other text is kept with "<>" filled in.
    // "2x <>" with a measurement of 12.50 gives "2x 12.50".
    if (given.isEmpty())
        return measured;
    if (given == OdString(" "))
        return OdString();
    OdString text = given;
    text.replace(OdString("<>"), measured);
    return text;
}

// The text along a direction, its middle at a point; turned so that it never reads upside down.
void drawTextAt(OdGiWorldDraw* wd, const OdGePoint3d& middle, OdGeVector3d direction,
                const OdGeVector3d& normal, double height, const OdString& text) {
    // Written as a negated comparison so that a height that is not a number is refused along with
    // zero and negative ones.
    if (text.isEmpty() || !(height > 0.0))
        return;
    if (direction.isZeroLength())
        direction = OdGeMatrix3d::arbitraryXAxis(normal);
    direction.normalize();
    const OdGeVector3d x = OdGeMatrix3d::arbitraryXAxis(normal);
    // The small tolerance keeps text that stands square to the x axis from flipping on rounding
    // noise. A direction at 180 degrees has a product of -1 and is turned round to 0.
    if (direction.dotProduct(x) < -1e-9)
        direction = -direction;
    const OdGeVector3d up = normal.crossProduct(direction);
    double xMin, xMax, yMin, yMax;
    odGiTextBox(text, height, 1.0, 0.0, wd->subEntityTraits().textFont(), xMin, xMax, yMin, yMax);
    // Steps back from the middle to where the text starts: half way along the box's width, and
    // down by half the nominal height, not by the box's own vertical extent. With a box from 0 to
    // 10 and height 2, the start lies 5 back and 1 down.
    const OdGePoint3d start = middle - direction * (0.5 * (xMin + xMax)) - up * (0.5 * height);
    wd->geometry().text(start, normal, direction, height, 1.0, 0.0, text);
}

// The arc about a centre from one direction to another that passes the direction towards a point
// (counter-clockwise about the normal either way round): its start direction and sweep.
void arcThrough(const OdGeVector3d& a, const OdGeVector3d& b, const OdGeVector3d& towards,
                const OdGeVector3d& normal, double& start, double& sweep) {
    // Going counter-clockwise from a, the arc starts at a when the direction towards the point
    // comes up before b; otherwise it starts at b and takes the rest of the turn. With a at 0 and
    // b at 90 degrees, a point at 45 gives start 0 and sweep 90, while one at 200 gives start 90
    // and sweep 270.
    const double a0 = angleOf(a, normal), b0 = angleOf(b, normal), t = angleOf(towards, normal);
    auto ccw = [](double from, double to) { return OdGeAngles::normalized(to - from); };
    if (ccw(a0, t) <= ccw(a0, b0)) {
        start = a0;
        sweep = ccw(a0, b0);
    } else {
        start = b0;
        sweep = ccw(b0, a0);
    }
}

// An angle, or with arcLength the length of the arc from first to second about the centre: the
// dimension arc through arcPoint between the legs, the extension lines out to it, its arrowheads
// and the measure.
void drawAngular(OdGiWorldDraw* wd, const OdGePoint3d& center, const OdGePoint3d& first,
                 const OdGePoint3d& second, const OdGePoint3d& arcPoint, const OdDbDimensionShape& s,
                 const OdDbDimensionLook& look, bool arcLength = false) {
    // The dimension arc takes its radius from arcPoint alone; the legs only give directions. A
    // zero radius, or one that is not a number, draws nothing.
    const double radius = arcPoint.distanceTo(center);
    if (!(radius > 0.0))
        return;
    double start = 0.0, sweep = 0.0;
    arcThrough(first - center, second - center, arcPoint - center, s.normal, start, sweep);
    const OdGeVector3d x = OdGeMatrix3d::arbitraryXAxis(s.normal);
    const OdGeVector3d y = s.normal.crossProduct(x);
    const OdGeVector3d startVector = x * std::cos(start) + y * std::sin(start);
    const OdGeVector3d endVector = x * std::cos(start + sweep) + y * std::sin(start + sweep);
    wd->geometry().circularArc(center, radius, s.normal, startVector, sweep);
    // Extension lines from the legs out to the arc where the arc lies beyond them.
    for (const OdGePoint3d& leg : {first, second}) {
        // Each line starts the offset beyond the leg's point and ends a little past the arc. With
        // a leg 3 long, an offset of 0.5, a radius of 10 and 1 beyond, it runs from 3.5 to 11
        // along the leg.
        const OdGeVector3d along = (leg - center).normal();
        const OdGePoint3d onArc = center + along * radius;
        const double legLength = leg.distanceTo(center);
        if (radius > legLength + look.extensionOffset)
            drawLine(wd, center + along * (legLength + look.extensionOffset),
                     onArc + along * look.extensionBeyond);
    }
    const OdGePoint3d startPoint = center + startVector * radius, endPoint = center + endVector * radius;
    // The normal crossed with a radius vector gives the counter-clockwise tangent. It is negated
    // at the start so that both heads point away from the arc's middle, with their bodies lying
    // along the arc.
    odDbDrawArrowhead(wd, startPoint, -s.normal.crossProduct(startVector), s.normal, look.arrowSize);
    odDbDrawArrowhead(wd, endPoint, s.normal.crossProduct(endVector), s.normal, look.arrowSize);
    const double middle = start + sweep / 2;
    const OdGeVector3d out = x * std::cos(middle) + y * std::sin(middle);
    // An arc length is measured at the distance of the first point, not at the radius of the
    // dimension arc, so moving the dimension outwards leaves it unchanged: a quarter turn at 4
    // gives 6.28 with a factor of 1 and 2 decimals. An angle is converted from radians to degrees,
    // shows at most 2 decimals and ignores the length factor.
    const OdString measured =
        arcLength ? formatMeasure(sweep * first.distanceTo(center) * look.lengthFactor, look.decimals)
                  : formatMeasure(sweep * 180.0 / kPi, std::min(look.decimals, 2)) + OdString("\xC2\xB0");
    drawTextAt(wd,
               s.hasTextMiddle ? s.textMiddle : center + out * (radius + look.textGap + look.textHeight / 2),
               s.normal.crossProduct(out), s.normal, look.textHeight, dimensionText(s.text, measured));
}

} // namespace

// The low three bits of the point mode choose the figure; 32 adds a circle and 64 a square around
// it. Mode 34, for instance, is 32 + 2: an upright cross inside a circle.
void odDbDrawPointMark(OdGiWorldDraw* wd, const OdDbDatabase* db, const OdGePoint3d& position,
                       const OdGeVector3d& normal) {
    // The definition points of a dimension are dots, whatever the point style.
    if (g_dimensionBlockDepth > 0 && isDefinitionPointLayer(wd->subEntityTraits().layer())) {
        wd->geometry().polyline(1, &position);
        return;
    }
    const int mode = db ? db->getPDMODE() : 0;
    const int shape = mode & 7;
    if (shape == 0)
        wd->geometry().polyline(1, &position);
    // Figures 0 and 1 need no size of their own, so without a circle or square (96 is 32 + 64) the
    // view lookup below is skipped.
    if (shape < 2 && !(mode & 96))
        return;
    // A positive size is taken as drawing units. Zero or a value that is not finite means 5
    // percent of the view height, and a negative one a percentage of it, capped at 100: -10 in a
    // view 200 high gives 20.
    double size = db ? db->getPDSIZE() : 0.0;
    if (!std::isfinite(size) || size == 0.0)
        size = currentViewHeight(db) * 0.05;
    else if (size < 0.0)
        size = currentViewHeight(db) * std::min(-size, 100.0) / 100.0;
    const OdGeVector3d n = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
    // x and y are each half the size long, so a cross, circle or square built from them spans the
    // full size.
    const OdGeVector3d x = OdGeMatrix3d::arbitraryXAxis(n) * (size / 2);
    const OdGeVector3d y = n.crossProduct(x);
    switch (shape) {
    case 2:
        drawLine(wd, position - x, position + x);
        drawLine(wd, position - y, position + y);
        break;
    case 3:
        drawLine(wd, position - x - y, position + x + y);
        drawLine(wd, position - x + y, position + x - y);
        break;
    case 4:
        drawLine(wd, position, position + y);
        break;
    // Other figures draw no lines of their own, yet the circle and square below still apply to
    // them.
    default:
        break;
    }
    if (mode & 32)
        wd->geometry().circle(position, size / 2, n);
    if (mode & 64) {
        // The first corner is repeated as the fifth point to close the square, since a polyline
        // does not close itself.
        const OdGePoint3d square[5] = {position - x - y, position + x - y, position + x + y, position - x + y,
                                       position - x - y};
        wd->geometry().polyline(5, square);
    }
}

namespace {

// One edge of a wide segment: its points, and the direction it runs in at each end.
struct WideEdge {
    // The tangents are kept beside the points because joinStrips has to extend an edge past its
    // end, and on an arc the last chord does not run in the curve's true direction there.
    std::vector<OdGePoint3d> points;
    OdGeVector3d startTangent, endTangent;
};
// A default strip has wide false and no points. joinStrips skips it, and odDbDrawWideSegments
// draws its segment as a thin line or arc.
struct WideStrip {
    WideEdge side[2]; // left and right of the direction of the segment
    bool wide = false;
};

// Where the line through a along ta meets the one through b along tb, in the plane of the normal;
// false when they run parallel.
bool crossing(const OdGePoint3d& a, const OdGeVector3d& ta, const OdGePoint3d& b, const OdGeVector3d& tb,
              const OdGeVector3d& normal, OdGePoint3d& at) {
    // Solves a + ta * k on the other line by crossing both sides with tb, which leaves k as the
    // quotient of two cross products. With a at (0,0) running along x and b at (3,-1) running
    // along y, the quotient is 3 / 1 and the lines meet at (3,0). The parallel test scales with
    // both tangent lengths, so it depends on the angle between them and not on their size.
    const double denominator = ta.crossProduct(tb).dotProduct(normal);
    if (std::fabs(denominator) < 1e-9 * ta.length() * tb.length())
        return false;
    at = a + ta * ((b - a).crossProduct(tb).dotProduct(normal) / denominator);
    return true;
}

// Samples both edges of a segment. A straight segment needs one step, hence two points a side; an
// arc is cut into several steps, and both sides get the same number of points.
WideStrip wideStrip(const OdGeCurveSegment& segment, double startWidth, double endWidth,
                    const OdGeVector3d& normal) {
    WideStrip strip;
    strip.wide = startWidth > 0.0 || endWidth > 0.0;
    const int steps =
        segment.kind == OdGeCurveSegment::kArc ? OdGeAngles::pieces(segment.sweep, 64, 2, 64) : 1;
    for (int i = 0; i <= steps; ++i) {
        const double u = double(i) / steps;
        OdGeVector3d tangent = segment.tangentAt(u);
        // Where the curve gives no tangent, the chord stands in. If that is zero as well there is
        // no direction to widen across, and the empty strip sends the segment down the thin path.
        if (tangent.isZeroLength())
            tangent = segment.endPoint() - segment.startPoint();
        if (tangent.isZeroLength())
            return WideStrip();
        tangent.normalize();
        const OdGeVector3d across = normal.crossProduct(tangent).normal();
        // The width runs evenly from start to end: from 2 to 4, the half width at the middle is
        // 1.5.
        const double half = 0.5 * (startWidth + (endWidth - startWidth) * u);
        const OdGePoint3d p = segment.pointAt(u);
        // Side 0 lies towards normal × tangent, side 1 opposite. The end tangent is overwritten at
        // every step after the first, so the last one stands.
        for (int s = 0; s < 2; ++s) {
            strip.side[s].points.push_back(p + across * (s == 0 ? half : -half));
            (i == 0 ? strip.side[s].startTangent : strip.side[s].endTangent) = tangent;
        }
    }
    return strip;
}

// Carries the edges of two wide strips that meet on to where they cross.
void joinStrips(WideStrip& a, WideStrip& b, const OdGeVector3d& normal) {
    if (!a.wide || !b.wide)
        return;
    const OdGePoint3d& aEnd = a.side[0].points.back();
    // The middle and the reach are worked out before the loop because aEnd is a reference to a
    // point that the first pass may move.
    const OdGePoint3d middle = aEnd + (a.side[1].points.back() - aEnd) * 0.5;
    // Limits how far a corner may stick out: without it, two segments that almost double back
    // would meet in a very long spike. For straight segments of equal width, corners down to about
    // 14 degrees are still joined.
    const double reach = 4.0 * std::max(aEnd.distanceTo(a.side[1].points.back()),
                                        b.side[0].points.front().distanceTo(b.side[1].points.front()));
    // Each side is decided by itself. Parallel edges, as in a straight run, and crossings out of
    // reach leave both strips with their own square ends.
    for (int s = 0; s < 2; ++s) {
        OdGePoint3d at;
        if (crossing(a.side[s].points.back(), a.side[s].endTangent, b.side[s].points.front(),
                     b.side[s].startTangent, normal, at) &&
            at.distanceTo(middle) <= reach) {
            a.side[s].points.back() = at;
            b.side[s].points.front() = at;
        }
    }
}

} // namespace

// The strips are all built before the first join, since a join moves points in both neighbours,
// and all joined before the first fill. A zero normal becomes the z axis, segments without an
// entry in widths count as zero wide, and negative widths are raised to zero.
void odDbDrawWideSegments(OdGiWorldDraw* wd, const OdGeCurveSegments& segments,
                          const std::vector<std::pair<double, double>>& widths, const OdGeVector3d& given,
                          bool closed) {
    const OdGeVector3d normal = given.isZeroLength() ? OdGeVector3d::kZAxis : given.normal();
    std::vector<WideStrip> strips;
    for (size_t i = 0; i < segments.size(); ++i) {
        const std::pair<double, double> width = i < widths.size() ? widths[i] : std::make_pair(0.0, 0.0);
        strips.push_back(
            wideStrip(segments[i], std::max(width.first, 0.0), std::max(width.second, 0.0), normal));
    }
    for (size_t i = 0; i + 1 < strips.size(); ++i)
        joinStrips(strips[i], strips[i + 1], normal);
    // Carries the end of the last strip on to the start of the first. A closed chain of one or two
    // strips gets no such join.
    if (closed && strips.size() > 2)
        joinStrips(strips.back(), strips.front(), normal);
    std::vector<OdGePoint3d> outline;
    for (size_t i = 0; i < strips.size(); ++i) {
        const OdGeCurveSegment& segment = segments[i];
        // A segment without width keeps its true arc here instead of chords; a degenerate arc is
        // drawn as a straight line between its ends.
        if (!strips[i].wide) {
            if (segment.kind == OdGeCurveSegment::kArc && !segment.isDegenerate())
                wd->geometry().circularArc(segment.center, segment.radius, segment.normal,
                                           segment.pointAtAngle(segment.startAngle) - segment.center,
                                           segment.sweep);
            else
                drawLine(wd, segment.startPoint(), segment.endPoint());
            continue;
        }
        // Each segment is an area of its own, so that where segments overlap they stay filled.
        outline.assign(strips[i].side[0].points.begin(), strips[i].side[0].points.end());
        // Side 1 is added backwards so that the outline runs round the strip instead of crossing
        // over itself. An arc of 8 steps gives 9 + 9 = 18 points, a straight segment 4.
        outline.insert(outline.end(), strips[i].side[1].points.rbegin(), strips[i].side[1].points.rend());
        const OdUInt32 count = OdUInt32(outline.size());
        wd->geometry().fill(outline.data(), &count, 1);
    }
}

// A filled triangle with its point at tip, pointing along direction. It is size long and a third
// of that wide at the base: size 3 puts the base 3 behind the tip and 0.5 to each side. Size zero
// draws nothing, which is how a style turns arrowheads off.
void odDbDrawArrowhead(OdGiWorldDraw* wd, const OdGePoint3d& tip, const OdGeVector3d& direction,
                       const OdGeVector3d& normal, double size) {
    if (!(size > 0.0) || !std::isfinite(size) || direction.isZeroLength())
        return;
    const OdGeVector3d along = direction.normal() * size;
    const OdGeVector3d across = normal.crossProduct(direction).normal() * (size / 6);
    const OdGePoint3d corners[3] = {tip, tip - along + across, tip - along - across};
    const OdUInt32 count = 3;
    wd->geometry().fill(corners, &count, 1);
}

// Reads the given style, else the database's current one, else keeps the defaults of the look.
OdDbDimensionLook OdDbDimensionLook::of(const OdDbDatabase* db, const OdDbObjectId& style) {
    OdDbDimensionLook look;
    OdDbDimStyleTableRecordPtr record = OdDbDimStyleTableRecord::cast(style.openObject());
    if (!record && db)
        record = OdDbDimStyleTableRecord::cast(db->getDIMSTYLE().openObject());
    if (!record)
        return look;
    const double scale =
        record->dimscale() > 0.0 && std::isfinite(record->dimscale()) ? record->dimscale() : 1.0;
    // Zero is a valid size and is kept. A negative or non-finite value gives the look's default,
    // which is not scaled. An arrow size of 0.18 with a scale of 10 becomes 1.8.
    auto sized = [scale](double v, double fallback) {
        return std::isfinite(v) && v >= 0.0 ? v * scale : fallback;
    };
    look.arrowSize = sized(record->dimasz(), look.arrowSize);
    look.textHeight = sized(record->dimtxt(), look.textHeight);
    look.extensionOffset = sized(record->dimexo(), look.extensionOffset);
    look.extensionBeyond = sized(record->dimexe(), look.extensionBeyond);
    // The sign of the gap is dropped, so a negative one gives the same distance as its positive
    // counterpart.
    look.textGap = sized(std::fabs(record->dimgap()), look.textGap);
    look.decimals = record->dimdec();
    // A factor of zero would make every measured length read zero, so it counts as 1, as does one
    // that is not finite.
    look.lengthFactor =
        std::isfinite(record->dimlfac()) && record->dimlfac() != 0.0 ? record->dimlfac() : 1.0;
    return look;
}

// An empty name or a missing table passes on a null id, which leads the other overload to the
// current style.
OdDbDimensionLook OdDbDimensionLook::of(const OdDbDatabase* db, const OdString& styleName) {
    OdDbSymbolTablePtr table = db ? OdDbSymbolTable::cast(db->getDimStyleTableId().openObject()) : nullptr;
    return of(db, table && !styleName.isEmpty() ? table->getAt(styleName) : OdDbObjectId());
}

// Draws a block placed by xform alone. It returns false, with nothing drawn, when the id does not
// open as a block or names a space.
bool odDbDrawBlockThrough(OdGiWorldDraw* wd, const OdDbObjectId& blockId, const OdGeMatrix3d& xform) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    if (!block || isSpaceBlock(*block))
        return false;
    // A reference made for the draw: its block, none of its own attributes.
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    // The transform has to be popped after the draw; left in place, it would also move whatever is
    // drawn next.
    wd->geometry().pushModelTransform(xform);
    reference->worldDraw(wd);
    wd->geometry().popModelTransform();
    return true;
}

// The colour and true colour in force are saved in the initializer list, before the body changes
// them. A colour that is neither by layer, an index nor a true colour matches no branch, and the
// traits stay as the surroundings set them.
OdDbColorScope::OdDbColorScope(OdGiWorldDraw* wd, OdUInt32 packed)
    : m_wd(wd), m_color(wd->subEntityTraits().color()), m_trueColor(wd->subEntityTraits().trueColor()) {
    OdCmColor color;
    color.setColor(packed);
    OdGiSubEntityTraits& traits = wd->subEntityTraits();
    if (color.isByLayer() || color.isByACI())
        traits.setColor(static_cast<OdUInt16>(color.colorIndex()));
    else if (color.isByColor()) {
        traits.setColor(static_cast<OdUInt16>(color.colorIndex()));
        traits.setTrueColor(color.color());
    }
}

OdDbColorScope::~OdDbColorScope() {
    // The index is put back before the true colour, the same order as in the constructor, so the
    // result holds even where setting an index clears the true colour, as
    // OdDbEntity::setColorIndex does. The draw object must outlive the scope, which keeps a bare
    // pointer to it.
    m_wd->subEntityTraits().setColor(m_color);
    m_wd->subEntityTraits().setTrueColor(m_trueColor);
}

// Draws the block's entities straight into wd, with no transform pushed. False means there was no
// suitable block; a draw cut short by an abort still returns true.
bool odDbDrawDimensionBlock(OdGiWorldDraw* wd, const OdDbObjectId& blockId) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
    // A layout's block (a file that names *Model_Space) shows a whole space, not a dimension.
    if (!block || isSpaceBlock(*block))
        return false;
    // Has to be in place before the first entity is drawn, as it is what makes odDbDrawPointMark
    // draw definition points as dots.
    const DimensionBlockScope scope;
    // The whole number of entities is handed over once, before the loop, with erased ones
    // included.
    kDimensionEntities.take(block->entityIds().size());
    for (const OdDbObjectId& id : block->entityIds()) {
        if (wd->regenAbort())
            break;
        OdDbObjectPtr entity = id.openObject();
        if (entity && !entity->isErased())
            wd->geometry().draw(entity);
    }
    return true;
}

// The look is taken as already scaled. In every case, a text middle given with the shape replaces
// the position worked out here.
void odDbDrawDimension(OdGiWorldDraw* wd, const OdDbDimensionShape& s, const OdDbDimensionLook& look) {
    const OdGeVector3d normal = s.normal.isZeroLength() ? OdGeVector3d::kZAxis : s.normal.normal();
    // The low four bits hold the kind of dimension, and higher bits are flags. Flags of 70 (0x46)
    // give kind 6 with 0x40 set, an ordinate along x.
    const int type = s.flags & 0x0f;
    switch (type) {
    case 0:
    case 1: {
        // The dimension line runs through point 10 along the rotation (rotated) or along the
        // measured points (aligned); the extension lines go from the measured points to it.
        OdGeVector3d along =
            type == 1 ? s.p14 - s.p13
                      : OdGeMatrix3d::arbitraryXAxis(normal) * std::cos(s.rotation) +
                            normal.crossProduct(OdGeMatrix3d::arbitraryXAxis(normal)) * std::sin(s.rotation);
        if (along.isZeroLength())
            along = OdGeMatrix3d::arbitraryXAxis(normal);
        along.normalize();
        // Drops the measured points square onto the dimension line. With the line through (0,5)
        // along x and the points (1,0) and (4,2), the ends are (1,5) and (4,5) and the measure is
        // 3, not the slanted distance.
        const OdGePoint3d d1 = s.dimLine + along * (s.p13 - s.dimLine).dotProduct(along);
        const OdGePoint3d d2 = s.dimLine + along * (s.p14 - s.dimLine).dotProduct(along);
        drawLine(wd, d1, d2);
        for (const auto& leg : {std::make_pair(s.p13, d1), std::make_pair(s.p14, d2)}) {
            const OdGeVector3d out = leg.second - leg.first;
            // A measured point this close to the dimension line gets no extension line, which
            // would otherwise start at or beyond the line.
            if (out.length() <= look.extensionOffset)
                continue;
            const OdGeVector3d unit = out.normal();
            drawLine(wd, leg.first + unit * look.extensionOffset, leg.second + unit * look.extensionBeyond);
        }
        // When both ends fall together there is no direction for the arrowheads; the text is still
        // drawn and reads zero.
        if (!d1.isEqualTo(d2)) {
            odDbDrawArrowhead(wd, d1, d1 - d2, normal, look.arrowSize);
            odDbDrawArrowhead(wd, d2, d2 - d1, normal, look.arrowSize);
        }
        const OdString measured = formatMeasure(d1.distanceTo(d2) * look.lengthFactor, look.decimals);
        // Makes the same turn as drawTextAt, so that the text sits above the line as it is read.
        // Without it, the text of a line running right to left would land underneath.
        OdGeVector3d readable = along;
        if (readable.dotProduct(OdGeMatrix3d::arbitraryXAxis(normal)) < -1e-9)
            readable = -readable;
        // Half the text height is added because the point is the middle of the text: a gap of 1
        // and a height of 2 put it 2 above the line, leaving 1 clear.
        const OdGePoint3d middle =
            d1 + (d2 - d1) * 0.5 + normal.crossProduct(readable) * (look.textGap + look.textHeight / 2);
        drawTextAt(wd, s.hasTextMiddle ? s.textMiddle : middle, along, normal, look.textHeight,
                   dimensionText(s.text, measured));
        break;
    }
    case 3:
    case 4: {
        // Diameter: across the circle from 15 to 10; radius: from the centre 10 out to 15.
        const OdGePoint3d from = type == 3 ? s.p15 : s.dimLine, to = type == 3 ? s.dimLine : s.p15;
        drawLine(wd, from, to);
        // Point 15 lies on the circle for both kinds. Point 10 gets a head for a diameter alone,
        // since for a radius it is the centre.
        odDbDrawArrowhead(wd, s.p15, s.p15 - s.dimLine, normal, look.arrowSize);
        if (type == 3)
            odDbDrawArrowhead(wd, s.dimLine, s.dimLine - s.p15, normal, look.arrowSize);
        const OdString measured = OdString(type == 3 ? "\xC3\x98" : "R") +
                                  formatMeasure(from.distanceTo(to) * look.lengthFactor, look.decimals);
        // A zero-length line has no direction of its own, so the x axis of the plane stands in to
        // offset the text.
        const OdGePoint3d middle =
            from + (to - from) * 0.5 +
            normal.crossProduct((to - from).isZeroLength() ? OdGeMatrix3d::arbitraryXAxis(normal)
                                                           : (to - from).normal()) *
                (look.textGap + look.textHeight / 2);
        drawTextAt(wd, s.hasTextMiddle ? s.textMiddle : middle, to - from, normal, look.textHeight,
                   dimensionText(s.text, measured));
        break;
    }
    case OdDbDimensionShape::kJoggedRadius: {
        const OdGeVector3d radial = s.p13 - s.dimLine;
        if (radial.isZeroLength())
            break;
        const OdGeVector3d unit = radial.normal();
        // The point on the true radius level with point 15, where the jog comes back to it. With
        // the centre at (0,0), 13 at (10,0) and 15 at (6,2), it is (6,0). The measure is the full
        // radius of 10, not the length of the bent line that is drawn.
        const OdGePoint3d jogEnd = s.dimLine + unit * (s.p15 - s.dimLine).dotProduct(unit);
        drawLine(wd, s.p14, s.p15);
        drawLine(wd, s.p15, jogEnd);
        drawLine(wd, jogEnd, s.p13);
        odDbDrawArrowhead(wd, s.p13, unit, normal, look.arrowSize);
        const OdString measured =
            OdString("R") + formatMeasure(radial.length() * look.lengthFactor, look.decimals);
        const OdGePoint3d middle = jogEnd + (s.p13 - jogEnd) * 0.5 +
                                   normal.crossProduct(unit) * (look.textGap + look.textHeight / 2);
        drawTextAt(wd, s.hasTextMiddle ? s.textMiddle : middle, unit, normal, look.textHeight,
                   dimensionText(s.text, measured));
        break;
    }
    case 5:
        // Point 15 is the vertex, 13 and 14 give the legs, and point 10 is the one the arc passes
        // through.
        drawAngular(wd, s.p15, s.p13, s.p14, s.dimLine, s, look);
        break;
    case OdDbDimensionShape::kArcLength:
        drawAngular(wd, s.p15, s.p13, s.p14, s.dimLine, s, look, true);
        break;
    case 2: {
        // Two lines, 13 to 14 and 15 to 10: the angle between them about where they meet.
        const OdGeVector3d u = s.p14 - s.p13, v = s.dimLine - s.p15;
        const OdGeVector3d w = s.p13 - s.p15;
        const double denominator = u.crossProduct(v).dotProduct(normal);
        // Parallel lines have no vertex to measure about, so nothing is drawn.
        if (std::fabs(denominator) < 1e-12)
            break;
        // Finds how far along the first line, in lengths of u, the second one crosses it; values
        // outside 0 to 1 mean the lines meet beyond the points given. With 13 at (0,0), 14 at
        // (1,0), 15 at (3,-2) and 10 at (3,-1), t is 3 and the vertex is (3,0).
        const double t = v.crossProduct(w).dotProduct(normal) / denominator;
        const OdGePoint3d center = s.p13 + u * t;
        drawAngular(wd, center, s.p14, s.dimLine, s.p16, s, look);
        break;
    }
    case 6: {
        // Ordinate: a leader from the feature (13) to its end (14) with the feature's x or y
        // measured from the origin (10).
        drawLine(wd, s.p13, s.p14);
        const bool xType = (s.flags & 0x40) != 0;
        // The value keeps its sign: a feature at x 7 with the origin at 2 reads 5, and the other
        // way round it reads -5.
        const double value = xType ? s.p13.x - s.dimLine.x : s.p13.y - s.dimLine.y;
        drawTextAt(wd, s.hasTextMiddle ? s.textMiddle : s.p14, s.p14 - s.p13, normal, look.textHeight,
                   dimensionText(s.text, formatMeasure(value * look.lengthFactor, look.decimals)));
        break;
    }
    default:
        break;
    }
}
