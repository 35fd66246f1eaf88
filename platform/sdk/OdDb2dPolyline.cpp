/*
 * Keeps a planar polyline whose points are separate vertex entities: a vertex supplies x and y,
 * while the polyline supplies the elevation and the normal that place them in the world. Reading,
 * drawing and grips go through these shared plane values, and transformBy rewrites the vertices
 * and the plane together. splineFit turns the existing points into control vertices and appends
 * computed fit vertices, with the flags and curve type recording which kind of fit it was. Widths
 * come from the vertex or, where it has none, from the polyline's defaults.
 */
#include "OdDb2dPolyline.h"
#include "OdGeNurbCurve3d.h"
#include "OdDbFieldIo.h"

#include "OdDbEntityShapes.h"
#include "OdDbOcs.h"
#include "OdGePoint2d.h"
#include "OdDbUnitNormal.h"

#include <algorithm>
#include <cmath>
#include <vector>

ODDB_DEFINE_MEMBERS(OdDb2dPolyline, OdDbCurve)

OdDbObjectId OdDb2dPolyline::appendVertex(OdDb2dVertex* vertex) {
    return appendVertexEntity(vertex);
}

std::vector<OdDb2dVertexPtr> OdDb2dPolyline::vertices() const {
    return verticesOf<OdDb2dVertex>();
}

namespace {
// Points along the spline: segments per span, both ends included for an open curve.
std::vector<OdGePoint2d> splinePoints(std::vector<OdGePoint2d> ctl, int degree, int segments, bool closed) {
    // A curve needs more control points than its degree. An open one is limited to its point count
    // less one, so two points give a straight line; a closed one may use the full count, as its
    // points are repeated below.
    degree = std::min<int>(degree, static_cast<int>(ctl.size()) - 1 + (closed ? 1 : 0));
    degree = std::max(degree, 1);
    std::vector<double> knots;
    if (closed) {
        // Periodic: the first points again after the last, uniform knots.
        for (int i = 0; i < degree; ++i)
            ctl.push_back(ctl[i]);
        // Four points closed as a cubic become seven with knots 0 to 10; the curve runs from knot
        // 3 to knot 7, one span for each original point.
        for (size_t i = 0; i < ctl.size() + degree + 1; ++i)
            knots.push_back(static_cast<double>(i));
    } else {
        // The end knots are repeated degree + 1 times, which makes the curve start and end on its
        // outer control points. Five points as a cubic give 0 0 0 0 1 2 2 2 2, two spans; with 8
        // segments each that is 16 steps and 17 points.
        const int n = static_cast<int>(ctl.size());
        for (int i = 0; i <= degree; ++i)
            knots.push_back(0.0);
        for (int i = 1; i < n - degree; ++i)
            knots.push_back(i);
        for (int i = 0; i <= degree; ++i)
            knots.push_back(n - degree);
    }
    const double t0 = knots[degree], t1 = knots[ctl.size()];
    const int steps = static_cast<int>(std::lround((t1 - t0) * segments));
    std::vector<OdGePoint3d> controls;
    for (const OdGePoint2d& c : ctl)
        controls.emplace_back(c.x, c.y, 0.0);
    const OdGeNurbCurve3d curve(degree, knots, std::move(controls), {});
    std::vector<OdGePoint2d> out;
    // A closed curve leaves out the last point, because it would fall on the first.
    for (int i = 0; i < steps + (closed ? 0 : 1); ++i) {
        // The parameter is kept just below the end knot, and the last point of an open curve is
        // taken from the control point itself, so it is exact.
        const double t = std::min(t0 + (t1 - t0) * i / steps, t1 - 1e-12);
        const OdGePoint3d p = curve.evalPoint(t);
        out.push_back(i == steps ? ctl.back() : OdGePoint2d(p.x, p.y));
    }
    return out;
}
} // namespace

OdResult OdDb2dPolyline::splineFit(OdDb::Poly2dType type, OdInt16 segments) {
    assertWriteEnabled();
    std::vector<OdGePoint2d> ctl;
    // The control points are gathered before anything is changed, so a refused call leaves the
    // polyline as it was. Vertices of an earlier fit are passed over, which lets a fit be repeated
    // from the same control points.
    for (const OdDbVertexPtr& v : m_vertices.vertices(OdDb::kForRead)) {
        const OdDb2dVertex* vertex = static_cast<const OdDb2dVertex*>(v.get());
        const OdDb::Vertex2dType kind = vertex->vertexType();
        if (kind != OdDb::k2dSplineFitVertex && kind != OdDb::k2dCurveFitVertex)
            ctl.emplace_back(vertex->position().x, vertex->position().y);
    }
    if (ctl.size() < 2 || segments < 1)
        return eInvalidInput;
    // This must come before the new vertices are appended, or they would be erased too.
    for (const OdDbVertexPtr& v : m_vertices.vertices(OdDb::kForWrite)) {
        OdDb2dVertex* vertex = static_cast<OdDb2dVertex*>(v.get());
        const OdDb::Vertex2dType kind = vertex->vertexType();
        if (kind == OdDb::k2dSplineFitVertex || kind == OdDb::k2dCurveFitVertex)
            vertex->erase();
        else
            vertex->setVertexType(OdDb::k2dSplineCtlVertex);
    }
    const int degree = type == OdDb::k2dQuadSplinePoly ? 2 : 3;
    for (const OdGePoint2d& p : splinePoints(ctl, degree, segments, isClosed())) {
        OdDb2dVertexPtr fit = OdDb2dVertex::createObject();
        fit->setPosition(OdGePoint3d(p.x, p.y, 0.0));
        fit->setVertexType(OdDb::k2dSplineFitVertex);
        appendVertex(fit);
    }
    // The type follows the requested degree, even where splinePoints had to lower it for want of
    // points.
    setPolyType(degree == 2 ? OdDb::k2dQuadSplinePoly : OdDb::k2dCubicSplinePoly);
    return eOk;
}

