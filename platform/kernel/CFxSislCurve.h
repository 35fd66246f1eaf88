// The kernel's own spline curve: a copy of a spline entity's NURBS data that the curve
// functions work on without the entity. CFxSislCurveAutoPtr frees it when it goes.
#pragma once

#include "OdGeNurbCurve3d.h"

#include <memory>

struct CFxSislCurve {
    OdGeNurbCurve3d curve;
};

// Frees a curve made by PrenleyHelper::CreateSislObjectFromDbObject.
void FreeSislCurve(CFxSislCurve* curve);

struct CFxSislCurveDeleter {
    void operator()(CFxSislCurve* curve) const { FreeSislCurve(curve); }
};
typedef std::unique_ptr<CFxSislCurve, CFxSislCurveDeleter> CFxSislCurveAutoPtr;
