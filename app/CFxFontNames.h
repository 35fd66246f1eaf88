// The font names a text style can use: shape files found in the profile's font
// folders and the TrueType families of the kernel's font database.
#pragma once

#include "CFxString.h"

#include "OdArray.h"

#include <vector>

class CFxTTFDatabase;

class CFxFontNames {
public:
    enum Kind { kAllFonts = 0, kShapeFonts = 1, kTrueTypeFonts = 2 };

    // Shape files ("*.shx", by name within each folder, folders in order; a
    // missing folder lists nothing), then the TrueType families when there is a
    // database. Names are neither sorted across folders nor made unique. Kinds
    // other than the three list nothing.
    static OdArray<CFxString> List(int kind, const std::vector<CFxString>& fontFolders,
                                   const CFxTTFDatabase* trueTypeFonts);
};
