#pragma once
// The drawing grid of a view.

class CFxView;

class CFxGridTracker {
public:
    // Grid points closer than this many pixels are too dense to show.
    static constexpr double kMinSpacingPixels = 3.0;

    // True when the grid of the view's drawing (GRIDUNIT, or SNAPUNIT where a spacing is 0)
    // would put points closer than kMinSpacingPixels on screen. False without a view or drawing.
    static bool IsGridTooDense(const CFxView* view);
};
