/*
 * Turns drawing calls made in model coordinates into world primitives for a sink, and works out
 * the frames that texts are drawn and measured in. Drawing a drawable sets its traits, settles
 * them against the enclosing ones and calls its worldDraw, whose primitives come back here and
 * pass through the top of the transform stack. Traits, stack and depth are put back afterwards, so
 * that siblings do not affect each other. An exact identity transform hands the caller's data on
 * without a copy.
 */
#include "OdGiSinkWorldDraw.h"

#include "OdDbLayerTableRecord.h"
#include "OdFont.h"
#include "OdGeCurveSegment.h"

#include <algorithm>
#include <cmath>

namespace {
const double kTwoPi = 6.28318530717958647692;
// The colour index that takes the colour of the enclosing block reference.
const OdUInt16 kColorByBlock = 0;
// Letters lean at most this far either way (radians, about 80 degrees): past it they would lie
// along their baseline.
const double kMaxOblique = 1.4;
} // namespace

void OdGiTextFrame::outline(OdGePoint3d corners[4]) const {
    corners[0] = at(left, bottom);
    corners[1] = at(right, bottom);
    corners[2] = at(right, top);
    corners[3] = at(left, top);
}

OdGiTextFrame odGiTextFrame(const OdGePoint3d& position, const OdGeVector3d& direction,
                            const OdGeVector3d& normal, double height, double widthFactor, double oblique) {
    // An infinite or NaN factor also counts as 1, so it cannot spoil the frame.
    const double factor = widthFactor > 0.0 && std::isfinite(widthFactor) ? widthFactor : 1.0;
    // Upright text, the common case, takes no tangent.
    const double slant = oblique == 0.0 || !std::isfinite(oblique)
                             ? 0.0
                             : std::tan(std::clamp(oblique, -kMaxOblique, kMaxOblique));
    OdGiTextFrame frame;
    frame.origin = position;
    frame.along = direction * (height * factor);
    // The lean is added along the baseline, so the height across it stays the same. With height 2,
    // factor 0.5 and an oblique angle of pi / 4, `along` is the direction times 1, and `up` goes 2
    // up and 2 along the baseline.
    frame.up = (normal.crossProduct(direction) + direction * slant) * height;
    return frame;
}

OdGiTextFrame odGiTextFrame(const OdGePoint3d& position, const OdGeVector3d& direction,
                            const OdGeVector3d& normal, double height, double widthFactor, double oblique,
                            const OdString& msg, const OdFont* font) {
    OdGiTextFrame frame = odGiTextFrame(position, direction, normal, height, widthFactor, oblique);
    const OdFontTextReach reach = odFontTextReach(font, msg);
    frame.length = reach.width;
    frame.left = reach.left;
    frame.right = reach.right;
    frame.bottom = reach.bottom;
    frame.top = reach.top;
    return frame;
}

bool odGiTextOfFrame(const OdGiTextFrame& frame, OdGePoint3d& position, OdGeVector3d& direction,
                     OdGeVector3d& normal, double& height, double& widthFactor, double& oblique) {
    const double alongLength = frame.along.length();
    // Written as a negated comparison so that NaN is turned away as well as 0.
    if (!(alongLength > 0.0) || !std::isfinite(alongLength))
        return false;
    direction = frame.along * (1.0 / alongLength);
    // The upright is the part of `up` across the baseline; the rest is the lean.
    const double lean = direction.dotProduct(frame.up);
    // Undoes odGiTextFrame: an `along` of length 1 and an `up` that goes 2 up and 2 along the
    // baseline give height 2, width factor 0.5 and an oblique angle of atan(2 / 2), or pi / 4.
    const OdGeVector3d upright = frame.up - direction * lean;
    height = upright.length();
    if (!(height > 0.0) || !std::isfinite(height))
        return false;
    // Height and width factor come out positive, so a mirroring shows in the normal instead: it is
    // built from the baseline and upright as they now lie, and flips with them.
    normal = direction.crossProduct(upright * (1.0 / height));
    position = frame.origin;
    widthFactor = alongLength / height;
    oblique = lean == 0.0 ? 0.0 : std::atan(lean / height);
    return true;
}

void odGiTextBox(const OdString& msg, double height, double widthFactor, double oblique, const OdFont* font,
                 double& xMin, double& xMax, double& yMin, double& yMax) {
    const OdGiTextFrame frame = odGiTextFrame(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis,
                                              OdGeVector3d::kZAxis, height, widthFactor, oblique, msg, font);
    OdGePoint3d corners[4];
    frame.outline(corners);
    // Starting from opposite infinities lets the first corner set all four limits.
    xMin = yMin = HUGE_VAL;
    xMax = yMax = -HUGE_VAL;
    for (const OdGePoint3d& corner : corners) {
        xMin = std::min(xMin, corner.x);
        xMax = std::max(xMax, corner.x);
        yMin = std::min(yMin, corner.y);
        yMax = std::max(yMax, corner.y);
    }
}

