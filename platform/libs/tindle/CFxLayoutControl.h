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

    // Gives a sheet layout without a viewport onto model space one that fills the layout's
    // limits, inset by a twentieth on each side, and answers its id; the caller zooms it. Null
    // when the layout has such a viewport already, is the model layout, or is not found.
    // regenerate and userIO are kept for callers that ask for a regeneration, which views do on
    // their own here.
    static OdDbObjectId FixEmptyLayout(const CFxString& layoutName, CFxDatabase* database, bool regenerate,
                                       CFxUserIO* userIO);
};
