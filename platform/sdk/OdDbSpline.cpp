/*
 * Holds a spline's data and turns it into points for drawing, segments and extents. Setters and
 * dxfInFields store the data as given, and getNurbCurve makes a geometry curve from it whose
 * isValid decides the path taken: a valid curve is evaluated, otherwise a cubic is laid through
 * the fit points. samplePoints is the centre of this, feeding both worldDraw and buildSegments,
 * while getSmoothCurve makes the same choices to give an exact curve over the same parameters.
 * OdGeSamplingBudget sets how finely each is sampled and when a simpler form replaces the curve,
 * so the two methods must keep asking it the same questions.
 */
#include "OdDbSpline.h"
#include "OdDbDrawnCount.h"
#include "OdDbFieldIo.h"

#include "OdDbUnitNormal.h"
#include "OdGeFitCurve.h"
#include "OdGeSamplingBudget.h"
#include "OdGeSmoothCurve.h"
#include "OdGiWorldDraw.h"

#include <algorithm>
#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbSpline, OdDbCurve)

namespace {
const OdDbDrawnCount kControlPoints("SPLINE", "control points");
const OdDbDrawnCount kFitPoints("SPLINE", "fit points");
// Files may claim any count; what they claim only reserves room up to a sane size.
void reserveClaimed(std::vector<double>& v, OdInt32 n) {
    if (n > 0 && n < 100000)
        v.reserve(static_cast<size_t>(n));
}
} // namespace

void OdDbSpline::setNurbsData(int degree, const std::vector<OdGePoint3d>& controlPoints,
                              const std::vector<double>& knots, const std::vector<double>& weights,
                              bool periodic) {
    assertWriteEnabled();
    // The degree is held in 16 bits, so it is clamped before the cast: 40000 becomes 32767 rather
    // than wrapping to a negative number.
    m_degree = static_cast<OdInt16>(std::clamp(degree, 0, 32767));
    m_controlPoints = controlPoints;
    m_knots = knots;
    m_weights = weights;
    // Only the planar and linear bits survive from before; the others are worked out anew, and
    // periodic implies closed. A planar spline (8) given weights and periodic data ends with 8 + 4
    // + 2 + 1 = 15.
    m_flags = static_cast<OdInt16>((m_flags & (kPlanar | kLinear)) | (weights.empty() ? 0 : kRational) |
                                   (periodic ? kPeriodic | kClosed : 0));
}

int OdDbSpline::degree() const {
    assertReadEnabled();
    return m_degree;
}
bool OdDbSpline::isRational() const {
    assertReadEnabled();
    // Goes by the weights and not by the flag: a file may mark a spline rational and give no
    // weights.
    return !m_weights.empty();
}
std::vector<OdGePoint3d> OdDbSpline::controlPoints() const {
    assertReadEnabled();
    return m_controlPoints;
}
std::vector<double> OdDbSpline::knots() const {
    assertReadEnabled();
    return m_knots;
}
std::vector<double> OdDbSpline::weights() const {
    assertReadEnabled();
    return m_weights;
}
std::vector<OdGePoint3d> OdDbSpline::fitPoints() const {
    assertReadEnabled();
    return m_fitPoints;
}
void OdDbSpline::setControlPointAt(int index, const OdGePoint3d& point) {
    // Checked before the write assertion, so a bad index raises eInvalidIndex whatever the open
    // state. The negative test must come first, since a negative index cast to size_t would become
    // a huge one.
    if (index < 0 || static_cast<size_t>(index) >= m_controlPoints.size())
        throw OdError(eInvalidIndex);
    assertWriteEnabled();
    m_controlPoints[static_cast<size_t>(index)] = point;
    m_fitPoints.clear();
    // The end tangents belong to the fit data, so they go with the fit points.
    m_startTangent = m_endTangent = OdGeVector3d();
}

