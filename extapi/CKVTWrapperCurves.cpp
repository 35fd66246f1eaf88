// Curve queries of the extension API: questions about one curve entity of the document's
// drawing, answered by the drawing library's curve. An entity that is no curve is not a failure:
// the answer is 5100 with nothing written.

#include "CKVTWrapper.h"

#include "CFxDatabase.h"
#include "OdDbCurve.h"

namespace {

// Member functions, and the lambdas inside them, find the class's own kRtNorm and kRtError before
// these. These two serve only the free helpers below, so their values must stay equal to the
// class's.
constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;

// Folds the library's result codes into two answers: eOk gives 5100, anything else gives -5001, so
// the particular reason does not reach the caller.
int StatusOf(OdResult result) {
    return result == eOk ? kRtNorm : kRtError;
}

// A point or vector answer reaches the caller only on success.
template <class Value> int Deliver(OdResult result, const Value& value, double* out) {
    // The null check on the output comes here, after the query has run. Callers that rely on it
    // pass false for refusedOutput, so for an entity that is no curve a null output still gives
    // 5100.
    if (result != eOk || !out)
        return kRtError;
    CFxAPI::GetPointKVT(value, out);
    return kRtNorm;
}

} // namespace

// Shared frame of the curve queries: it clears the error, turns the name into an open curve and
// runs the query on it before returning. Because the query is not kept, the lambdas may capture
// the caller's arguments by reference.
int CKVTWrapper::WithCurve(const int64_t* name, bool refusedOutput,
                           const std::function<int(OdDbCurve&)>& query) {
    ClearError();
    // refusedOutput is set by queries that write straight through the caller's pointer, so a null
    // one is turned away before the lambda can dereference it.
    if (!GetDatabaseIfAny() || refusedOutput)
        return kRtError;
    OdDbObjectId id;
    if (GetObjectId(name, id) != kRtNorm)
        return kRtError;
    // An object that does not open (erased meanwhile) is a failure, not a curve to ask.
    OdDbObjectPtr object = id.openObject(OdDb::kForRead);
    if (!object)
        return kRtError;
    // The raw pointer outlives the temporary that cast returns. The object variable keeps the
    // entity open, so it must stay in scope until the query is done.
    OdDbCurve* curve = OdDbCurve::cast(object).get();
    // The return value alone does not tell this case from an answered query. A caller can see the
    // difference only by presetting its output and checking whether it changed.
    if (!curve)
        return kRtNorm;
    try {
        // An OdError thrown inside the query ends as the same -5001 as an error result, instead of
        // passing through to the extension.
        return query(*curve);
    } catch (const OdError&) {
        return kRtError;
    }
}

int CKVTWrapper::CurveGetArea(const int64_t* name, double* area) {
    return WithCurve(name, !area, [&](OdDbCurve& c) { return StatusOf(c.getArea(*area)); });
}

int CKVTWrapper::CurveGetClosestPointTo(const int64_t* name, const double* point, int extend,
                                        double* result) {
    return WithCurve(name, false, [&](OdDbCurve& c) {
        OdGePoint3d given, found;
        if (GetPoint3D(point, given) != kRtNorm)
            return kRtError;
        // The argument evaluation order does not matter here: Deliver takes found by reference and
        // reads it only once the library call has filled it. Taking it by value could copy the
        // point too early.
        return Deliver(c.getClosestPointTo(given, found, extend != 0), found, result);
    });
}

int CKVTWrapper::CurveGetClosestPointToDir(const int64_t* name, const double* point, const double* direction,
                                           int extend, double* result) {
    return WithCurve(name, false, [&](OdDbCurve& c) {
        OdGePoint3d given, found;
        OdGeVector3d along;
        if (GetPoint3D(point, given) != kRtNorm || GetPoint3D(direction, along) != kRtNorm)
            return kRtError;
        // The direction selects the overload that takes a vector between the given point and the
        // found one.
        return Deliver(c.getClosestPointTo(given, along, found, extend != 0), found, result);
    });
}

int CKVTWrapper::CurveGetDistAtParam(const int64_t* name, double parameter, double* distance) {
    return WithCurve(name, !distance,
                     [&](OdDbCurve& c) { return StatusOf(c.getDistAtParam(parameter, *distance)); });
}

