// Paints the drawing grid behind the drawing in a view: lines at the grid's spacing (as thinned or
// divided for the pixels, FxDrawingGrid::ShownMultiple), every GRIDMAJOR-th one stronger, across
// what the painter's clip shows of the view, or within the limits where the grid stops at them.
// The lines are worked out from the view's mapping of the grid's plane, so a picture painted in
// strips (a pan) meets itself; their number is bounded by the pixels across the view, never by
// how fine the grid is.
#pragma once

#include "FxDrawingGrid.h"

#include <QColor>

#include <cstddef>

class CFxView;
class QPainter;

// Paints the grid of the view's plane (the world XY plane) in shades between the background and
// the colour that stands out on it, and returns how many lines it drew.
std::size_t FxPaintViewGrid(QPainter& painter, const CFxView& view, const FxDrawingGrid& grid,
                            const QColor& background);
