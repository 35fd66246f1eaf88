// The product's version, year.minor.build, as the program reports it: the year
// cut to two digits and the build to at least three ("2011.8.5" is "11.8.005").
#pragma once

#include "CFxString.h"

class CFxProductVersion {
public:
    // The version this program was built as (the build's project version).
    static CFxString BuildVersionText();
    // The version reported when the build's version has no three parts.
    static CFxString FallbackVersionText() { return "2011.8.1058"; }

    // Major (the year's last two digits), minor and build of a year.minor.build
    // text; each is written only when its pointer is not null. False, writing
    // nothing, unless the text has exactly three parts.
    static bool GetNumbers(const CFxString& versionText, int* major, int* minor, int* build);
    // The reported form of the version text, or of the fallback when the text
    // has no three parts.
    static CFxString Format(const CFxString& versionText);
};