void OdGiGeometrySink::fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops,
                            const Traits& traits) {
    std::vector<OdGePoint3d> outline;
    // The step past a loop's points stands in the loop header, so an empty loop skipped by
    // `continue` keeps the later ones aligned.
    for (OdUInt32 i = 0; i < loops; points += counts[i], ++i) {
        if (counts[i] == 0)
            continue;
        outline.assign(points, points + counts[i]);
        // Repeating the first point closes the outline, as a polyline does not join its ends: a
        // loop of 4 points goes out as 5.
        outline.push_back(points[0]);
        polyline(outline.data(), OdUInt32(outline.size()), traits);
    }
}

OdGiSinkWorldDraw::OdGiSinkWorldDraw(OdGiGeometrySink* sink) : m_sink(sink) {
    // The bottom entry, which popModelTransform leaves in place, so that there is a transform to
    // read and to multiply by outside any push.
    m_xforms.emplace_back();
}

void OdGiSinkWorldDraw::polyline(OdUInt32 numVertices, const OdGePoint3d* vertexList, const OdGeVector3d*) {
    if (numVertices == 0 || !vertexList)
        return;
    const OdGeMatrix3d& m = modelToWorld();
    // The zero tolerance matters: a transform merely close to identity could still move points far
    // from the origin noticeably, so it takes the full path.
    if (m.isIdentity(OdGeTol(0.0))) {
        m_sink->polyline(vertexList, numVertices, m_traits);
        return;
    }
    std::vector<OdGePoint3d> world(vertexList, vertexList + numVertices);
    for (OdGePoint3d& p : world)
        p.transformBy(m);
    m_sink->polyline(world.data(), numVertices, m_traits);
}

void OdGiSinkWorldDraw::fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops) {
    if (!points || !counts || loops == 0)
        return;
    const OdGeMatrix3d& m = modelToWorld();
    if (m.isIdentity(OdGeTol(0.0))) {
        m_sink->fill(points, counts, loops, m_traits);
        return;
    }
    // The loops lie one after the other in one array, so their points are copied and transformed
    // together while the counts stay valid as they are.
    OdUInt32 total = 0;
    for (OdUInt32 i = 0; i < loops; ++i)
        total += counts[i];
    std::vector<OdGePoint3d> world(points, points + total);
    for (OdGePoint3d& p : world)
        p.transformBy(m);
    m_sink->fill(world.data(), counts, loops, m_traits);
}

void OdGiSinkWorldDraw::circle(const OdGePoint3d& center, double radius, const OdGeVector3d& normal) {
    circularArc(center, radius, normal, OdGeMatrix3d::arbitraryXAxis(normal), kTwoPi);
}

void OdGiSinkWorldDraw::circularArc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                                    const OdGeVector3d& startVector, double sweepAngle) {
    // The negated test drops a NaN radius along with zero and negative ones.
    if (!(radius > 0.0) || normal.isZeroLength() || startVector.isZeroLength() || !std::isfinite(sweepAngle))
        return;
    // More than a turn draws the same circle; the sinks cut no more chords for it.
    sweepAngle = std::clamp(sweepAngle, -kTwoPi, kTwoPi);
    OdGeCurveSegment arc = OdGeCurveSegment::arc(center, normal, radius, 0.0, sweepAngle, 0.0, 1.0);
    // Takes out the part of the start vector along the normal, leaving its direction in the arc's
    // plane: (1, 0, 1) about z becomes (1, 0, 0). A start vector along the normal leaves nothing
    // to start from, and the arc is not drawn.
    OdGeVector3d start = startVector - arc.normal * arc.normal.dotProduct(startVector);
    if (start.isZeroLength())
        return;
    arc.xAxis = start.normal();
    std::vector<OdGeCurveSegment> pieces;
    if (arc.transformBy(modelToWorld(), pieces)) {
        const OdGeCurveSegment& w = pieces.front();
        m_sink->arc(w.center, w.radius, w.normal, w.xAxis, w.sweep, m_traits);
        return;
    }
    // A non-uniform scaling makes the arc an ellipse: it goes as a polyline.
    std::vector<OdGePoint3d> points;
    // Each piece begins where the one before it ended, so only the first gives its start point: 8
    // pieces make 9 points.
    for (const OdGeCurveSegment& piece : pieces) {
        if (points.empty())
            points.push_back(piece.p0);
        points.push_back(piece.p1);
    }
    m_sink->polyline(points.data(), static_cast<OdUInt32>(points.size()), m_traits);
}

