/*
 * Keeps a lightweight polyline as 2D vertices in object coordinates, with one elevation and one
 * normal for all of them. Points go to world coordinates through worldPoint, and visitSegments
 * builds lines and arcs from them and the bulges for drawing and measuring. The measured box is
 * cached, so a method that changes the geometry calls forgetBox after assertWriteEnabled. Index
 * and value checks mostly come before assertWriteEnabled, so that a refused call changes nothing.
 */
#include "OdDbPolyline.h"

#include "OdWorkAnswer.h"
#include "OdDbDrawnCount.h"
#include "OdDbFieldIo.h"

#include "OdDb2dPolyline.h"
#include "OdDbUndoHistory.h"

#include "OdDbEntityShapes.h"
#include "OdDbOcs.h"
#include "OdDbUnitNormal.h"

#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbPolyline, OdDbCurve)

namespace {
const OdDbDrawnCount kVertices("LWPOLYLINE", "vertices");
// These are bits of group 70. The flags are read and written whole and the setters touch just
// their own bit, so other bits of a file last through a save.
const OdInt16 kClosed = 1;
const OdInt16 kPlinegen = 128;
} // namespace

// The common index check. Methods that change a vertex call it for its exception alone, before
// they open the object for writing.
const OdDbPolyline::Vertex& OdDbPolyline::vertexAt(unsigned index) const {
    assertReadEnabled();
    if (index >= m_vertices.size())
        throw OdError(eInvalidIndex);
    return m_vertices[index];
}

// The elevation serves as the z of each vertex in the plane of the normal.
OdGePoint3d OdDbPolyline::worldPoint(const Vertex& v) const {
    return odDbOcsToWcs(OdGePoint3d(v.point.x, v.point.y, m_elevation), m_normal);
}

unsigned OdDbPolyline::numVerts() const {
    assertReadEnabled();
    return static_cast<unsigned>(m_vertices.size());
}

void OdDbPolyline::addVertexAt(unsigned index, const OdGePoint2d& point, double bulge, double startWidth,
                               double endWidth) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(bulge))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    forgetBox();
    Vertex v;
    v.point = point;
    v.bulge = bulge;
    // A negative width becomes 0, and so does NaN, because std::max returns its first argument
    // when the comparison fails.
    v.startWidth = std::max(0.0, startWidth);
    v.endWidth = std::max(0.0, endWidth);
    // An index past the end appends: 9 in a polyline of three vertices becomes 3.
    if (index > m_vertices.size())
        index = static_cast<unsigned>(m_vertices.size());
    m_vertices.insert(m_vertices.begin() + index, v);
}

void OdDbPolyline::removeVertexAt(unsigned index) {
    vertexAt(index);
    assertWriteEnabled();
    forgetBox();
    m_vertices.erase(m_vertices.begin() + index);
}

// The count matters only with reuse, and it can shorten the list but not lengthen it: reset(true,
// 10) on four vertices keeps four. Flags, elevation and normal stay as they are.
void OdDbPolyline::reset(bool reuse, unsigned numVerts) {
    assertWriteEnabled();
    forgetBox();
    if (!reuse)
        m_vertices.clear();
    else if (numVerts < m_vertices.size())
        m_vertices.resize(numVerts);
}

void OdDbPolyline::getPointAt(unsigned index, OdGePoint2d& point) const {
    point = vertexAt(index).point;
}

void OdDbPolyline::getPointAt(unsigned index, OdGePoint3d& point) const {
    point = worldPoint(vertexAt(index));
}

void OdDbPolyline::setPointAt(unsigned index, const OdGePoint2d& point) {
    vertexAt(index);
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    forgetBox();
    m_vertices[index].point = point;
}

double OdDbPolyline::getBulgeAt(unsigned index) const {
    return vertexAt(index).bulge;
}

void OdDbPolyline::setBulgeAt(unsigned index, double bulge) {
    vertexAt(index);
    if (!std::isfinite(bulge))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    forgetBox();
    m_vertices[index].bulge = bulge;
}

void OdDbPolyline::getWidthsAt(unsigned index, double& startWidth, double& endWidth) const {
    const Vertex& v = vertexAt(index);
    startWidth = v.startWidth;
    endWidth = v.endWidth;
}

void OdDbPolyline::setWidthsAt(unsigned index, double startWidth, double endWidth) {
    vertexAt(index);
    assertWriteEnabled();
    forgetBox();
    m_vertices[index].startWidth = std::max(0.0, startWidth);
    m_vertices[index].endWidth = std::max(0.0, endWidth);
}

