// Switching the drawing's active layout.
#pragma once

#include "CFxString.h"

class CFxUserIO;
class OdDbDatabase;

class CFxLayoutControl {
public:
    // Makes the layout of that name the drawing's current one, which also sets TILEMODE. The
    // user-input object may be null; regenerate is kept for callers that ask for a regeneration,
    // which views do on their own here. False when there is no drawing or no layout of that name.
    static bool DoActivate(CFxUserIO* userIO, OdDbDatabase* database, const CFxString& layoutName,
                           bool regenerate);
};
