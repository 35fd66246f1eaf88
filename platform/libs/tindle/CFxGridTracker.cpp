/*
 * Tests a view's grid density from the drawing's grid settings, for paper or model space, and
 * pixel size.
 */
#include "CFxGridTracker.h"

#include "CFxView.h"
#include "FxDrawingGrid.h"

bool CFxGridTracker::IsGridTooDense(const CFxView* view) {
    const OdDbDatabase* database = view ? view->GetDatabase() : nullptr;
    if (!database)
        return false;
    return FxDrawingGrid::Read(database, view->IsPaperSpace()).IsTooDense(view->GetPixelSize());
}
