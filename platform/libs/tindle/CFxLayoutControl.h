// Switching the drawing's active layout.
#pragma once

#include "CFxString.h"
#include "OdDbObjectId.h"

class CFxDatabase;
class CFxUserIO;
class OdDbDatabase;

class CFxLayoutControl {
public:
    // Makes the layout of that name the drawing's current one, which also sets TILEMODE. The
    // user-input object may be null; regenerate is kept for callers that ask for a regeneration,
    // which views do on their own here. False when there is no drawing or no layout of that name.
    static bool DoActivate(CFxUserIO* userIO, OdDbDatabase* database, const CFxString& layoutName,
                           bool regenerate);

    // Answers the first viewport onto model space of a sheet layout that has no view yet (a view
    // height that is not positive, as a file may leave it), for the caller to zoom to what it
    // shows. A sheet shows model space only through the viewports it holds, so none is made.
    // Null when the sheet has no such viewport, is the model layout, or is not found.
    // regenerate and userIO are kept for callers that ask for a regeneration, which views do on
    // their own here.
    static OdDbObjectId FixEmptyLayout(const CFxString& layoutName, CFxDatabase* database, bool regenerate,
                                       CFxUserIO* userIO);
};
