#pragma once
// Wrappers that let the views draw a tracker a drawing command hands to a request: the wrapped
// tracker adds and removes its drawables itself. The command owns the wrapped tracker, which
// outlives the request; it may be null. The request makes the wrapper on its stack.
//
// The views draw the wrapper's drawable: the first time they do, the wrapped tracker is asked to
// add its drawables to a view of the wrapper's own, and the wrapper's drawable draws what it
// added; the wrapper takes them away again when the request ends.

#include "CFxDWGDirectTracker.h"
#include "OdEdInputTracker.h"
#include "OdGiDrawable.h"
#include "OdGsView.h"

#include <vector>

class CFxDDUserTracker : public CFxDWGDirectTracker {
public:
    explicit CFxDDUserTracker(OdEdInputTracker* tracker) : m_tracker(tracker), m_shown(m_view) {}
    ~CFxDDUserTracker() override;

    int addDrawables(OdGsView* view) override { return m_tracker ? m_tracker->addDrawables(view) : 0; }
    void removeDrawables(OdGsView* view) override {
        if (m_tracker)
            m_tracker->removeDrawables(view);
    }
    const OdGiDrawable* drawable() const override;
    // Trackers of typed values do not follow the cursor.
    void SetPoint(const OdGePoint3d&) override {}
    OdEdInputTracker* GetWrappedTracker() const { return m_tracker; }

private:
    // The view the wrapped tracker adds its drawables to; it only keeps them.
    class TransientView : public OdStaticRxObject<OdGsView> {
    public:
        void clientViewInfo(OdGsClientViewInfo&) const override {}
        bool add(OdGiDrawable* drawable, OdGsModel*) override;
        bool erase(OdGiDrawable* drawable) override;
        std::vector<OdGiDrawable*> drawables;
    };
    // Draws what the wrapped tracker added.
    class Shown : public OdStaticRxObject<OdGiDrawableImpl<OdGiDrawable>> {
    public:
        explicit Shown(const TransientView& view) : m_view(view) {}
        bool worldDraw(OdGiWorldDraw* worldDraw) const override;

    private:
        const TransientView& m_view;
    };

    OdEdInputTracker* m_tracker;
    mutable TransientView m_view;
    mutable bool m_added = false;
    Shown m_shown;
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