void OdDbSpline::setFitPoints(const std::vector<OdGePoint3d>& points) {
    assertWriteEnabled();
    m_fitPoints = points;
}
OdGeVector3d OdDbSpline::startFitTangent() const {
    assertReadEnabled();
    return m_startTangent;
}
OdGeVector3d OdDbSpline::endFitTangent() const {
    assertReadEnabled();
    return m_endTangent;
}
void OdDbSpline::setFitTangents(const OdGeVector3d& start, const OdGeVector3d& end) {
    assertWriteEnabled();
    m_startTangent = start;
    m_endTangent = end;
}
OdGeVector3d OdDbSpline::normal() const {
    assertReadEnabled();
    return m_normal;
}
void OdDbSpline::setNormal(const OdGeVector3d& normal) {
    // Worked out into a local first, so the stored normal and the planar flag change only once the
    // check and the write assertion are passed.
    OdGeVector3d unit = odDbCheckedUnitNormal(normal);
    assertWriteEnabled();
    m_normal = unit;
    m_flags |= kPlanar;
}

OdGeNurbCurve3d OdDbSpline::getNurbCurve() const {
    assertReadEnabled();
    // Built afresh from the present data at each call, so callers that need it more than once keep
    // it in a local.
    return OdGeNurbCurve3d(m_degree, m_knots, m_controlPoints, m_weights);
}

bool OdDbSpline::isValid() const {
    return getNurbCurve().isValid();
}

double OdDbSpline::startParameter() const {
    const OdGeNurbCurve3d curve = getNurbCurve();
    return curve.isValid() ? curve.startParam() : 0.0;
}

double OdDbSpline::endParameter() const {
    const OdGeNurbCurve3d curve = getNurbCurve();
    return curve.isValid() ? curve.endParam() : 0.0;
}

OdGePoint3d OdDbSpline::evaluate(double t) const {
    const OdGeNurbCurve3d curve = getNurbCurve();
    return curve.isValid() ? curve.evalPoint(t) : OdGePoint3d();
}

bool OdDbSpline::isClosed() const {
    assertReadEnabled();
    // The flag settles it without building a curve; a curve not flagged still counts as closed
    // when its two ends meet within the default tolerance of isEqualTo.
    if ((m_flags & kClosed) != 0)
        return true;
    const OdGeNurbCurve3d curve = getNurbCurve();
    return curve.isValid() &&
           curve.evalPoint(curve.startParam()).isEqualTo(curve.evalPoint(curve.endParam()));
}

bool OdDbSpline::samplePoints(std::vector<OdGePoint3d>& points, std::vector<double>& params) const {
    assertReadEnabled();
    points.clear();
    params.clear();
    const OdGeNurbCurve3d curve = getNurbCurve();
    if (!curve.isValid()) {
        // Given by fit points alone: a cubic through them, straight between them when there are
        // too many to sample each span.
        const size_t spans = m_fitPoints.empty() ? 0 : m_fitPoints.size() - 1;
        const int perSpan = OdGeSamplingBudget::samplesPerSpan(spans);
        if (perSpan == 1) {
            thinFitPoints(points, params);
            // Two fit points make a single span, which is a straight line anyway, so only more
            // spans than one count as a simplification.
            return spans > 1;
        }
        points = odGeFitCurvePoints(m_fitPoints, m_startTangent, m_endTangent, perSpan);
        params.reserve(points.size());
        for (size_t i = 0; i < points.size(); ++i)
            params.push_back(double(i));
        OdGeSamplingBudget::thin(points, params);
        return false;
    }
    const size_t p = static_cast<size_t>(m_degree), n = m_controlPoints.size();
    const int perSpan = OdGeSamplingBudget::splineSamplesPerSpan(curve.spanCount(), m_degree);
    if (perSpan == 0) {
        // Too costly to evaluate: its control polygon, each control point at its Greville
        // abscissa (the mean of the degree knots after it), summed as a sliding window.
        points = m_controlPoints;
        // For degree 2 and knots 0 0 0 1 2 2 2 with 4 control points, the window sums 0, 1, 3 and
        // 4, giving the parameters 0, 0.5, 1.5 and 2.
        double window = 0.0;
        for (size_t j = 1; j <= p; ++j)
            window += m_knots[j];
        for (size_t i = 0; i < n; ++i) {
            // With knots that are not repeated at the ends, the outer means fall outside the
            // curve's range: for knots 0 to 6 and degree 2 the first mean is 1.5 while the range
            // starts at 2. The clamp brings them back.
            params.push_back(std::clamp(window / double(p), curve.startParam(), curve.endParam()));
            window += m_knots[i + p + 1] - m_knots[i + 1];
        }
        OdGeSamplingBudget::thin(points, params);
        return true;
    }
    for (size_t k = p; k < n; ++k) {
        // Repeated knots make spans of no length, which would only repeat one point perSpan times.
        if (!(m_knots[k + 1] > m_knots[k]))
            continue;
        for (int i = 0; i < perSpan; ++i)
            params.push_back(m_knots[k] + (m_knots[k + 1] - m_knots[k]) * i / perSpan);
    }
    // Each span leaves out its own end, as the next span starts there, so the end of the last one
    // is added here. Degree 2, knots 0 0 0 1 2 2 2 and 4 samples a span give 0, 0.25 and so on up
    // to 2, 9 parameters in all.
    params.push_back(m_knots[n]);
    points.reserve(params.size());
    for (double t : params)
        points.push_back(curve.evalPoint(t));
    return false;
}

