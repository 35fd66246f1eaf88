// Converters from stored texts to registry-variable values, and the validators of LWDEFAULT,
// ACISOUTVER and SAVEFILEPATH.

#include "CFxString.h"
#include "FxValueConverters.h"
#include "FxVariableChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
CFxString Text(const char* utf8) {
    return CFxString(utf8);
}
} // namespace

// The match is exact: "ON" and "1" give true, and the other listed texts, among them "on", " ON"
// and "2", give false. Neither case nor blanks are adjusted.
TEST(ValueConvertersTest, Bool) {
    const struct {
        const char* text;
        bool expected;
    } cases[] = {{"ON", true}, {"1", true},  {"OFF", false}, {"0", false},
                 {"", false},  {"2", false}, {" ON", false}, {"on", false}};
    for (const auto& c : cases)
        EXPECT_EQ(StringToBool(Text(c.text)), c.expected) << '"' << c.text << '"';
}

TEST(ValueConvertersTest, Integers) {
    // One text drives three converters, so a row shows where they part. 70000 does not fit a short
    // and wraps to 70000 - 65536 = 4464, while the wider two keep it. -7 comes out unsigned as
    // 2^32 - 7 = 4294967289, also where unsigned long has 64 bits.
    const struct {
        const char* text;
        short asShort;
        unsigned long asUnsigned;
        int asLineWeight;
    } cases[] = {
        {"-7", -7, 4294967289UL, -7},
        {"12abc", 0, 0, 0},
        {"1e3", 0, 0, 0},
        {"70000", 4464, 70000, 70000},
        {"-1", -1, 4294967295UL, -1},
        {"2147483648", 0, 0, 0}, // one above the signed 32-bit range
        {"", 0, 0, 0},
        {" 42", 42, 42, 42}, // Qt's conversion allows blanks around the number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToShort(Text(c.text)), c.asShort);
        EXPECT_EQ(StringToUnsignedLong(Text(c.text)), c.asUnsigned);
        // The converter does not validate: 70000 passes through as a number although it is no line
        // weight. Judging the value is left to IsValidLineWeight.
        EXPECT_EQ(static_cast<int>(StringToLineWeight(Text(c.text))), c.asLineWeight);
    }
    EXPECT_EQ(StringToProxyImage(Text("2")), OdDb::kProxyBoundingBox);
    EXPECT_EQ(StringToProxyImage(Text("x")), OdDb::kProxyNotShow);
}

TEST(ValueConvertersTest, Double) {
    // An exponent is read here, whereas the integer converters turn "1e3" into 0. The expected
    // values are exact in binary, so they can be compared without a tolerance.
    const struct {
        const char* text;
        double expected;
    } cases[] = {{"0.5", 0.5}, {"1e3", 1000.0}, {"abc", 0.0}, {"-2.25", -2.25}, {"", 0.0}};
    for (const auto& c : cases)
        EXPECT_EQ(StringToDouble(Text(c.text)), c.expected) << c.text;
}

// Text keeps every character, also those no narrow code page holds.
TEST(ValueConvertersTest, StringKeepsEveryCharacter) {
    for (const char* text : {"simplex.shx", u8"/home/jürgen/Zeichnungen/Ω", u8"字体.shx", ""}) {
        const OdString converted = StringToOdString(Text(text));
        EXPECT_EQ(CFxString(converted), Text(text)) << text;
    }
}

TEST(ValueValidatorsTest, LineWeightAndAcisVersion) {
    for (int weight : {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                       50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211})
        EXPECT_TRUE(IsValidLineWeight(static_cast<OdDb::LineWeight>(weight))) << weight;
    // The low 16 bits of 65536 + 25 are 25, a valid weight, so the check has to look at the whole
    // value and not at one narrowed to a short.
    for (int weight : {-4, 1, 4, 10, 212, 65536 + 25})
        EXPECT_FALSE(IsValidLineWeight(static_cast<OdDb::LineWeight>(weight))) << weight;
    for (short version : {15, 18, 20, 21, 30, 31, 40, 50, 60, 70})
        EXPECT_TRUE(IsValidAcisOutVersion(version)) << version;
    for (short version : {0, 16, 71, -70})
        EXPECT_FALSE(IsValidAcisOutVersion(version)) << version;
}

TEST(ValueValidatorsTest, SaveFilePathNamesAnExistingFolder) {
    QTemporaryDir folder;
    const QString file = folder.filePath("drawing.dwg");
    {
        // The inner scope closes the file, so that it exists on disk before the validator looks at
        // it.
        QFile made(file);
        ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    }
    const QString missing = folder.filePath("missing");
    EXPECT_TRUE(IsValidSaveFilePath(CFxString(folder.path()).toOdString()));
    // An empty path is accepted although it names no folder.
    EXPECT_TRUE(IsValidSaveFilePath(OdString()));
    EXPECT_FALSE(IsValidSaveFilePath(CFxString(missing).toOdString()));
    // Existing is not enough: the path of a plain file is refused because it is no folder.
    EXPECT_FALSE(IsValidSaveFilePath(CFxString(file).toOdString()));
    EXPECT_FALSE(QDir(missing).exists()); // nothing was created
    EXPECT_TRUE(DirectoryExists(CFxString(folder.path())));
    EXPECT_FALSE(DirectoryExists(CFxString(file)));
}
