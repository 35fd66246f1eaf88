#pragma once
// Process-wide geometry settings.

#include "OdGeTol.h"

struct OdGeContext {
    // The default tolerance of every comparison that is not given one.
    static OdGeTol gTol;
};