bool OdDbSpline::getSmoothCurve(OdGeSmoothCurve& smooth) const {
    assertReadEnabled();
    const OdGeNurbCurve3d curve = getNurbCurve();
    if (curve.isValid()) {
        const int perSpan = OdGeSamplingBudget::splineSamplesPerSpan(curve.spanCount(), m_degree);
        // The same test by which samplePoints falls back to the control polygon; a smooth curve
        // here would not match what is drawn.
        if (perSpan == 0)
            return false;
        smooth = OdGeSmoothCurve::nurbs(curve, perSpan);
        return true;
    }
    // Given by fit points alone, sampled perSpan points a span at the parameters 0, 1, 2 ...: the
    // cubic pieces through them, as a curve whose spans run perSpan units each.
    const size_t spans = m_fitPoints.empty() ? 0 : m_fitPoints.size() - 1;
    const int perSpan = OdGeSamplingBudget::samplesPerSpan(spans);
    // One sample a span means that samplePoints draws straight pieces, so there is no smooth form
    // to give.
    if (perSpan <= 1)
        return false;
    const OdGeNurbCurve3d fitted = odGeFitCurveNurbs(m_fitPoints, m_startTangent, m_endTangent, perSpan);
    if (!fitted.isValid())
        return false;
    smooth = OdGeSmoothCurve::nurbs(fitted, perSpan);
    return true;
}

// The fit points that are numbers, a point that repeats the one before left out, each at the
// parameter of its place among them; of more than twice the budget, every so many and the last,
// as OdGeSamplingBudget::thin keeps them. Made in one pass without a copy of them all: a million
// fit points are drawn at every paint.
void OdDbSpline::thinFitPoints(std::vector<OdGePoint3d>& points, std::vector<double>& params) const {
    const size_t n = m_fitPoints.size();
    // The division rounds up, so that the kept points stay within the budget. If the budget were
    // 1000, 2501 points would give (2501 + 999) / 1000 = 3, keeping the points 0, 3, 6 and so on
    // up to 2499.
    const size_t step = n > 2 * OdGeSamplingBudget::kMaxPoints
                            ? (n + OdGeSamplingBudget::kMaxPoints - 1) / OdGeSamplingBudget::kMaxPoints
                            : 1;
    points.reserve(n / step + 2);
    params.reserve(n / step + 2);
    size_t taken = 0;
    const OdGePoint3d* last = nullptr;
    for (const OdGePoint3d& f : m_fitPoints) {
        // One sum tests all three coordinates, since an infinite or NaN term leaves it infinite or
        // NaN. Repeats are measured against the last accepted point, also one that the step left
        // out.
        if (!std::isfinite(f.x + f.y + f.z) || (last && last->distanceTo(f) == 0.0))
            continue;
        if (taken % step == 0) {
            points.push_back(f);
            params.push_back(double(taken));
        }
        last = &f;
        ++taken;
    }
    // Adds the end point when the step passed over it, so the drawn line reaches the true end. The
    // parameter comparison keeps it from being added twice: of 2501 accepted points at step 3,
    // number 2499 was kept last, so number 2500 is added.
    if (last && !params.empty() && params.back() != double(taken - 1)) {
        points.push_back(*last);
        params.push_back(double(taken - 1));
    }
}

