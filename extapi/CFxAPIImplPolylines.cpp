// Polyline operations of the extension API: a spline fit by the drawing library, a smooth curve
// fit through the vertices computed here, the removal of either fit, and erasing every entity of
// the current space.

#include "CFxAPIImpl.h"

#include "CFxDatabase.h"
#include "OdDb2dPolyline.h"
#include "OdDb2dVertex.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbPolyline.h"
#include "OdError.h"
#include "OdGeContext.h"
#include "OdGePoint2d.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;

bool IsFitVertex(const OdDb2dVertex* vertex) {
    const OdDb::Vertex2dType type = vertex->vertexType();
    return type == OdDb::k2dSplineFitVertex || type == OdDb::k2dCurveFitVertex;
}

// The parameter step of the curve fit for a step code.
double StepOf(int code) {
    switch (code) {
    case 0:
        return 0.01;
    case 1:
        return 0.02;
    case 2:
        return 0.04;
    case 4:
        return 0.1;
    case 5:
        return 0.2;
    case 6:
        return 0.5;
    default:
        return 0.05;
    }
}

double PlaneDistance(const OdGePoint2d& a, const OdGePoint2d& b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The fit points of the cardinal curve through the point list: each segment Q1-Q2 sampled at
// t = 0, s, 2s ... below 1, its tangent factor lowered where the segment before is much longer,
// then the end point of the last segment.
std::vector<OdGePoint2d> CardinalFit(const std::vector<OdGePoint2d>& L, double factor, double step) {
    std::vector<OdGePoint2d> fit;
    if (L.size() < 4)
        return fit;
    for (size_t i = 2; i + 2 <= L.size(); ++i) {
        const OdGePoint2d &q0 = L[i - 2], &q1 = L[i - 1], &q2 = L[i], &q3 = L[i + 1];
        const double segment = PlaneDistance(q1, q2);
        const double r = segment == 0.0 ? 0.0 : PlaneDistance(q0, q1) / segment;
        const double k = r > 10 ? factor * 0.1 : r > 5 ? factor * 0.25 : r > 2 ? factor * 0.5 : factor;
        for (double t = 0.0; t < 1.0; t += step) {
            const double t2 = t * t, t3 = t2 * t;
            const double b0 = -k * t + 2 * k * t2 - k * t3;
            const double b1 = 1 + (k - 3) * t2 + (2 - k) * t3;
            const double b2 = k * t + (3 - 2 * k) * t2 + (k - 2) * t3;
            const double b3 = k * t3 - k * t2;
            fit.emplace_back(q0.x * b0 + q1.x * b1 + q2.x * b2 + q3.x * b3,
                             q0.y * b0 + q1.y * b1 + q2.y * b2 + q3.y * b3);
        }
    }
    fit.push_back(L[L.size() - 2]);
    return fit;
}

void AppendFitVertex(OdDb2dPolyline* polyline, const OdGePoint2d& p) {
    OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
    vertex->setPosition(OdGePoint3d(p.x, p.y, 0.0));
    vertex->setVertexType(OdDb::k2dSplineFitVertex);
    polyline->appendVertex(vertex);
    polyline->setPolyType(OdDb::k2dFitCurvePoly);
}

// The vertices the fit starts from: a 2D polyline's plain and control vertices, a lightweight
// polyline's points.
std::vector<OdGePoint2d> ControlPoints(const OdDbObject* object) {
    std::vector<OdGePoint2d> points;
    if (const OdDb2dPolyline* polyline = OdDb2dPolyline::cast(object).get()) {
        for (const OdDb2dVertexPtr& v : polyline->vertices())
            if (!IsFitVertex(v.get()))
                points.emplace_back(v->position().x, v->position().y);
    } else if (const OdDbPolyline* light = OdDbPolyline::cast(object).get()) {
        for (unsigned i = 0; i < light->numVerts(); ++i) {
            OdGePoint2d p;
            light->getPointAt(i, p);
            points.push_back(p);
        }
    }
    return points;
}

// The 2D polyline of an open object: the object itself, or a lightweight polyline made into a 2D
// polyline under the same entity name (a fit needs the vertices as objects). Null for any other
// kind or a failed conversion; `object` then is unchanged.
OdDb2dPolylinePtr As2dPolyline(OdDbObjectPtr& object) {
    if (OdDb2dPolylinePtr polyline = OdDb2dPolyline::cast(object))
        return polyline;
    OdDbPolyline* light = OdDbPolyline::cast(object).get();
    if (!light)
        return OdDb2dPolylinePtr();
    OdDb2dPolylinePtr polyline = OdDb2dPolyline::createObject();
    if (light->convertTo(polyline.get(), true) != eOk)
        return OdDb2dPolylinePtr();
    object = polyline;
    return polyline;
}

bool IsClosedPolyline(const OdDbObject* object) {
    if (const OdDbCurve* curve = OdDbCurve::cast(object).get())
        return curve->isClosed();
    return false;
}

} // namespace

int CFxAPIImpl::GetNamedObjectId(const int64_t* name, OdDbObjectId& id) {
    const int converted = GetObjectId(name, id);
    if (converted != kRtNorm)
        return converted;
    return id.isNull() ? kRtError : kRtNorm;
}

int CFxAPIImpl::OpenPolyline(const int64_t* name, OdDbObjectPtr& object) {
    OdDbObjectId id;
    const int converted = GetNamedObjectId(name, id);
    if (converted != kRtNorm)
        return converted;
    StartUndoGroup();
    object = id.openObject(OdDb::kForWrite);
    return object ? kRtNorm : kRtError;
}

