// The drawing grid of a drawing's current view as its variables set it, and how densely it may be
// shown: GRIDMODE switches it, GRIDUNIT spaces it (SNAPUNIT where a spacing is 0), SNAPBASE and
// SNAPANG place and turn it with the snap, and GRIDDISPLAY says whether it reaches beyond the
// limits (LIMMIN and LIMMAX, on a sheet PLIMMIN and PLIMMAX), whether it is thinned where it
// would crowd the pixels (to every GRIDMAJOR-th line, as often as needed) and whether it is
// divided where it would be sparse. Without thinning, a grid whose lines would lie closer than
// kMinSpacingPixels is not shown, and the status bar says it is too dense.
#pragma once

#include "OdGePoint2d.h"

#include <vector>

class OdDbDatabase;

struct FxDrawingGrid {
    // The finest grid shown without thinning, and the finest a thinned one is thinned to.
    static constexpr double kMinSpacingPixels = 3.0;
    static constexpr double kThinnedPixels = 10.0;
    // GRIDDISPLAY bits.
    enum { kBeyondLimits = 1, kAdaptive = 2, kSubdivide = 4 };

    bool on = false;
    OdGePoint2d spacing{0.5, 0.5};
    OdGePoint2d base;
    double angle = 0.0;
    int display = kBeyondLimits | kAdaptive;
    int major = 3;
    OdGePoint2d limitsMin, limitsMax;

    // The grid of the drawing's current view; a sheet's limits where `sheet`. Off without a
    // drawing or where the variables cannot be read.
    static FxDrawingGrid Read(const OdDbDatabase* database, bool sheet);
    // The same where the grid is on; an off grid, the rest unread, where it is off (each paint).
    static FxDrawingGrid Shown(const OdDbDatabase* database, bool sheet);
    // The multiple of a spacing that lines `pixels` apart at that spacing are shown at: 1 as set,
    // a power of GRIDMAJOR thinned or divided, 0 when they are not shown.
    double ShownMultiple(double pixels) const;
    // Whether the grid, unthinned, puts its lines closer than kMinSpacingPixels at that size of a
    // pixel in drawing units.
    bool IsTooDense(double pixelSize) const;
    // What tells two grids apart on the screen, for a picture to be painted again when it changes.
    void AppendKey(std::vector<double>& key) const;
};