OdDb::Poly2dType OdDb2dPolyline::polyType() const {
    assertReadEnabled();
    // The spline flag is tested first and so wins if both flags are set; any curve type but 5
    // counts as cubic.
    if (m_flags & kSplineFit)
        return m_curveType == 5 ? OdDb::k2dQuadSplinePoly : OdDb::k2dCubicSplinePoly;
    return (m_flags & kCurveFit) ? OdDb::k2dFitCurvePoly : OdDb::k2dSimplePoly;
}

void OdDb2dPolyline::setPolyType(OdDb::Poly2dType type) {
    assertWriteEnabled();
    // Clears only the two fit flags, so that the closed and linetype flags survive.
    m_flags = static_cast<OdInt16>(m_flags & ~(kCurveFit | kSplineFit));
    m_curveType = 0;
    if (type == OdDb::k2dFitCurvePoly) {
        m_flags |= kCurveFit;
    } else if (type == OdDb::k2dQuadSplinePoly || type == OdDb::k2dCubicSplinePoly) {
        m_flags |= kSplineFit;
        m_curveType = type == OdDb::k2dQuadSplinePoly ? 5 : 6;
    }
}

double OdDb2dPolyline::defaultStartWidth() const {
    assertReadEnabled();
    return m_defaultStartWidth;
}
void OdDb2dPolyline::setDefaultStartWidth(double width) {
    assertWriteEnabled();
    // With 0.0 as the first argument, std::max gives 0 for NaN as well as for a negative width.
    m_defaultStartWidth = std::max(0.0, width);
}
double OdDb2dPolyline::defaultEndWidth() const {
    assertReadEnabled();
    return m_defaultEndWidth;
}
void OdDb2dPolyline::setDefaultEndWidth(double width) {
    assertWriteEnabled();
    m_defaultEndWidth = std::max(0.0, width);
}

OdGePoint3d OdDb2dPolyline::vertexPosition(const OdDb2dVertex* vertex) const {
    // The vertex's own z is ignored; the polyline's elevation stands in its place.
    OdGePoint3d p = vertex->position();
    return odDbOcsToWcs(OdGePoint3d(p.x, p.y, m_elevation), m_normal);
}

void OdDb2dPolyline::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDb2dPolyline"));
    filer->wrInt16(66, 1);
    // Only z carries meaning in this point: it is the elevation, and dxfInFields reads back
    // nothing else from it.
    filer->wrPoint3d(10, OdGePoint3d(0.0, 0.0, m_elevation));
    if (m_thickness != 0.0)
        filer->wrDouble(39, m_thickness);
    filer->wrInt16(70, m_flags);
    if (m_defaultStartWidth != 0.0)
        filer->wrDouble(40, m_defaultStartWidth);
    if (m_defaultEndWidth != 0.0)
        filer->wrDouble(41, m_defaultEndWidth);
    if (m_curveType != 0)
        filer->wrInt16(75, m_curveType);
    if (!odDbIsWorldNormal(m_normal))
        filer->wrVector3d(210, m_normal);
}

OdResult OdDb2dPolyline::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbEntity::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDb2dPolyline"));
    // The writer leaves out groups that hold their default, so the fields must be reset here or
    // old values would remain where a group is absent.
    m_flags = m_curveType = 0;
    m_elevation = m_thickness = m_defaultStartWidth = m_defaultEndWidth = 0.0;
    m_normal = OdGeVector3d::kZAxis;
    while (!filer->atEndOfObject()) {
        switch (filer->nextItem()) {
        case 66:
            filer->rdInt16(); // "vertices follow": always so
            break;
        case 10:
            m_elevation = filer->rdPoint3d().z;
            break;
        case 39:
            m_thickness = filer->rdDouble();
            break;
        case 70:
            // The 3D flag is dropped, since this class is always planar: 9 is read as 1, closed.
            m_flags = static_cast<OdInt16>(filer->rdInt16() & ~k3dPolyline);
            break;
        case 40:
            m_defaultStartWidth = std::max(0.0, filer->rdDouble());
            break;
        case 41:
            m_defaultEndWidth = std::max(0.0, filer->rdDouble());
            break;
        case 75:
            m_curveType = filer->rdInt16();
            break;
        case 210:
            m_normal = odDbReadUnitNormal(filer->rdVector3d());
            break;
        default:
            break;
        }
    }
    return eOk;
}