OdDbPolyline::SegType OdDbPolyline::segType(unsigned index) const {
    assertReadEnabled();
    size_t n = m_vertices.size();
    if (n == 0)
        return kEmpty;
    if (n == 1)
        return kPoint;
    // The last vertex starts a segment only when the polyline is closed. With four open vertices
    // index 3 is empty; closed, it runs from vertex 3 back to vertex 0.
    if (index >= n || (index == n - 1 && !isClosed()))
        return kEmpty;
    const Vertex& a = m_vertices[index];
    const Vertex& b = m_vertices[(index + 1) % n];
    // Tested before the bulge, so two equal points are coincident even if the bulge is not 0.
    if (a.point.isEqualTo(b.point))
        return kCoincident;
    return std::fabs(a.bulge) < 1e-12 ? kLine : kArc;
}

// Any bulge other than exactly 0 counts, even one that segType takes for a line, and so does the
// unused bulge of an open polyline's last vertex.
bool OdDbPolyline::hasBulges() const {
    assertReadEnabled();
    for (const Vertex& v : m_vertices)
        if (v.bulge != 0.0)
            return true;
    return false;
}

bool OdDbPolyline::hasWidth() const {
    assertReadEnabled();
    for (const Vertex& v : m_vertices)
        if (v.startWidth != 0.0 || v.endWidth != 0.0)
            return true;
    return false;
}

bool OdDbPolyline::worldDraw(OdGiWorldDraw* wd) const {
    if (!hasWidth())
        return OdDbCurve::worldDraw(wd);
    OdGeCurveSegments segments;
    buildSegments(segments);
    std::vector<std::pair<double, double>> widths;
    // One pair for each vertex, so an open polyline has one more pair than it has segments.
    for (const Vertex& v : m_vertices)
        widths.emplace_back(v.startWidth, v.endWidth);
    odDbDrawWideSegments(wd, segments, widths, m_normal, isClosed());
    return true;
}

namespace {
// Vertices past which a polyline is measured as it is read.
constexpr size_t kMeasuredWhenRead = 4096;
} // namespace

OdResult OdDbPolyline::getGeomExtents(OdGeExtents3d& extents) const {
    assertReadEnabled();
    // The normal and elevation are compared by value, so a change to either leads to a new
    // measurement even if forgetBox was not called. The result code is kept with the box, so a
    // failed measurement is remembered too.
    const bool samePlane = m_kept.normal.x == m_normal.x && m_kept.normal.y == m_normal.y &&
                           m_kept.normal.z == m_normal.z && m_kept.elevation == m_elevation;
    if (m_kept.known && samePlane) {
        extents = m_kept.box;
        return m_kept.result;
    }
    m_kept.result = measure(extents);
    m_kept.box = extents;
    m_kept.normal = m_normal;
    m_kept.elevation = m_elevation;
    m_kept.known = true;
    return m_kept.result;
}

OdResult OdDbPolyline::measure(OdGeExtents3d& extents) const {
    // Widths make the drawn shape larger than its centre line, so a wide polyline is left to the
    // base class and a thin one uses its drawn box.
    if (hasWidth())
        return OdDbCurve::getGeomExtents(extents);
    extents = drawnBox();
    return extents.isValidExtents() ? eOk : eInvalidExtents;
}

// An empty polyline has the constant width 0. When the answer is false, the width still holds the
// first vertex's start width.
bool OdDbPolyline::getConstantWidth(double& width) const {
    assertReadEnabled();
    width = m_vertices.empty() ? 0.0 : m_vertices.front().startWidth;
    for (const Vertex& v : m_vertices)
        if (v.startWidth != width || v.endWidth != width)
            return false;
    return true;
}

void OdDbPolyline::setConstantWidth(double width) {
    assertWriteEnabled();
    forgetBox();
    for (Vertex& v : m_vertices)
        v.startWidth = v.endWidth = std::max(0.0, width);
    // Lets dxfOutFields write one group 43 in place of widths for each vertex.
    m_constantWidthForm = true;
}

bool OdDbPolyline::isClosed() const {
    assertReadEnabled();
    return (m_flags & kClosed) != 0;
}

void OdDbPolyline::setClosed(bool closed) {
    assertWriteEnabled();
    forgetBox();
    m_flags = static_cast<OdInt16>(closed ? (m_flags | kClosed) : (m_flags & ~kClosed));
}

bool OdDbPolyline::hasPlinegen() const {
    assertReadEnabled();
    return (m_flags & kPlinegen) != 0;
}

void OdDbPolyline::setPlinegen(bool plinegen) {
    assertWriteEnabled();
    forgetBox();
    m_flags = static_cast<OdInt16>(plinegen ? (m_flags | kPlinegen) : (m_flags & ~kPlinegen));
}

