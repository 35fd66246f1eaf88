/*
 * Matches a tracker to a view by document: one without a document suits any non-null context,
 * otherwise the input point manager's hit-test document must be the same.
 */
#include "CFxDWGDirectTracker.h"

#include "CFxHitTestInfo.h"
#include "CFxInputPointManager.h"
#include "CFxTrackerContext.h"

bool CFxDWGDirectTracker::IsSuitableForContext(const CFxTrackerContext* context) const {
    if (!context)
        return false;
    CFxDocument* own = GetFxDocument();
    if (!own)
        return true;
    CFxInputPointManager* manager = context->GetInputPointManager();
    return manager && manager->GetHitTestDocument() == own;
}