void OdDbSpline::buildSegments(OdGeCurveSegments& segments) const {
    std::vector<OdGePoint3d> points;
    std::vector<double> params;
    samplePoints(points, params);
    // Segments are appended to what the caller already has, so the room reserved counts those too.
    segments.reserve(segments.size() + (points.empty() ? 0 : points.size() - 1));
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        OdGeCurveSegment s = OdGeCurveSegment::line(points[i], points[i + 1], params[i], params[i + 1]);
        // A spline ends at its end points; its first and last pieces must not be carried on as
        // endless lines.
        s.extendsBefore = s.extendsAfter = false;
        segments.push_back(s);
    }
}

OdResult OdDbSpline::getGeomExtents(OdGeExtents3d& extents) const {
    assertReadEnabled();
    const OdGeNurbCurve3d curve = getNurbCurve();
    if (curve.isValid()) {
        if (!OdGeSamplingBudget::measuresOnCurve(curve.spanCount(), m_degree)) {
            extents = OdGeExtents3d();
            // Points with an infinite or NaN coordinate are left out so that one of them can't
            // spoil the box; with none left the result is eInvalidExtents.
            for (const OdGePoint3d& c : m_controlPoints)
                if (std::isfinite(c.x + c.y + c.z))
                    extents.addPoint(c);
            return extents.isValidExtents() ? eOk : eInvalidExtents;
        }
    }
    return OdDbCurve::getGeomExtents(extents);
}

bool OdDbSpline::worldDraw(OdGiWorldDraw* wd) const {
    std::vector<OdGePoint3d> points;
    std::vector<double> params;
    if (samplePoints(points, params))
        wd->drewSimplified(kOdGiSimplerCurve);
    else
        wd->addWork(OdGeSamplingBudget::workOf(points.size(), m_controlPoints.empty() ? 3 : m_degree));
    // Fewer than two points draw nothing, which is still a success.
    if (points.size() > 1)
        wd->geometry().polyline(static_cast<OdUInt32>(points.size()), points.data());
    return true;
}

OdResult OdDbSpline::transformBy(const OdGeMatrix3d& xform) {
    assertWriteEnabled();
    for (OdGePoint3d& c : m_controlPoints)
        c.transformBy(xform);
    for (OdGePoint3d& f : m_fitPoints)
        f.transformBy(xform);
    for (OdGeVector3d* tangent : {&m_startTangent, &m_endTangent})
        if (!tangent->isZeroLength()) {
            const OdGeVector3d t = xform * *tangent;
            *tangent = t.isZeroLength() ? OdGeVector3d() : t.normal();
        }
    OdGeVector3d n = xform * m_normal;
    if (!n.isZeroLength())
        m_normal = n.normal();
    return eOk;
}

OdResult OdDbSpline::getGripPoints(OdGePoint3dArray& grips) const {
    assertReadEnabled();
    // Appended to the caller's array, which is not cleared.
    for (const OdGePoint3d& c : m_controlPoints.empty() ? m_fitPoints : m_controlPoints)
        grips.append(c);
    return eOk;
}