OdGePoint3d OdDb2dPolyline::worldPointOf(const OdDbKeptVertex& vertex) const {
    return odDbOcsToWcs(OdGePoint3d(vertex.position.x, vertex.position.y, m_elevation), m_normal);
}

std::pair<double, double> OdDb2dPolyline::widthsOf(const OdDbKeptVertex& vertex) const {
    // One width other than zero makes both the vertex's own: 0 and 2 taper from a point, without
    // taking the default start width.
    const bool own = vertex.startWidth != 0.0 || vertex.endWidth != 0.0;
    return own ? std::make_pair(vertex.startWidth, vertex.endWidth)
               : std::make_pair(m_defaultStartWidth, m_defaultEndWidth);
}

bool OdDb2dPolyline::drawsWide() const {
    // A point takes its own widths, or the polyline's defaults where it has none.
    const KeptSummary& summary = keptSummary();
    return summary.anyWidth ||
           (summary.anyWithoutOwnWidth && (m_defaultStartWidth > 0.0 || m_defaultEndWidth > 0.0));
}

bool OdDb2dPolyline::worldDraw(OdGiWorldDraw* wd) const {
    assertReadEnabled();
    if (!drawsWide())
        return OdDbVertexListCurve::worldDraw(wd);
    // One pair for each vertex that is not a spline control vertex, in vertex order, to go with
    // the segments that start there.
    std::vector<std::pair<double, double>> widths;
    for (const OdDbKeptVertex& v : m_vertices.kept())
        if (isOwnVertex(v) && !(v.flags & OdDb2dVertex::kSplineControl))
            widths.push_back(widthsOf(v));
    OdGeCurveSegments segments;
    buildSegments(segments);
    odDbDrawWideSegments(wd, segments, widths, m_normal, (m_flags & kClosed) != 0);
    return true;
}

OdResult OdDb2dPolyline::transformBy(const OdGeMatrix3d& xform) {
    assertReadEnabled();
    std::vector<OdDbVertexPtr> verts = m_vertices.vertices(OdDb::kForWrite);
    bool bulges = false;
    for (const OdDbVertexPtr& v : verts)
        bulges = bulges || OdDb2dVertex::cast(v)->bulge() != 0.0;
    // A bulge is a circular arc, which an uneven scale would turn into an ellipse that no bulge
    // can express. This and the next test return before any value is changed.
    if (bulges && !xform.isUniScaledOrtho())
        return eNotApplicable;
    OdGeVector3d normal = odDbTransformedNormal(m_normal, xform);
    if (normal.isZeroLength())
        return eNotApplicable;
    assertWriteEnabled();
    // A transform that is not uniform has no single factor, so widths and thickness then stay as
    // they are.
    double scale = xform.isUniScaledOrtho() ? xform.scale() : 1.0;
    // Serves a polyline without vertices, by carrying the plane's own origin point; otherwise the
    // first vertex sets the elevation. Moving up by 3 in the world plane takes elevation 5 to 8,
    // with x and y unchanged.
    double elevation = odDbWcsToOcs(xform * odDbOcsToWcs(OdGePoint3d(0, 0, m_elevation), m_normal), normal).z;
    for (size_t i = 0; i < verts.size(); ++i) {
        OdDb2dVertex* v = static_cast<OdDb2dVertex*>(verts[i].get());
        OdGePoint3d p = odDbWcsToOcs(xform * vertexPosition(v), normal);
        if (i == 0)
            elevation = p.z;
        v->setPosition(OdGePoint3d(p.x, p.y, 0.0));
        v->setStartWidth(v->startWidth() * scale);
        v->setEndWidth(v->endWidth() * scale);
    }
    // The plane is stored only now, because vertexPosition still needs the old elevation and
    // normal for each vertex in the loop.
    m_elevation = elevation;
    m_thickness *= scale;
    m_defaultStartWidth *= scale;
    m_defaultEndWidth *= scale;
    m_normal = normal;
    return eOk;
}

OdResult OdDb2dPolyline::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    for (const OdDbKeptVertex& v : m_vertices.kept())
        if (isOwnVertex(v))
            grips.append(worldPointOf(v));
    return eOk;
}

OdResult OdDb2dPolyline::moveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
    // The offset is turned into the polyline's plane and only its x and y are used, so vertices
    // cannot leave the plane: with the world normal, (1, 2, 5) moves them by (1, 2).
    OdGeVector3d inPlane = odDbWcsToOcs(offset, m_normal);
    return moveVerticesAt(indices, [&](OdDbVertex* vertex) {
        OdDb2dVertex* v = static_cast<OdDb2dVertex*>(vertex);
        OdGePoint3d p = v->position();
        v->setPosition(OdGePoint3d(p.x + inPlane.x, p.y + inPlane.y, p.z));
    });
}
