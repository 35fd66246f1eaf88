// Zoom scale factors typed as "2", "2x" or "2xp", and angles measured in a given plane.
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxUserIOImpl.h"
#include "CFxView.h"
#include "FxRequestSupport.h"
#include "OdDbViewport.h"
#include "OdGeExtents3d.h"
#include "OdGeMatrix3d.h"
#include "OdGePlane.h"

#include <cmath>
#include <cwchar>
#include <string>

using namespace fxrequest;

namespace {

// The box in the frame the matrix leads to: all eight corners transformed.
OdGeExtents3d Transformed(const OdGeExtents3d& box, const OdGeMatrix3d& matrix) {
    OdGeExtents3d result;
    const OdGePoint3d& a = box.minPoint();
    const OdGePoint3d& b = box.maxPoint();
    for (int i = 0; i < 8; ++i)
        result.addPoint(matrix * OdGePoint3d(i & 1 ? b.x : a.x, i & 2 ? b.y : a.y, i & 4 ? b.z : a.z));
    return result;
}

} // namespace

int CFxUserIOImpl::ParseScaleFactor(double* result, const CFxString& text, OdGsView* view) {
    if (!result)
        return kRTERROR;
    const std::wstring wide = text.toQString().toStdWString();
    wchar_t* end = nullptr;
    const double n = std::wcstod(wide.c_str(), &end);
    if (end == wide.c_str() || !std::isfinite(n))
        return kRTERROR;
    const QString rest = QString::fromStdWString(std::wstring(end));
    CFxDatabase* database = m_document ? m_document->GetFxDatabase() : nullptr;
    CFxView* fxView = dynamic_cast<CFxView*>(view);

    if (rest.startsWith("XP", Qt::CaseInsensitive)) {
        if ((database && database->IsModelLayoutActive()) || !fxView || fxView->IsPaperSpace()) {
            *result = n;
            return kRTNORM;
        }
        // A viewport of a sheet: its view height shows the sheet at 1:n. A scale of zero or
        // less would store an infinite or negative height.
        if (n <= 0)
            return kRTERROR;
        OdDbViewportPtr viewport =
            OdDbViewport::cast(fxView->GetViewportObjectId().openObject(OdDb::kForWrite));
        if (viewport.isNull())
            return kRTERROR;
        viewport->setViewHeight(viewport->viewHeight() / n);
        *result = 1;
        return kRTNORM;
    }
    if (rest.startsWith("X", Qt::CaseInsensitive)) {
        *result = n;
        return kRTNORM;
    }
    if (!rest.isEmpty())
        return kRTERROR;
    if (!fxView || !database)
        return kRTERROR;

    // A plain number scales the drawing limits, together with what the view shows, to the view.
    OdGeExtents3d eyeBox;
    OdGeExtents3d world;
    if (fxView->GetExtents(eyeBox))
        world = Transformed(eyeBox, fxView->eyeToWorld());
    const bool paper = fxView->IsPaperSpace();
    const OdGePoint2d lower = paper ? database->getPLIMMIN() : database->getLIMMIN();
    const OdGePoint2d upper = paper ? database->getPLIMMAX() : database->getLIMMAX();
    const double lowestZ = world.isValidExtents() ? world.minPoint().z : 0.0;
    world.addPoint(OdGePoint3d(lower.x, lower.y, lowestZ));
    world.addPoint(OdGePoint3d(upper.x, upper.y, 0.0));
    const OdGeExtents3d box = Transformed(world, fxView->worldToEye());
    const double w = box.maxPoint().x - box.minPoint().x;
    const double h = box.maxPoint().y - box.minPoint().y;
    // A box without width or height gives no scale.
    if (!(w > 0) || !(h > 0))
        return kRTERROR;
    *result = std::min(fxView->GetFieldWidth() * n / w, n * fxView->GetFieldHeight() / h);
    return kRTNORM;
}

int CFxUserIOImpl::GetAngleInPlane(const CFxString& prompt, const double* defaultValue,
                                   const OdGePoint3d* basePoint, double* result, int,
                                   CFxDWGDirectTracker* dragTracker, const CFxString& errorMessage, int first,
                                   int second, const OdGePlanarEnt* plane) {
    if (!result)
        return kRTERROR;
    const OdGePlane working = CFxInputPointManagerImpl::GetWorkingPlane();
    const OdGePlanarEnt& used = plane ? *plane : working;
    OdGePoint3d origin;
    OdGeVector3d xAxis, yAxis;
    used.getCoordSystem(origin, xAxis, yAxis);
    const OdGeVector3d normal = xAxis.crossProduct(yAxis);
    double inPlane = 0;
    const double* requestDefault = nullptr;
    if (defaultValue) {
        OdGeVector3d direction = OdGeVector3d::kXAxis;
        direction.rotateBy(*defaultValue, OdGeVector3d::kZAxis);
        direction = OdGeMatrix3d::planeToWorld(normal) * direction;
        inPlane = xAxis.angleTo(direction, normal);
        requestDefault = &inPlane;
    }
    // The second int has no counterpart in the angle request.
    (void)second;
    double angle = 0;
    const int status = GetAngle(prompt, requestDefault, basePoint, &angle, nullptr, dragTracker, errorMessage,
                                first != 0, nullptr, dynamic_cast<const OdGePlane*>(plane));
    if (status != kRTNORM)
        return status;
    OdGeVector3d direction = xAxis;
    direction.rotateBy(angle, normal);
    direction = OdGeMatrix3d::worldToPlane(normal) * direction;
    *result = OdGeVector3d::kXAxis.angleTo(direction, OdGeVector3d::kZAxis);
    return kRTNORM;
}
