/*
 * Checks how CFxProductVersion splits a dotted version text into major, minor and build, and how
 * it formats such a text for reporting.
 */
#include "CFxProductVersion.h"

#include <QString>

#include <gtest/gtest.h>

TEST(ProductVersion, NumbersAndReportedFormOfVersionTexts) {
    // A major of 2011 comes out as 11 while 1 stays 1, and the build is padded to three digits, so
    // 5 is reported as 005. Texts with two, four or no parts are refused, and Format then gives
    // 11.8.1058 for them.
    const struct {
        const char* text;
        bool parsed;
        int major, minor, build;
        const char* reported;
    } rows[] = {
        {"2011.8.5", true, 11, 8, 5, "11.8.005"},   {"2011.8.1058", true, 11, 8, 1058, "11.8.1058"},
        {"1.0.0", true, 1, 0, 0, "1.0.000"},        {"2011.8.5.7", false, -1, -1, -1, "11.8.1058"},
        {"2011.8", false, -1, -1, -1, "11.8.1058"}, {"", false, -1, -1, -1, "11.8.1058"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // Starting at -1 shows that a refused text leaves the outputs untouched.
        int major = -1;
        int minor = -1;
        int build = -1;
        EXPECT_EQ(CFxProductVersion::GetNumbers(row.text, &major, &minor, &build), row.parsed);
        EXPECT_EQ(major, row.major);
        EXPECT_EQ(minor, row.minor);
        EXPECT_EQ(build, row.build);
        EXPECT_EQ(CFxProductVersion::Format(row.text).toQString(), row.reported);
    }
}

TEST(ProductVersion, NullPointersAreSkipped) {
    int minor = -1;
    EXPECT_TRUE(CFxProductVersion::GetNumbers("2011.8.5", nullptr, &minor, nullptr));
    EXPECT_EQ(minor, 8);
}

TEST(ProductVersion, TheBuildGivesAThreePartVersion) {
    const CFxString built = CFxProductVersion::BuildVersionText();
    EXPECT_TRUE(CFxProductVersion::GetNumbers(built, nullptr, nullptr, nullptr)) << built.toUtf8();
}
