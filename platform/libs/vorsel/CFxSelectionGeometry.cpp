/*
 * Records what a drawable draws as chains of points in the selection plane and answers geometric
 * questions about them. Collect lets the drawable draw into this object, whose sink calls check
 * the layer, count against the budget and append shapes. The queries only read those shapes, so
 * they speak of the last Collect, and of a partial outline if it was cut. Filter, budget and
 * polling therefore have to be set before Collect.
 */
#include "CFxSelectionGeometry.h"

#include "CFxSystemServices.h"

#include "OdDbLayerTableRecord.h"
#include "OdGeAngles.h"
#include "OdGiSinkWorldDraw.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;
// Chords per full turn: the chord of a circle strays from it by less than 0.0004 of its radius.
const int kChordsPerTurn = 128;
// How far a ray or construction line reaches from its base point in an outline: beyond any
// window a selection draws, near enough for distances to stay exact to a fraction of a pixel.
const double kUnboundedReach = 1e10;

// Twice the signed area of the triangle: positive when b lies to the left of the line from o to a,
// zero when the three are in line. For (0,0), (1,0), (0,1) it is 1.
double cross(const OdGePoint2d& o, const OdGePoint2d& a, const OdGePoint2d& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Tests only the box around ab, so it is right just for a point already known to be in line with a
// and b; callers check for a zero cross product first.
bool onSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Whether the closed segments ab and cd share a point.
bool segmentsMeet(const OdGePoint2d& a, const OdGePoint2d& b, const OdGePoint2d& c, const OdGePoint2d& d) {
    // The segments cross properly when the ends of each lie strictly on opposite sides of the
    // other.
    const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // Touching ends and overlaps in line give a zero above and are caught here. This also serves a
    // segment whose ends coincide, which stands for a single point.
    return (d1 == 0 && onSegment(a, c, d)) || (d2 == 0 && onSegment(b, c, d)) ||
           (d3 == 0 && onSegment(c, a, b)) || (d4 == 0 && onSegment(d, a, b));
}

// Even-odd rule; points on the border count as inside.
bool inPolygon(const OdGePoint2d& p, const std::vector<OdGePoint2d>& polygon) {
    // The border is tested first because the crossing count alone would take some border points as
    // outside.
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const OdGePoint2d& a = polygon[i];
        const OdGePoint2d& b = polygon[j];
        if (cross(a, b, p) == 0 && onSegment(p, a, b))
            return true;
        // Counts edges crossed by a ray to the right. Comparing with > on both ends counts a
        // shared corner once and leaves out level edges, so the division never meets a zero. In a
        // square from 0 to 10, the point (5,5) crosses only the side at x = 10.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Whether some edge of the closed polygon meets the chain's segment ab.
bool crossesBorder(const OdGePoint2d& a, const OdGePoint2d& b, const std::vector<OdGePoint2d>& polygon) {
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        if (segmentsMeet(a, b, polygon[j], polygon[i]))
            return true;
    return false;
}

double distanceToSegment(const OdGePoint2d& p, const OdGePoint2d& a, const OdGePoint2d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSq = dx * dx + dy * dy;
    // The clamp holds the foot point on the segment: from (13,4) to the segment (0,0)-(10,0), t is
    // 1.3, becomes 1, and the distance is 5. A segment without length uses t = 0, its start.
    double t = lengthSq > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSq : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

void CFxSelectionGeometry::Collect(const OdGiDrawable* drawable) {
    // The reset comes before the null test, so collecting nothing leaves an empty outline and not
    // the previous one.
    m_shapes.clear();
    m_spent = 0;
    m_cut = false;
    if (!drawable)
        return;
    OdGiSinkWorldDraw draw(this);
    draw.drawAll(drawable);
}

bool CFxSelectionGeometry::Spend() {
    if (m_cut)
        return false;
    // Counted before the test: a budget of 3 lets three primitives through, and the fourth sets
    // the cut. Once cut, nothing more is counted until the next Collect.
    ++m_spent;
    if (m_spent > m_budget) {
        m_cut = true;
    } else if (m_polling && m_spent % kPollEvery == 0) {
        CFxSystemServices* services = GetFxSystemServices();
        m_cut = services && services->PollUserBreak();
    }
    return !m_cut;
}

// No layer, or one whose record does not open as a layer, counts as shown. States stay cached
// across Collect calls, so a layer changed later keeps its first answer in this object.
CFxSelectionGeometry::LayerState CFxSelectionGeometry::StateOf(OdDbStub* layer) {
    if (!layer)
        return kShown;
    const auto found = m_layers.find(layer);
    if (found != m_layers.end())
        return found->second;
    LayerState state = kShown;
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::cast(OdDbObjectId(layer).openObject());
    // Frozen is asked before off because reference() stops only at a frozen layer; a layer that is
    // both must report frozen.
    if (!record.isNull())
        state = record->isFrozen() ? kFrozen : record->isOff() ? kOff : kShown;
    return m_layers.emplace(layer, state).first->second;
}

// Returns true when the reference is dealt with here and false to have its entities gathered. A
// reference on a layer that is merely off goes on, since its entities may lie on other layers.
bool CFxSelectionGeometry::reference(OdDbStub*, const OdGeExtents3d& blockExtents, OdUInt64,
                                     const OdGeMatrix3d& xform, const Traits& traits) {
    if (StateOf(traits.layer) == kFrozen)
        return true;
    // Without a filter or a valid box there is nothing to decide by, so the entities are gathered.
    if (!m_filter || !blockExtents.isValidExtents())
        return false;
    const OdGePoint3d& a = blockExtents.minPoint();
    const OdGePoint3d& b = blockExtents.maxPoint();
    const OdGeMatrix3d toPlane = m_toPlane * xform;
    OdGePoint2d low(HUGE_VAL, HUGE_VAL), high(-HUGE_VAL, -HUGE_VAL);
    // The bits of corner pick low or high for x, y and z. All eight are needed because the
    // transform may turn the box; a unit square turned by 45 degrees gets a box 1.41 wide, so the
    // result can be larger than the contents.
    for (int corner = 0; corner < 8; ++corner) {
        const OdGePoint3d p =
            toPlane * OdGePoint3d(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z);
        low.set(std::min(low.x, p.x), std::min(low.y, p.y));
        high.set(std::max(high.x, p.x), std::max(high.y, p.y));
    }
    switch (m_filter(low, high)) {
    case Nested::kExpand:
        return false;
    case Nested::kSkip:
        return true;
    case Nested::kBox:
        break;
    }
    // The box is a closed but unfilled outline, so distances to it are measured to its edges even
    // from within.
    if (Spend())
        m_shapes.push_back({{low, OdGePoint2d(high.x, low.y), high, OdGePoint2d(low.x, high.y), low}, false});
    return true;
}

OdGePoint2d CFxSelectionGeometry::Flatten(const OdGePoint3d& point) const {
    const OdGePoint3d p = m_toPlane * point;
    return OdGePoint2d(p.x, p.y);
}

void CFxSelectionGeometry::polyline(const OdGePoint3d* points, OdUInt32 count, const Traits& traits) {
    // Shown stands before Spend so that hidden primitives use none of the budget. A polyline costs
    // one, however many points it has.
    if (count == 0 || !Shown(traits) || !Spend())
        return;
    Shape shape;
    shape.points.reserve(count);
    for (OdUInt32 i = 0; i < count; ++i)
        shape.points.push_back(Flatten(points[i]));
    m_shapes.push_back(std::move(shape));
}

void CFxSelectionGeometry::ray(const OdGePoint3d& basePoint, const OdGePoint3d& throughPoint, bool bothWays,
                               const Traits& traits) {
    if (!Shown(traits) || !Spend())
        return;
    const OdGePoint2d a = Flatten(basePoint), b = Flatten(throughPoint);
    const OdGeVector2d along = b - a;
    const double length = along.length();
    // Seen end on, the line is its base point.
    if (!(length > 1e-12)) {
        m_shapes.push_back({{a}, false});
        return;
    }
    // Scales the direction to the full reach: (3,4) has length 5 and becomes (6e9, 8e9).
    const OdGeVector2d reach = along * (kUnboundedReach / length);
    m_shapes.push_back({{bothWays ? a - reach : a, a + reach}, false});
}

void CFxSelectionGeometry::arc(const OdGePoint3d& center, double radius, const OdGeVector3d& normal,
                               const OdGeVector3d& startVector, double sweep, const Traits& traits) {
    if (!Shown(traits) || !Spend())
        return;
    const OdGeVector3d x = startVector * radius;
    // x and y are two radii at right angles, y a quarter turn from x about the normal, so a
    // positive sweep runs anticlockwise seen against the normal.
    const OdGeVector3d y = normal.crossProduct(startVector) * radius;
    const int chords = OdGeAngles::pieces(sweep, kChordsPerTurn, 4, kChordsPerTurn);
    Shape shape;
    shape.points.reserve(chords + 1);
    for (int i = 0; i <= chords; ++i) {
        // Each angle is worked out from i, so rounding does not build up and the last point falls
        // at the full sweep. Points are made in space and then flattened, which turns a tilted
        // circle into an ellipse.
        const double angle = sweep * i / chords;
        shape.points.push_back(Flatten(center + x * std::cos(angle) + y * std::sin(angle)));
    }
    m_shapes.push_back(std::move(shape));
}

void CFxSelectionGeometry::text(const OdGePoint3d& position, const OdGeVector3d& direction,
                                const OdGeVector3d& normal, double height, double widthFactor, double oblique,
                                const OdString& msg, const Traits& traits) {
    if (!Shown(traits) || !Spend())
        return;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    odGiTextBox(msg, height, widthFactor, oblique, traits.font, xMin, xMax, yMin, yMax);
    const OdGeVector3d up = normal.crossProduct(direction);
    Shape shape;
    // Filled, so that a pick between the letters finds the text.
    shape.filled = true;
    // The first corner is repeated at the end because the queries walk the segments between
    // neighbouring points and do not close a shape themselves.
    for (const auto& corner :
         {std::make_pair(xMin, yMin), std::make_pair(xMax, yMin), std::make_pair(xMax, yMax),
          std::make_pair(xMin, yMax), std::make_pair(xMin, yMin)})
        shape.points.push_back(Flatten(position + direction * corner.first + up * corner.second));
    m_shapes.push_back(std::move(shape));
}

void CFxSelectionGeometry::fill(const OdGePoint3d* points, const OdUInt32* counts, OdUInt32 loops,
                                const Traits& traits) {
    // Each loop is an area of its own: a pick inside it finds the fill.
    if (!Shown(traits) || !Spend())
        return;
    // points moves on by the count of the loop just done before i grows, also after continue:
    // counts of 4, 0 and 3 start at points 0, 4 and 4.
    for (OdUInt32 i = 0; i < loops; points += counts[i], ++i) {
        if (counts[i] == 0)
            continue;
        Shape shape;
        // One or two points enclose no area and count only as a line.
        shape.filled = counts[i] > 2;
        shape.points.reserve(counts[i] + 1);
        for (OdUInt32 k = 0; k < counts[i]; ++k)
            shape.points.push_back(Flatten(points[k]));
        shape.points.push_back(shape.points.front());
        m_shapes.push_back(std::move(shape));
    }
}

bool CFxSelectionGeometry::IsInside(const std::vector<OdGePoint2d>& polygon) const {
    // An empty outline is not inside anything; without this test the loops would find no point
    // outside and answer true.
    if (polygon.size() < 3 || m_shapes.empty())
        return false;
    for (const Shape& shape : m_shapes) {
        for (const OdGePoint2d& p : shape.points)
            if (!inPolygon(p, polygon))
                return false;
        // A concave polygon may cut between two points that both lie inside it.
        for (size_t i = 1; i < shape.points.size(); ++i)
            for (size_t k = 0, j = polygon.size() - 1; k < polygon.size(); j = k++) {
                // Only proper crossings count here, unlike in segmentsMeet: an outline that
                // touches the border or runs along it is still inside.
                const double d1 = cross(polygon[j], polygon[k], shape.points[i - 1]);
                const double d2 = cross(polygon[j], polygon[k], shape.points[i]);
                const double d3 = cross(shape.points[i - 1], shape.points[i], polygon[j]);
                const double d4 = cross(shape.points[i - 1], shape.points[i], polygon[k]);
                if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
                    return false;
            }
    }
    return true;
}

bool CFxSelectionGeometry::Touches(const std::vector<OdGePoint2d>& polygon) const {
    if (polygon.size() < 3)
        return false;
    for (const Shape& shape : m_shapes) {
        for (const OdGePoint2d& p : shape.points)
            if (inPolygon(p, polygon))
                return true;
        for (size_t i = 1; i < shape.points.size(); ++i)
            if (crossesBorder(shape.points[i - 1], shape.points[i], polygon))
                return true;
        // With no point inside and no edge met, the polygon can still lie wholly within a filled
        // shape; one of its corners is then enough to tell.
        if (shape.filled && inPolygon(polygon.front(), shape.points))
            return true;
    }
    return false;
}

bool CFxSelectionGeometry::IsCutBy(const std::vector<OdGePoint2d>& chain) const {
    for (const Shape& shape : m_shapes) {
        // A shape of one point has no segments for the loop below, so it is tested as a segment
        // from the point to itself.
        if (shape.points.size() == 1) {
            for (size_t k = 1; k < chain.size(); ++k)
                if (segmentsMeet(shape.points[0], shape.points[0], chain[k - 1], chain[k]))
                    return true;
            continue;
        }
        for (size_t i = 1; i < shape.points.size(); ++i)
            for (size_t k = 1; k < chain.size(); ++k)
                if (segmentsMeet(shape.points[i - 1], shape.points[i], chain[k - 1], chain[k]))
                    return true;
    }
    return false;
}

double CFxSelectionGeometry::DistanceTo(const OdGePoint2d& point) const {
    // Stays infinite for an empty outline, so it fails a comparison with any finite reach.
    double best = HUGE_VAL;
    for (const Shape& shape : m_shapes) {
        if (shape.filled && inPolygon(point, shape.points))
            return 0.0;
        if (shape.points.size() == 1)
            best = std::min(best, distanceToSegment(point, shape.points[0], shape.points[0]));
        for (size_t i = 1; i < shape.points.size(); ++i)
            best = std::min(best, distanceToSegment(point, shape.points[i - 1], shape.points[i]));
    }
    return best;
}

std::vector<OdGePoint2d> CFxSelectionGeometry::Window(const OdGePoint2d& a, const OdGePoint2d& b) {
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    const double y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    // The corners run anticlockwise from the lowest, whichever way the window was dragged. The
    // first is not repeated, as the polygon tests join last to first.
    return {OdGePoint2d(x0, y0), OdGePoint2d(x1, y0), OdGePoint2d(x1, y1), OdGePoint2d(x0, y1)};
}

bool CFxSelectionGeometry::BoxInside(const OdGePoint2d& low, const OdGePoint2d& high,
                                     const std::vector<OdGePoint2d>& polygon) {
    if (polygon.size() < 3)
        return false;
    const std::vector<OdGePoint2d> box = Window(low, high);
    // crossesBorder also counts touching, so a box flush with the polygon's border is not inside,
    // which is stricter than IsInside. Testing the edges as well as the corners catches a concave
    // polygon that cuts into the box.
    for (size_t i = 0; i < box.size(); ++i)
        if (!inPolygon(box[i], polygon) || crossesBorder(box[i], box[(i + 1) % box.size()], polygon))
            return false;
    return true;
}

double CFxSelectionGeometry::BoxDistance(const OdGePoint2d& point, const OdGePoint2d& low,
                                         const OdGePoint2d& high) {
    // Each term is how far the point lies beyond a side, or 0 between the sides. For a box from 0
    // to 10 in x and y, the point (13,14) gives 3 and 4, so 5.
    const double dx = std::max({low.x - point.x, 0.0, point.x - high.x});
    const double dy = std::max({low.y - point.y, 0.0, point.y - high.y});
    return std::hypot(dx, dy);
}

CFxSelectionGeometry::NestedFilter CFxSelectionGeometry::NearPoint(const OdGePoint2d& point, double reach) {
    // Point and reach are captured by value because the filter is used after this call has
    // returned.
    return [point, reach](const OdGePoint2d& low, const OdGePoint2d& high) {
        if (BoxDistance(point, low, high) > reach)
            return Nested::kSkip;
        // Distance to the farthest corner. With reach 5 from (0,0), a box (1,1)-(3,3) has it at
        // 4.24 and stands as its box; (1,1)-(6,6) has it at 8.49 and is expanded.
        const double dx = std::max(point.x - low.x, high.x - point.x);
        const double dy = std::max(point.y - low.y, high.y - point.y);
        return std::hypot(dx, dy) <= reach ? Nested::kBox : Nested::kExpand;
    };
}
