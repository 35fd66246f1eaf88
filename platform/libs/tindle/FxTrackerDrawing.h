#pragma once
// Drawing helpers of the commands base library's trackers: outlines given in world points or in
// window pixels are drawn through the tracker context, so that they take the view's foreground
// colour and its clipping like the drawing does.

#include "OdGePoint3d.h"

#include <QPointF>
#include <vector>

class CFxHitTestInfo;
class CFxTrackerContext;

// Draws the points joined in order (and back to the first when closed) in the context's view.
void FxDrawWorldOutline(CFxTrackerContext* context, const std::vector<OdGePoint3d>& points, bool closed,
                        bool dashed);
// The same for window pixels of the context's view.
void FxDrawScreenOutline(CFxTrackerContext* context, const std::vector<QPointF>& points, bool closed,
                         bool dashed);
// The event's cursor position in window pixels; false when there is no event.
bool FxCursorPixel(const CFxHitTestInfo* event, QPointF& pixel);
