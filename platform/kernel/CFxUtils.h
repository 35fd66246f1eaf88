// Kernel utilities: the program's paths and the drawing's working mode.
#pragma once

#include "CFxString.h"

class OdDbDatabase;
class QLocale;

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
    // The text prepared for the command window, which shows rich text: with escapeMarkup its
    // markup characters are written as entities so that the text shows as typed.
    static CFxString quoteString(const CFxString& text, bool escapeMarkup);

    // The OSMODE bit of an object-snap mode: 0 endpoint 1, 1 midpoint 2, 2 center 4, 3 node 8,
    // 4 quadrant 16, 5 intersection 32, 6 insertion 64, 7 perpendicular 128, 8 tangent 256,
    // 9 nearest 512, 10 quick 1024, 11 apparent intersection 2048, 12 extension 4096, 13 parallel
    // 8192, 15 running snaps suspended 16384. Mode 14 (none) and unknown modes give 0.
    static int ConvertToOSMODE(int snapMode);

    // The kernel's short general texts, translated; empty for a number without a text.
    // 3 is the line written when a command fails.
    static CFxString getBaseString(int number);

    // Whether Chinese is written with simplified characters where the locale is used: explicit
    // script first, else the country (Taiwan, Hong Kong and Macao write traditional characters).
    static bool isChineseSimplified();
    static bool isChineseSimplified(const QLocale& locale);
};
