// The TrueType fonts that text styles can use, by family name.
#pragma once

#include "CFxString.h"

#include "OdArray.h"

class CFxTTFDatabase {
public:
    virtual ~CFxTTFDatabase() = default;

    // The process-wide database: the fonts known to the window system. Null
    // while no GUI application exists, since no font is known then.
    static CFxTTFDatabase* instance();

    // Every family name once, in the window system's order.
    virtual OdArray<CFxString> getFamilyNames() const;
};
