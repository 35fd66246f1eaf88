#pragma once
// Wrappers that let the views draw a tracker a drawing command hands to a request: the wrapped
// tracker adds and removes its drawables itself. The command owns the wrapped tracker, which
// outlives the request; it may be null. The request makes the wrapper on its stack.

#include "CFxDWGDirectTracker.h"
#include "OdEdInputTracker.h"

class CFxDDUserTracker : public CFxDWGDirectTracker {
public:
    explicit CFxDDUserTracker(OdEdInputTracker* tracker) : m_tracker(tracker) {}

    int addDrawables(OdGsView* view) override { return m_tracker ? m_tracker->addDrawables(view) : 0; }
    void removeDrawables(OdGsView* view) override {
        if (m_tracker)
            m_tracker->removeDrawables(view);
    }
    // Trackers of typed values do not follow the cursor.
    void SetPoint(const OdGePoint3d&) override {}
    OdEdInputTracker* GetWrappedTracker() const { return m_tracker; }

private:
    OdEdInputTracker* m_tracker;
};

// A point request's tracker also hears of every cursor point.
class CFxDDPointTracker : public CFxDDUserTracker {
public:
    explicit CFxDDPointTracker(OdEdPointTracker* tracker)
        : CFxDDUserTracker(tracker), m_pointTracker(tracker) {}

    void SetPoint(const OdGePoint3d& point) override {
        if (m_pointTracker)
            m_pointTracker->setValue(point);
    }

private:
    OdEdPointTracker* m_pointTracker;
};
