// Kernel utilities: the program's paths and the drawing's working mode.
#pragma once

#include "CFxString.h"

class OdDbDatabase;

// The program hands its folder and file path to the kernel at start-up; until
// then the getters fall back on what Qt reports. Tests set them to a folder of their own.
void SetApplicationDirPath(const CFxString& path);
void SetApplicationFilePath(const CFxString& path);

class CFxUtils {
public:
    static CFxString applicationDirPath();
    static CFxString applicationFilePath();
    // The process's current folder.
    static CFxString workingDirPath();

    // Results of ValidateFontType.
    enum FontCheck { kFontValid = 0, kFontUnreadable = 1, kFontOfOtherKind = 2 };
    // Whether the file's header is that of a font of the kind (an OdFontType: 1 shape font, 2
    // TrueType font, 3 shape file, 4 big font): kFontValid, else why not. Unknown kinds never pass.
    static int ValidateFontType(int fontType, const CFxString& path);

    // Whether the drawing works in model space: on the model tab (TILEMODE on), or on a sheet
    // inside one of its viewports (CVPORT above 1). False without a drawing.
    static bool IsModelModeActive(const OdDbDatabase* database);
};
