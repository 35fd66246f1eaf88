#pragma once
// The cursor of the drawing views as a request takes it.

#include "OdGePoint3d.h"

class CFxInputPointManager;

class CFxCursor {
public:
    // The point a pick answers: the object-snap point when one was found, else the rubber-line
    // point (the cursor on the working plane, grid-snapped and held to ortho). The origin without
    // a manager.
    static OdGePoint3d GetFinalPoint(const CFxInputPointManager* manager);
};