int CKVTWrapper::CurveGetDistAtPoint(const int64_t* name, const double* point, double* distance) {
    return WithCurve(name, !distance, [&](OdDbCurve& c) {
        OdGePoint3d given;
        if (GetPoint3D(point, given) != kRtNorm)
            return kRtError;
        // A point that cannot be read returns before this call, leaving the distance untouched.
        return StatusOf(c.getDistAtPoint(given, *distance));
    });
}

int CKVTWrapper::CurveGetEndParam(const int64_t* name, double* parameter) {
    return WithCurve(name, !parameter, [&](OdDbCurve& c) { return StatusOf(c.getEndParam(*parameter)); });
}

int CKVTWrapper::CurveGetEndPoint(const int64_t* name, double* point) {
    return WithCurve(name, false, [&](OdDbCurve& c) {
        OdGePoint3d found;
        return Deliver(c.getEndPoint(found), found, point);
    });
}

int CKVTWrapper::CurveGetStartParam(const int64_t* name, double* parameter) {
    return WithCurve(name, !parameter, [&](OdDbCurve& c) { return StatusOf(c.getStartParam(*parameter)); });
}

int CKVTWrapper::CurveGetStartPoint(const int64_t* name, double* point) {
    return WithCurve(name, false, [&](OdDbCurve& c) {
        OdGePoint3d found;
        return Deliver(c.getStartPoint(found), found, point);
    });
}

int CKVTWrapper::CurveGetParamAtDist(const int64_t* name, double distance, double* parameter) {
    // Reverse of CurveGetDistAtParam: a distance along the curve goes in and a parameter comes
    // out.
    return WithCurve(name, !parameter,
                     [&](OdDbCurve& c) { return StatusOf(c.getParamAtDist(distance, *parameter)); });
}

int CKVTWrapper::CurveGetPointAtDist(const int64_t* name, double distance, double* point) {
    return WithCurve(name, false, [&](OdDbCurve& c) {
        OdGePoint3d found;
        return Deliver(c.getPointAtDist(distance, found), found, point);
    });
}

int CKVTWrapper::CurveGetPointAtParam(const int64_t* name, double parameter, double* point) {
    return WithCurve(name, false, [&](OdDbCurve& c) {
        OdGePoint3d found;
        return Deliver(c.getPointAtParam(parameter, found), found, point);
    });
}

int CKVTWrapper::CurveGetParamAtPoint(const int64_t* name, const double* point, double* parameter) {
    return WithCurve(name, !parameter, [&](OdDbCurve& c) {
        OdGePoint3d given;
        if (GetPoint3D(point, given) != kRtNorm)
            return kRtError;
        return StatusOf(c.getParamAtPoint(given, *parameter));
    });
}

int CKVTWrapper::CurveGetFirstDeriv(const int64_t* name, double parameter, double* vector) {
    return WithCurve(name, false, [&](OdDbCurve& c) {
        OdGeVector3d found;
        // The same Deliver template serves vectors, so a derivative reaches the caller through
        // GetPointKVT just as a point does.
        return Deliver(c.getFirstDeriv(parameter, found), found, vector);
    });
}

int CKVTWrapper::CurveGetSecondDeriv(const int64_t* name, double parameter, double* vector) {
    return WithCurve(name, false, [&](OdDbCurve& c) {
        OdGeVector3d found;
        return Deliver(c.getSecondDeriv(parameter, found), found, vector);
    });
}

int CKVTWrapper::CurveIsClosed(const int64_t* name, int* flag) {
    // isClosed gives no result code, so a failure can come only from WithCurve or a thrown
    // OdError. A written 0 means a curve that is not closed; for an entity that is no curve the
    // flag keeps its earlier value.
    return WithCurve(name, !flag, [&](OdDbCurve& c) {
        *flag = c.isClosed() ? 1 : 0;
        return kRtNorm;
    });
}

int CKVTWrapper::CurveIsPeriodic(const int64_t* name, int* flag) {
    return WithCurve(name, !flag, [&](OdDbCurve& c) {
        *flag = c.isPeriodic() ? 1 : 0;
        return kRtNorm;
    });
}

int CKVTWrapper::CurveIsPlanar(const int64_t* name, int* flag) {
    return WithCurve(name, !flag, [&](OdDbCurve& c) {
        *flag = c.isPlanar() ? 1 : 0;
        return kRtNorm;
    });
}
