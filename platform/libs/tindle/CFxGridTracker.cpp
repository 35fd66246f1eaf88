#include "CFxGridTracker.h"

#include "CFxView.h"

#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdGePoint2d.h"
#include "OdResBuf.h"

#include <algorithm>
#include <cmath>

namespace {

OdGePoint2d ReadSpacing(const OdDbDatabase* database) {
    OdGePoint2d grid = database->getSysVar(OD_T("GRIDUNIT"))->getPoint2d();
    if (grid.x <= 0.0 || grid.y <= 0.0) {
        const OdGePoint2d snap = database->getSysVar(OD_T("SNAPUNIT"))->getPoint2d();
        if (grid.x <= 0.0)
            grid.x = snap.x;
        if (grid.y <= 0.0)
            grid.y = snap.y;
    }
    return grid;
}

} // namespace

bool CFxGridTracker::IsGridTooDense(const CFxView* view) {
    const OdDbDatabase* database = view ? view->GetDatabase() : nullptr;
    if (!database)
        return false;
    OdGePoint2d spacing;
    try {
        spacing = ReadSpacing(database);
    } catch (const OdError&) {
        return false;
    }
    const double pixel = view->GetPixelSize();
    if (!(pixel > 0.0) || !std::isfinite(pixel))
        return false;
    const double smallest = std::min(spacing.x, spacing.y);
    // A grid without a usable spacing has no points to crowd.
    if (!(smallest > 0.0) || !std::isfinite(smallest))
        return false;
    return smallest / pixel < kMinSpacingPixels;
}
