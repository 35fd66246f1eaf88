#pragma once
// A cross through the cursor across the whole view, for polygon and fence input.

#include "CFxTracker.h"

class CFxBigCrossCursor : public CFxTracker {
public:
    CFxBigCrossCursor() : CFxTracker("CFxBigCrossCursor") {}
    void DrawTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const override;
};
