#pragma once
// The pick box drawn around the cursor while objects are picked one by one. Its size follows
// PICKBOX of the drawing's host services unless one is given.

#include "CFxTracker.h"

class CFxPickboxCursor : public CFxTracker {
public:
    // The size used where no drawing tells PICKBOX.
    static constexpr int kDefaultHalfSize = 3;
    // A box beyond this would cover most of a screen.
    static constexpr int kMaxHalfSize = 50;

    CFxPickboxCursor();
    // A fixed size: pixels from the centre to a side.
    explicit CFxPickboxCursor(int halfSize);

    void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;
    // The size drawn in the context's view, within 0 to kMaxHalfSize.
    int GetHalfSize(const CFxTrackerContext* context) const;

private:
    int m_halfSize;
    bool m_fixed;
};
