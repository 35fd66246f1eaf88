#pragma once
// What a tracker draws into during a repaint, and what it may look at while it handles an event:
// the view it works in, the view under a window position, the document's input point manager and
// the painter of the view widget (null outside a repaint).

class CFxInputPointManager;
class CFxView;
class OdGiDrawable;
class QPainter;

class CFxTrackerContext {
public:
    virtual ~CFxTrackerContext() = default;
    // The view under the cursor, or the main view when the cursor is outside every view.
    virtual CFxView* GetView() const = 0;
    virtual CFxView* GetViewAt(int x, int y) const = 0;
    virtual CFxInputPointManager* GetInputPointManager() const = 0;
    virtual QPainter* GetPainter() const = 0;
    // Draws transient geometry: allViews draws it in every view (else only in GetView), highlighted
    // draws it dashed. Does nothing outside a repaint.
    virtual void DrawDrawable(const OdGiDrawable* drawable, bool allViews, bool highlighted) = 0;
};
