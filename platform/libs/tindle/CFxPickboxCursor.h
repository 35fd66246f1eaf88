#pragma once
// The pick box drawn around the cursor while objects are picked one by one.

#include "CFxTracker.h"

class CFxPickboxCursor : public CFxTracker {
public:
    // halfSize: pixels from the centre to a side (the PICKBOX setting).
    explicit CFxPickboxCursor(int halfSize = 3);
    void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;
    int GetHalfSize() const { return m_halfSize; }
    // Negative sizes draw the smallest box.
    void SetHalfSize(int halfSize);

private:
    int m_halfSize;
};