void OdGiSinkWorldDraw::text(const OdGePoint3d& position, const OdGeVector3d& normal,
                             const OdGeVector3d& direction, double height, double width, double oblique,
                             const OdString& msg) {
    OdGeVector3d n = normal.isZeroLength() ? OdGeVector3d::kZAxis : normal.normal();
    OdGeVector3d dir = direction.isZeroLength() ? OdGeMatrix3d::arbitraryXAxis(n) : direction.normal();
    const OdGeVector3d up = n.crossProduct(dir);
    if (up.isZeroLength())
        return;
    // Rebuilds the normal square to the baseline, as odGiTextFrame expects. The direction is kept
    // and the normal gives way: direction x with normal (1, 0, 1) ends with normal z. Where the
    // two are parallel no upright exists, and the text is dropped above.
    n = dir.crossProduct(up.normal());
    const OdGeMatrix3d& m = modelToWorld();
    if (m.isIdentity(OdGeTol(0.0))) {
        m_sink->text(position, dir, n, height, width, oblique, msg, m_traits);
        return;
    }
    // The text's frame goes through the transform whole: a scale that differs along and across
    // the baseline, or a shear, changes the width factor and the lean of the letters too.
    OdGiTextFrame frame = odGiTextFrame(position, dir, n, height, width, oblique);
    // Only the origin and the two axes are needed to read the text back, so the frame is made
    // without its message or font. The axes are vectors and the origin a point, so a move shifts
    // the origin alone.
    frame.origin = m * frame.origin;
    frame.along = m * frame.along;
    frame.up = m * frame.up;
    OdGePoint3d wPosition;
    OdGeVector3d wDir, wNormal;
    double wHeight, wWidth, wOblique;
    // A transform that flattens the text leaves a frame without area, and nothing is sent.
    if (odGiTextOfFrame(frame, wPosition, wDir, wNormal, wHeight, wWidth, wOblique))
        m_sink->text(wPosition, wDir, wNormal, wHeight, wWidth, wOblique, msg, m_traits);
}

double OdGiSinkWorldDraw::deviation() const {
    // A quarter of a pixel, in the coordinates the model transforms take to world ones: their
    // largest scale counts.
    const double pixel = m_sink->pixelSize();
    if (!(pixel > 0.0))
        return 0.0;
    const OdGeMatrix3d& m = modelToWorld();
    double scale = 0.0;
    // The length of a column is the scale of that model axis. With a pixel of 0.4 and a largest
    // scale of 2, the answer is 0.4 / 4 / 2 = 0.05 model units.
    for (int c = 0; c < 3; ++c)
        scale = std::max(scale, std::hypot(m(0, c), m(1, c), m(2, c)));
    return scale > 0.0 && std::isfinite(scale) ? pixel / 4 / scale : 0.0;
}

void OdGiSinkWorldDraw::pushModelTransform(const OdGeMatrix3d& xfm) {
    // The new transform stands on the right, so it applies to points first and the enclosing ones
    // after it. Each entry is thus the whole way to the world, and drawing needs only the top one.
    m_xforms.push_back(m_xforms.back() * xfm);
}

void OdGiSinkWorldDraw::popModelTransform() {
    if (m_xforms.size() > 1)
        m_xforms.pop_back();
}

bool OdGiSinkWorldDraw::isLayerZero(OdDbStub* layer) {
    if (!layer || layer == m_otherLayer)
        return false;
    if (layer == m_layerZero)
        return true;
    // One layer of each answer is remembered, so entities switching between layer zero and one
    // other layer cost no further lookups. A third layer replaces the one with the same answer.
    const bool zero = odDbIsLayerZero(layer);
    (zero ? m_layerZero : m_otherLayer) = layer;
    return zero;
}

void OdGiSinkWorldDraw::draw(const OdGiDrawable* drawable) {
    // The depth limit also ends blocks that contain themselves, which would otherwise recurse
    // without end.
    if (!drawable || m_depth >= kMaxNesting || regenAbort())
        return;
    OdGiGeometrySink::Traits outer = m_traits;
    size_t xforms = m_xforms.size();
    ++m_depth;
    // The traits still hold the enclosing drawable's values here, so whatever setAttributes leaves
    // alone is inherited.
    const OdUInt32 flags = drawable->setAttributes(this);
    // A true colour stands in place of the index, whatever the index says.
    if (m_traits.color == kColorByBlock && !m_traits.trueColor && m_depth > 1) {
        m_traits.color = outer.color;
        m_traits.trueColor = outer.trueColor;
    }
    // An entity on layer zero inside a block takes the layer of the reference: on a reference on
    // layer A it draws on A, while one on layer B keeps B. The cheaper comparisons come first, to
    // spare the lookup. At depth 1 there is no enclosing drawable, and layer zero stays.
    if (m_depth > 1 && outer.layer && m_traits.layer != outer.layer && isLayerZero(m_traits.layer))
        m_traits.layer = outer.layer;
    // A hidden drawable has its attributes read but its worldDraw skipped, so whatever it would
    // nest stays hidden with it.
    if (m_drawInvisible || !(flags & OdGiDrawable::kDrawableIsInvisible))
        drawable->worldDraw(this);
    --m_depth;
    // A drawable that left transforms on the stack does not spill them onto the next one.
    m_xforms.resize(xforms);
    m_traits = outer;
}