void OdDbSpline::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbCurve::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbSpline"));
    // The normal is written only for a spline flagged planar; when it is missing, dxfInFields
    // falls back to the Z axis.
    if (m_flags & kPlanar)
        filer->wrVector3d(210, m_normal);
    filer->wrInt16(70, m_flags);
    filer->wrInt16(71, m_degree);
    // The counts are 16-bit groups; readers go by the lists that follow, not by the counts.
    auto count = [](size_t n) { return static_cast<OdInt16>(std::min<size_t>(n, 32767)); };
    filer->wrInt16(72, count(m_knots.size()));
    filer->wrInt16(73, count(m_controlPoints.size()));
    filer->wrInt16(74, count(m_fitPoints.size()));
    for (int i = 0; i < 3; ++i)
        if (m_hasTolerance[i])
            filer->wrDouble(42 + i, m_tolerances[i]);
    if (!m_startTangent.isZeroLength())
        filer->wrVector3d(12, m_startTangent);
    if (!m_endTangent.isZeroLength())
        filer->wrVector3d(13, m_endTangent);
    // Each list repeats one group code, so the order within it carries the meaning: the first
    // weight belongs to the first control point.
    for (double k : m_knots)
        filer->wrDouble(40, k);
    for (double w : m_weights)
        filer->wrDouble(41, w);
    for (const OdGePoint3d& c : m_controlPoints)
        filer->wrPoint3d(10, c);
    for (const OdGePoint3d& f : m_fitPoints)
        filer->wrPoint3d(11, f);
}

OdResult OdDbSpline::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbCurve::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(ODDB_MARKER("AcDbSpline"));
    // Everything is reset before reading, because the lists below are only appended to and a group
    // missing from the file must leave its default, not an earlier value.
    m_flags = 0;
    m_degree = 3;
    m_knots.clear();
    m_weights.clear();
    m_controlPoints.clear();
    m_fitPoints.clear();
    m_normal = OdGeVector3d::kZAxis;
    m_startTangent = m_endTangent = OdGeVector3d();
    std::fill(std::begin(m_hasTolerance), std::end(m_hasTolerance), false);
    while (!filer->atEndOfObject()) {
        const int code = filer->nextItem();
        switch (code) {
        case 210: {
            OdGeVector3d n = filer->rdVector3d();
            // A normal of zero, infinite or NaN length can't be made a unit vector, so the Z axis
            // set above stays.
            if (!n.isZeroLength() && std::isfinite(n.length()))
                m_normal = n.normal();
            break;
        }
        case 70:
            m_flags = filer->rdInt16();
            break;
        case 71:
            m_degree = filer->rdInt16();
            break;
        case 72:
            // Only reserves room; a negative count is ignored and the knots are counted as they
            // arrive.
            reserveClaimed(m_knots, filer->rdInt16());
            break;
        case 73:
        case 74:
            filer->rdInt16(); // the lists that follow give the counts
            break;
        case 40:
            m_knots.push_back(filer->rdDouble());
            break;
        case 41:
            m_weights.push_back(filer->rdDouble());
            break;
        case 10:
            m_controlPoints.push_back(filer->rdPoint3d());
            break;
        case 11:
            m_fitPoints.push_back(filer->rdPoint3d());
            break;
        case 42:
        case 43:
        case 44: {
            // Maps the codes 42 to 44 to the indices 0 to 2, the reverse of the 42 + i in
            // dxfOutFields.
            const int i = code - 42;
            m_tolerances[i] = filer->rdDouble();
            m_hasTolerance[i] = true;
            break;
        }
        case 12:
        case 13: {
            const bool start = code == 12;
            // Kept at the length the file gives; an infinite or NaN tangent is stored as zero, the
            // same as none given.
            const OdGeVector3d t = filer->rdVector3d();
            (start ? m_startTangent : m_endTangent) = std::isfinite(t.length()) ? t : OdGeVector3d();
            break;
        }
        default:
            break;
        }
    }
    // Weights of a spline that is not marked rational are all 1 in other writers' files.
    if (!(m_flags & kRational))
        m_weights.clear();
    // Comes after the loop because only then are the true lengths of the lists known, whatever the
    // groups 73 and 74 claimed.
    kControlPoints.take(m_controlPoints.size());
    kFitPoints.take(m_fitPoints.size());
    return eOk;
}
