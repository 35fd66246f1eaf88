#pragma once
// Notes whether Shift was held with the latest pointer event, for a selection that adds or
// takes away objects by Shift.

#include "CFxTracker.h"

class CFxShiftTracker : public CFxTracker {
public:
    CFxShiftTracker() : CFxTracker("CFxShiftTracker") {}
    void Update(CFxTrackerContext* context, CFxHitTestInfo* event) override;
    bool IsShiftPressed() const { return m_shift; }

private:
    bool m_shift = false;
};
