/*
 * Checks how error codes become texts: from the built-in table, from a text given with the error,
 * or from an installed replacement function. That function is shared by the whole process, so the
 * test that installs one puts the previous one back.
 */
#include "OdError.h"

#include <gtest/gtest.h>

namespace {

// Builds on the built-in text and changes only its case, so a test can see which source answered.
OdString upperText(unsigned int code, va_list* args) {
    return odFormatBuiltInMessage(code, args).makeUpper();
}

} // namespace

TEST(OdError, BuiltInTextsForTheNamedCodes) {
    struct Case {
        OdResult code;
        const char* text;
    } cases[] = {{eOk, "No error"},
                 {eNotImplementedYet, "Not implemented yet"},
                 {eCantOpenFile, "Can't open file"},
                 {eNoFileName, "No filename"},
                 {eInvalidRegApp, "Invalid RegApp"},
                 {eNotInitializedYet, "Not initialized yet"},
                 {eExtendedError, "Extended error"}};
    for (const Case& c : cases)
        EXPECT_EQ(OdError(c.code).description(), OdString(c.text)) << c.code;
    // Pins the numeric values, which renumbering the enumeration would shift.
    EXPECT_EQ(static_cast<int>(eCantOpenFile), 48);
    EXPECT_EQ(static_cast<int>(eNoFileName), 51);
    EXPECT_EQ(static_cast<int>(eInvalidRegApp), 126);
}

TEST(OdError, OwnTextKeepsItsCode) {
    OdError e(eModuleNotFound, OdString("Module Merrion was not found"));
    EXPECT_EQ(e.code(), eModuleNotFound);
    EXPECT_EQ(e.description(), OdString("Module Merrion was not found"));
    // Text without a code is filed under eExtendedError.
    EXPECT_EQ(OdError(OdString("free text")).code(), eExtendedError);
}

TEST(OdError, InstalledTextSourceReplacesTheBuiltInTableUntilRemoved) {
    OdMessageTextFunc previous = odSetMessageTextFunc(&upperText);
    EXPECT_EQ(OdError(eNoFileName).description(), OdString("NO FILENAME"));
    EXPECT_EQ(odFormatMessage(sidNotThatKindOfClass, u"A", u"B"),
              OdString("OBJECT OF CLASS A CAN'T BE CAST TO B."));
    // Restoring also returns the function being replaced, which confirms that upperText was active
    // until now.
    EXPECT_EQ(odSetMessageTextFunc(previous), &upperText);
    EXPECT_EQ(OdError(eNoFileName).description(), OdString("No filename"));
}

TEST(OdError, CodesBeyondTheTableGetTheUnknownText) {
    EXPECT_EQ(odFormatMessage(828), OdString("Unknown message (code: 828)"));
    // The code is printed as a signed number, so the highest bit alone shows as -2147483648.
    EXPECT_EQ(odFormatMessage(0x80000000u), OdString("Unknown message (code: -2147483648)"));
    EXPECT_EQ(odFormatMessage(150), OdString()); // a code without text
}
