// Kernel utilities: the program's paths and the drawing's working mode.
#pragma once

#include "CFxString.h"

class CFxUnitsFormatter;
class OdDbDatabase;
class OdResBuf;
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

    // The value of a result buffer as text, by the kind of value it holds. With a units
    // formatter, reals, integers and points take the drawing's units and precision; without one,
    // integers are written in decimal and reals in the shortest text that reads back to the same
    // double, so that a saved value loads unchanged. Texts are copied as they are, ids show their
    // handle, and a null or empty buffer gives an empty text. format 0 is the plain form, the
    // only one there is; other values write the same.
    static void ConvertToString(CFxString& text, const OdResBuf* value, const CFxUnitsFormatter* formatter,
                                int format);

    // Names of drawing records (blocks, layers, styles, sheets ...): not empty and free of the
    // characters that the program's commands and file names give a meaning of their own.
    static const char16_t* InvalidNameCharacters() { return u"<>/\\\":;?*|,=`"; }
    static bool IsValidBlockName(const CFxString& name);
    // An external reference is named as a block.
    static bool IsValidXRefName(const CFxString& name);

    // Input helpers: snap modes and angles.
    // The OSMODE bit of an object-snap mode: modes 1 (end point) to 14 (parallel) give the bits 1
    // to 8192 in order, mode 15 the bit 16384 that turns running snaps off; 0 for any other mode.
    static int ConvertToOSMODE(int snapMode);
    // An angle given in the angle units (0, 1 and 4 degrees, 2 grads, 3 radians) turned into
    // radians in place. RTNORM (5100), or RTERROR (-5001) for other units or a value that is not
    // finite, leaving the value as it was.
    static int ConvertAngle(double& angle, int angleUnits);
    // The absolute angle as measured from the base angle, clockwise or counter-clockwise, within
    // one turn [0, 2 pi).
    static double getRemAngleOf(double angle, bool clockwise, double base);

    // The kernel's short general texts, translated; empty for a number without a text.
    // 3 is the line written when a command fails.
    static CFxString getBaseString(int number);

    // Whether Chinese is written with simplified characters where the locale is used: explicit
    // script first, else the country (Taiwan, Hong Kong and Macao write traditional characters).
    static bool isChineseSimplified();
    static bool isChineseSimplified(const QLocale& locale);
};
