/*
 * Reads a drawing's grid variables into one value and works out how densely its lines may be
 * drawn. Shown tests the switch first and goes on to Read only when the grid is on. ShownMultiple
 * and IsTooDense then judge the spacing in pixels from the stored values, and AppendKey turns the
 * same values into numbers to compare. Drawing variables that cannot be read end in an off grid,
 * not in an exception.
 */
#include "FxDrawingGrid.h"

#include "CFxHostAppServices.h"

#include "OdDbDatabase.h"
#include "OdError.h"
#include "OdResBuf.h"

#include <algorithm>
#include <cmath>

namespace {

// A spacing that is a usable length.
bool IsLength(double value) {
    return value > 0.0 && std::isfinite(value);
}

} // namespace

FxDrawingGrid FxDrawingGrid::Read(const OdDbDatabase* database, bool sheet) {
    FxDrawingGrid grid;
    if (!database)
        return grid;
    try {
        grid.on = database->getSysVar(OD_T("GRIDMODE"))->getBool();
        grid.spacing = database->getSysVar(OD_T("GRIDUNIT"))->getPoint2d();
        // Each axis falls back on its own, so a GRIDUNIT of 0,2 with a SNAPUNIT of 1,1 gives 1,2.
        if (!IsLength(grid.spacing.x) || !IsLength(grid.spacing.y)) {
            const OdGePoint2d snap = database->getSysVar(OD_T("SNAPUNIT"))->getPoint2d();
            if (!IsLength(grid.spacing.x))
                grid.spacing.x = snap.x;
            if (!IsLength(grid.spacing.y))
                grid.spacing.y = snap.y;
        }
        grid.base = database->getSysVar(OD_T("SNAPBASE"))->getPoint2d();
        grid.angle = database->getSysVar(OD_T("SNAPANG"))->getDouble();
    } catch (const OdError&) {
        // A fresh grid drops whatever was read before the failure, including a switch already set
        // to on.
        return FxDrawingGrid();
    }
    grid.limitsMin = sheet ? database->getPLIMMIN() : database->getLIMMIN();
    grid.limitsMax = sheet ? database->getPLIMMAX() : database->getLIMMAX();
    // Other host services leave display and major at their defaults.
    if (const auto* host = dynamic_cast<const CFxHostAppServices*>(database->appServices())) {
        grid.display = host->getGRIDDISPLAY();
        grid.major = host->getGRIDMAJOR();
    }
    // The snap spacing may be unusable too, so both axes are tested again after the fallback.
    if (!IsLength(grid.spacing.x) || !IsLength(grid.spacing.y) || !std::isfinite(grid.angle) ||
        !std::isfinite(grid.base.x) || !std::isfinite(grid.base.y))
        grid.on = false; // nothing to space the lines by
    return grid;
}

FxDrawingGrid FxDrawingGrid::Shown(const OdDbDatabase* database, bool sheet) {
    try {
        if (database && database->getSysVar(OD_T("GRIDMODE"))->getBool())
            return Read(database, sheet);
    } catch (const OdError&) {
        // A drawing without the switch shows no grid.
    }
    return FxDrawingGrid();
}

double FxDrawingGrid::ShownMultiple(double pixels) const {
    // Written as a negation so that NaN is refused as well.
    if (!(pixels > 0.0) || !std::isfinite(pixels))
        return 0.0;
    if (!(display & kAdaptive))
        return pixels >= kMinSpacingPixels ? 1.0 : 0.0;
    // Thinned and divided by the major spacing; a major spacing of 1 thins by 2.
    const double step = std::max(major, 2);
    double multiple = 1.0;
    // The steps are bounded: a spacing of the smallest double against a pixel of the largest
    // takes about 2,000 steps of 2.
    for (int i = 0; i < 4096 && pixels * multiple < kThinnedPixels; ++i)
        multiple *= step;
    if (display & kSubdivide)
        for (int i = 0; i < 4096 && pixels * multiple / step >= kThinnedPixels * step; ++i)
            multiple /= step;
    return pixels * multiple >= kThinnedPixels ? multiple : 0.0;
}

bool FxDrawingGrid::IsTooDense(double pixelSize) const {
    if (!IsLength(pixelSize) || !IsLength(spacing.x) || !IsLength(spacing.y))
        return false;
    if (display & kAdaptive)
        return false; // thinned instead
    // The closer axis decides: a spacing of 0.5 at 0.25 units a pixel is 2 pixels, below the 3
    // required.
    return std::min(spacing.x, spacing.y) / pixelSize < kMinSpacingPixels;
}

void FxDrawingGrid::AppendKey(std::vector<double>& key) const {
    // An off grid adds a single 0, so changes to its other values do not alter the key.
    key.push_back(on ? 1.0 : 0.0);
    if (on)
        key.insert(key.end(), {spacing.x, spacing.y, base.x, base.y, angle, double(display), double(major),
                               limitsMin.x, limitsMin.y, limitsMax.x, limitsMax.y});
}