int CFxAPIImpl::PolylineSplineFit(const int64_t* name, int) {
    ClearError();
    CFxDatabase* db = GetDatabaseIfAny();
    if (!db)
        return kRtError;
    OdDbObjectPtr object;
    // The fit is an undo step of its own, as the other conversions are: joined to the step before
    // it, U would take back the command before it too.
    const int opened = OpenPolyline(name, object);
    if (opened != kRtNorm)
        return opened;
    // A polyline drawn as a lightweight one is fitted as a 2D polyline, as the curve fit does:
    // the user asked for a fit of that polyline, whatever form the drawing keeps it in.
    if (!OdDb2dPolyline::cast(object) && !OdDbPolyline::cast(object))
        return kRtError;
    try {
        OdDb2dPolylinePtr polyline = As2dPolyline(object);
        if (!polyline)
            return kRtError;
        return polyline->splineFit(OdDb::k2dCubicSplinePoly, db->getSPLINESEGS()) == eOk ? kRtNorm : kRtError;
    } catch (const OdError&) {
        return kRtError;
    }
}

int CFxAPIImpl::PolylineDecurve(const int64_t* name) {
    ClearError();
    if (!GetDatabaseIfAny())
        return kRtError;
    OdDbObjectPtr object;
    const int opened = OpenPolyline(name, object);
    if (opened != kRtNorm)
        return opened;
    OdDb2dPolyline* polyline = OdDb2dPolyline::cast(object).get();
    if (!polyline || polyline->polyType() == OdDb::k2dSimplePoly)
        return kRtError;
    try {
        for (const OdDb2dVertexPtr& v : polyline->vertices()) {
            v->upgradeOpen();
            if (IsFitVertex(v.get()))
                v->erase();
            else
                v->setVertexType(OdDb::k2dVertex);
        }
        polyline->setPolyType(OdDb::k2dSimplePoly);
    } catch (const OdError&) {
        return kRtError;
    }
    return kRtNorm;
}

int CFxAPIImpl::PolylineDecurveStatus(const int64_t* name) {
    ClearError();
    return PolylineDecurve(name) == kRtNorm ? kRtNorm : kRtError;
}

int CFxAPIImpl::PolylineEdit(const int64_t* name, int stepCode, double factor) {
    ClearError();
    if (!GetDatabaseIfAny() || factor < 0.0 || factor > 1.0)
        return kRtError;
    OdDbObjectPtr object;
    const int opened = OpenPolyline(name, object);
    if (opened != kRtNorm)
        return opened;
    if (!OdDb2dPolyline::cast(object) && !OdDbPolyline::cast(object))
        return kRtError;
    // Fewer than two vertices give no segment to fit: refused before anything changes.
    const std::vector<OdGePoint2d> points = ControlPoints(object.get());
    if (points.size() < 2)
        return kRtError;
    const bool closed = IsClosedPolyline(object.get());
    try {
        // The point list: the vertices, the ends doubled for an open polyline, the closing
        // vertices wrapped around for a closed one.
        std::vector<OdGePoint2d> L;
        if (closed) {
            L.push_back(points[points.size() - 2]);
            L.push_back(points.back());
            L.insert(L.end(), points.begin(), points.end());
            L.push_back(points[0]);
            L.push_back(points[1]);
        } else {
            L.push_back(points.front());
            L.insert(L.end(), points.begin(), points.end());
            L.push_back(points.back());
        }
        if (OdDb2dPolylinePtr fitted = OdDb2dPolyline::cast(object)) {
            for (const OdDb2dVertexPtr& v : fitted->vertices()) {
                v->upgradeOpen();
                if (IsFitVertex(v.get()))
                    v->erase();
                else
                    v->setVertexType(OdDb::k2dVertex);
            }
            fitted->setPolyType(OdDb::k2dSimplePoly);
        }
        const OdDb2dPolylinePtr polyline = As2dPolyline(object);
        if (!polyline)
            return kRtError;
        for (const OdDb2dVertexPtr& v : polyline->vertices()) {
            v->upgradeOpen();
            v->setVertexType(OdDb::k2dSplineCtlVertex);
            v->setStartWidth(0.0);
            v->setEndWidth(0.0);
        }
        const std::vector<OdGePoint2d> F = CardinalFit(L, factor, StepOf(stepCode));
        if (!closed)
            AppendFitVertex(polyline.get(), L.front());
        const double tol = OdGeContext::gTol.equalPoint();
        for (size_t i = 0; i < F.size(); ++i) {
            // A closed polyline's fit comes round to its start: the rest repeats the beginning.
            if (closed && i > 0 && PlaneDistance(F[i], F[0]) <= tol)
                break;
            AppendFitVertex(polyline.get(), F[i]);
        }
        if (!closed)
            AppendFitVertex(polyline.get(), L.back());
    } catch (const OdError&) {
        return kRtError;
    }
    return kRtNorm;
}

int CFxAPIImpl::EraseAll() {
    ClearError();
    CFxDatabase* db = GetDatabaseIfAny();
    if (!db)
        return kRtError;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->GetActiveBlockId().openObject());
    if (!block)
        return kRtError;
    try {
        for (OdDbObjectIteratorPtr it = block->newIterator(true, true); !it->done(); it->step(true, true)) {
            OdDbObjectPtr entity = it->objectId().openObject(OdDb::kForWrite);
            if (!entity || entity->erase() != eOk)
                return kRtError;
        }
    } catch (const OdError&) {
        return kRtError;
    }
    db->clearUndo();
    return kRtNorm;
}