void OdDbPolyline::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbPolyline"));
    filer->wrInt32(90, static_cast<OdInt32>(m_vertices.size()));
    filer->wrInt16(70, m_flags);
    double width = 0.0;
    // Both conditions are needed: equal widths that were set one by one still go out as 40 and 41,
    // and a later change to one vertex turns group 43 off although the form is still marked.
    bool constant = getConstantWidth(width) && m_constantWidthForm;
    if (constant)
        filer->wrDouble(43, width);
    if (m_elevation != 0.0)
        filer->wrDouble(38, m_elevation);
    if (m_thickness != 0.0)
        filer->wrDouble(39, m_thickness);
    // Identifiers are written for all vertices or for none, so one that is not 0 brings out the
    // zeros of the others too.
    bool ids = false;
    for (const Vertex& v : m_vertices)
        ids = ids || v.id != 0;
    for (const Vertex& v : m_vertices) {
        filer->wrPoint2d(10, v.point);
        if (ids)
            filer->wrInt32(91, v.id);
        // Widths the reader would take as 0 anyway are left out, as other writers do.
        if (!constant && (v.startWidth != 0.0 || v.endWidth != 0.0)) {
            filer->wrDouble(40, v.startWidth);
            filer->wrDouble(41, v.endWidth);
        }
        if (v.bulge != 0.0)
            filer->wrDouble(42, v.bulge);
    }
    // The reader starts from the z axis, so a world normal can be left out.
    if (!odDbIsWorldNormal(m_normal))
        filer->wrVector3d(210, m_normal);
}

OdResult OdDbPolyline::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbPolyline"));
    // The writer leaves out groups that hold defaults, so the old values must go first; otherwise
    // a missing 38, 39 or 210 would keep what the object had before.
    m_vertices.clear();
    m_flags = 0;
    m_elevation = m_thickness = 0.0;
    m_normal = OdGeVector3d::kZAxis;
    m_constantWidthForm = false;
    double constantWidth = 0.0;
    // Per-vertex groups before the first 10 have no vertex to go to and are stepped over.
    auto last = [&]() -> Vertex* { return m_vertices.empty() ? nullptr : &m_vertices.back(); };
    while (!filer->atEndOfObject()) {
        int code = filer->nextItem();
        switch (code) {
        case 90: {
            OdInt32 n = filer->rdInt32();
            // The count just reserves memory, and within bounds, so that a wrong number cannot ask
            // for a huge block. The vertices themselves come from the groups 10.
            if (n > 0 && n < 1000000)
                m_vertices.reserve(static_cast<size_t>(n));
            break;
        }
        case 70:
            m_flags = filer->rdInt16();
            break;
        case 43:
            constantWidth = std::max(0.0, filer->rdDouble());
            m_constantWidthForm = true;
            break;
        case 38:
            m_elevation = filer->rdDouble();
            break;
        case 39:
            m_thickness = filer->rdDouble();
            break;
        case 210:
            m_normal = odDbReadUnitNormal(filer->rdVector3d());
            break;
        case 10: {
            Vertex v;
            v.point = filer->rdPoint2d();
            // Each vertex starts with the constant width read so far, and its own 40 and 41 then
            // replace it.
            v.startWidth = v.endWidth = constantWidth;
            m_vertices.push_back(v);
            break;
        }
        case 91:
            if (Vertex* v = last())
                v->id = filer->rdInt32();
            break;
        case 40:
            if (Vertex* v = last())
                v->startWidth = std::max(0.0, filer->rdDouble());
            break;
        case 41:
            if (Vertex* v = last())
                v->endWidth = std::max(0.0, filer->rdDouble());
            break;
        case 42:
            if (Vertex* v = last()) {
                double b = filer->rdDouble();
                // A bulge that is not finite becomes 0, which makes the segment straight;
                // addVertexAt refuses such a value instead.
                v->bulge = std::isfinite(b) ? b : 0.0;
            }
            break;
        default:
            break;
        }
    }
    // This must come before the measurement below, which would otherwise return the box of the old
    // vertices.
    forgetBox();
    kVertices.take(m_vertices.size());
    // A long polyline is measured now, while the read lets the window answer, so that the first
    // zoom and paint find its box.
    if (m_vertices.size() >= kMeasuredWhenRead) {
        OdGeExtents3d box;
        getGeomExtents(box);
    }
    return eOk;
}

