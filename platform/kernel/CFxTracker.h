#pragma once
// Something drawn over a document's views while it tracks the cursor (the idle-state tracker, the
// rubber band of a point request, the marker of a recalled point ...). The input point manager
// keeps an ordered list of them: each input event reaches Update and then FinalUpdate of every
// tracker, and each repaint of a view runs DrawTracker and then DrawDDTracker.

#include "CFxString.h"

class CFxHitTestInfo;
class CFxInputPointManager;
class CFxTrackerContext;

class CFxTracker {
public:
    // The name tells trackers apart where a request looks for a particular one.
    explicit CFxTracker(const CFxString& name = CFxString()) : m_name(name) {}
    virtual ~CFxTracker() = default;

    virtual void Update(CFxTrackerContext* /*context*/, CFxHitTestInfo* /*event*/) {}
    virtual void FinalUpdate(CFxTrackerContext* /*context*/, CFxHitTestInfo* /*event*/) {}
    virtual void DrawTracker(CFxTrackerContext* /*context*/, const CFxHitTestInfo* /*event*/) const {}
    // Draws geometry that is being dragged into the view.
    virtual void DrawDDTracker(CFxTrackerContext* /*context*/, const CFxHitTestInfo* /*event*/) const {}
    // True when user activity should stop a regeneration that is under way.
    virtual bool CheckRegenAbort(const CFxInputPointManager* /*manager*/) const { return false; }
    virtual CFxString GetName() const { return m_name; }

private:
    CFxString m_name;
};
