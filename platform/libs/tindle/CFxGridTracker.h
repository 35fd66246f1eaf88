#pragma once
// The drawing grid of a view.

class CFxView;

class CFxGridTracker {
public:
    // True when the grid of the view's drawing (GRIDUNIT, or SNAPUNIT where a spacing is 0)
    // would put its lines closer than FxDrawingGrid::kMinSpacingPixels on screen and GRIDDISPLAY
    // does not thin it. False without a view or drawing.
    static bool IsGridTooDense(const CFxView* view);
};