// Visits the segments from the given one on until the visitor returns false. Segment i covers the
// parameters i to i + 1, so in a closed polyline of four vertices the last one goes from vertex 3
// to vertex 0 over 3 to 4.
void OdDbPolyline::visitSegments(const std::function<bool(const OdGeCurveSegment&)>& visit,
                                 size_t first) const {
    assertReadEnabled();
    const size_t n = m_vertices.size();
    if (n < 2)
        return;
    const bool closed = (m_flags & kClosed) != 0;
    const size_t count = closed ? n : n - 1;
    if (first >= count)
        return;
    OdGePoint3d from = worldPoint(m_vertices[first]);
    for (size_t i = first; i < count; ++i) {
        odWorkStep();
        const OdGePoint3d to = worldPoint(m_vertices[(i + 1) % n]);
        OdGeCurveSegment s =
            OdGeCurveSegment::fromBulge(from, to, m_vertices[i].bulge, m_normal, double(i), double(i + 1));
        // Only the free ends of an open polyline may be extended; a closed one has none.
        s.extendsBefore = !closed && i == 0;
        s.extendsAfter = !closed && i + 1 == count;
        if (!visit(s))
            return;
        // Carrying the end point over means each shared vertex is converted once.
        from = to;
    }
}

void OdDbPolyline::buildSegments(OdGeCurveSegments& segments) const {
    // Made in place, the chain of a long polyline is held once.
    segments.reserve(segments.size() + m_vertices.size());
    visitSegments(
        [&](const OdGeCurveSegment& s) {
            segments.push_back(s);
            return true;
        },
        0);
}

OdResult OdDbPolyline::transformBy(const OdGeMatrix3d& xform) {
    assertReadEnabled();
    // A bulge describes a circular arc, which uneven scaling would turn into an ellipse. Straight
    // polylines accept such a transform.
    if (hasBulges() && !xform.isUniScaledOrtho())
        return eNotApplicable;
    // Mirroring x turns the normal (0,0,1) into (0,0,-1), so the bulges keep their signs and still
    // curve the right way.
    OdGeVector3d normal = odDbTransformedNormal(m_normal, xform);
    if (normal.isZeroLength())
        return eNotApplicable;
    assertWriteEnabled();
    forgetBox();
    double widthScale = xform.isUniScaledOrtho() ? xform.scale() : 1.0;
    // The new elevation waits in a local, because worldPoint needs the old elevation and normal
    // for every vertex in the loop. A move by 5 along z takes elevation 2 to 7.
    double elevation = m_elevation;
    for (size_t i = 0; i < m_vertices.size(); ++i) {
        OdGePoint3d p = odDbWcsToOcs(xform * worldPoint(m_vertices[i]), normal);
        m_vertices[i].point.set(p.x, p.y);
        m_vertices[i].startWidth *= widthScale;
        m_vertices[i].endWidth *= widthScale;
        if (i == 0)
            elevation = p.z;
    }
    // Without vertices the plane is followed through its own point at (0, 0, elevation).
    if (m_vertices.empty())
        elevation = odDbWcsToOcs(xform * odDbOcsToWcs(OdGePoint3d(0, 0, m_elevation), m_normal), normal).z;
    m_elevation = elevation;
    m_thickness *= widthScale;
    m_normal = normal;
    return eOk;
}

OdResult OdDbPolyline::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    for (const Vertex& v : m_vertices)
        grips.append(worldPoint(v));
    return eOk;
}

OdResult OdDbPolyline::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    assertWriteEnabled();
    forgetBox();
    // Vertices can move only within their plane, so the offset is turned into object coordinates
    // and its part along the normal is dropped. Grip numbers equal vertex numbers, as
    // getGripPoints adds one grip for each vertex in order.
    OdGeVector3d inPlane = odDbWcsToOcs(offset, m_normal);
    for (unsigned i = 0; i < indices.size(); ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= m_vertices.size())
            return eInvalidIndex;
        OdGePoint2d& p = m_vertices[static_cast<size_t>(indices[i])].point;
        p.set(p.x + inPlane.x, p.y + inPlane.y);
    }
    return eOk;
}

OdResult OdDbPolyline::convertTo(OdDb2dPolyline* target, bool transferId) {
    assertReadEnabled();
    if (!target)
        return eInvalidInput;
    target->setPropertiesFrom(this);
    target->setNormal(m_normal);
    target->setElevation(m_elevation);
    target->setThickness(m_thickness);
    for (const Vertex& v : m_vertices) {
        OdSmartPtr<OdDb2dVertex> vertex = OdDb2dVertex::createObject();
        // The point stays in object coordinates with z 0, since the target has already received
        // the same normal and elevation.
        vertex->setPosition(OdGePoint3d(v.point.x, v.point.y, 0.0));
        vertex->setStartWidth(v.startWidth);
        vertex->setEndWidth(v.endWidth);
        vertex->setBulge(v.bulge);
        target->appendVertex(vertex);
    }
    if (isClosed())
        target->makeClosed();
    else
        target->makeOpen();
    // The identity is handed over last, when the target is complete.
    return transferId ? OdDbUndoHistory::handOver(this, target) : eOk;
}
