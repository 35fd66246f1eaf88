#pragma once
// Text forms of drawing values as variables and prompts show them.

#include "OdCmColor.h"
#include "OdString.h"

class OdDbUnitsFormatter {
public:
    // "BYLAYER", "BYBLOCK", the index of an index colour ("1"), "RGB:r,g,b" for a true colour,
    // "FOREGROUND", "BYPEN" or "NONE".
    static OdString formatColor(const OdCmColor& color);
};
