/*
 * Exercises the UTF-16 string class through conversion, comparison, editing and formatting, then
 * the conversion of doubles to text. Each test builds its own strings, so they can run in any
 * order. Only the last one changes process-wide state, the numeric locale, and it puts that back
 * before it ends.
 */
#include "OdDToStr.h"
#include "OdString.h"

#include <clocale>
#include <gtest/gtest.h>
#include <limits>
#include <string>

TEST(OdString, Utf8RoundTripKeepsNonAsciiAndSurrogatePairs) {
    const std::string utf8 = "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80";
    OdString s(utf8);
    EXPECT_EQ(s.getLength(), 9); // the emoji takes two units
    EXPECT_EQ(s.getAt(2), u'\u00FC');
    // Units 0 to 6 are G, r, ü, ß, a space, the euro sign and a space, so index 7 is the high half
    // of the pair D83D DE00.
    EXPECT_EQ(s.getAt(7), 0xD83D);
    EXPECT_EQ(s.toUtf8(), utf8);
}

TEST(OdString, MalformedUtf8BecomesReplacementCharacters) {
    // C3 opens a two-byte sequence, but "(" cannot continue it, so only C3 is replaced and "("
    // survives. FF never occurs in UTF-8.
    OdString s(std::string("a\xC3(b\xFF", 5));
    EXPECT_EQ(s.str(), std::u16string(u"a\uFFFD(b\uFFFD"));
}

TEST(OdString, CaseInsensitiveCompareFoldsLatinAndCyrillic) {
    EXPECT_EQ(OdString("osmode").iCompare(OdString("OSMODE")), 0);
    EXPECT_EQ(OdString(u"\u00E4bc").iCompare(OdString(u"\u00C4BC")), 0);
    EXPECT_EQ(OdString(u"\u0436").iCompare(OdString(u"\u0416")), 0);
    // Without folding, "a" (97) would sort after "A" (65) and the result would be positive.
    EXPECT_LT(OdString("abc").iCompare(OdString("ABD")), 0);
    EXPECT_NE(OdString("abc"), OdString("ABC")); // == is exact
}

TEST(OdString, EditingOperations) {
    OdString s("  AcDbLine AUDIT AcDb  ");
    s.trim();
    // Trimming ran first, so the space before the second "AcDb" stays and ends the final text.
    EXPECT_EQ(s.replace(OdString("AcDb"), OdString()), 2);
    EXPECT_EQ(s.replace(OdString("AUDIT"), OdString("CHECK")), 1);
    EXPECT_EQ(s, OdString("Line CHECK "));
    EXPECT_EQ(s.find(OdString("CHECK")), 5);
    EXPECT_EQ(s.find(u'Z'), OdString::kNotFound);
    EXPECT_EQ(s.mid(5, 5), OdString("CHECK"));
    EXPECT_EQ(s.left(100), s);
    EXPECT_EQ(s.right(-3), OdString());
    // The search must resume after the inserted "XX", which itself contains the pattern.
    EXPECT_EQ(OdString("aXbXc").replace(OdString("X"), OdString("XX")), 2); // no endless loop
}

TEST(OdString, FormatTakesUtf16StringsAndPrintfNumbers) {
    const OdChar* name = u"Merrion";
    EXPECT_EQ(OdString::formatted(u"Module %ls has %d commands", name, 12),
              OdString("Module Merrion has 12 commands"));
    EXPECT_EQ(OdString::formatted(u"[%5.2f|%-4d|%08X|%#x|%g]", 3.14159, 7, 0xBEEFu, 255u, 0.5),
              OdString("[ 3.14|7   |0000BEEF|0xff|0.5]"));
    // Plain %s takes 16-bit text here, while %hs and %S take narrow text.
    EXPECT_EQ(OdString::formatted(u"%s, %hs and %S, 100%%", u"wide", "narrow", "also narrow"),
              OdString("wide, narrow and also narrow, 100%"));
    EXPECT_EQ(OdString::formatted(u"%lld %ls", static_cast<long long>(1) << 40,
                                  static_cast<const OdChar*>(nullptr)),
              OdString("1099511627776 (null)"));
    EXPECT_EQ(OdString::formatted(u"trailing %"), OdString("trailing %"));
}

TEST(OdDToStrTest, WritesInTheCLocaleWhateverTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // a decimal comma where the system has it
    // Precisions out of range are clamped: 99 is capped and -3 acts as 0, where 2.5 rounds to the
    // even 2.
    const struct {
        double value;
        char format;
        int precision;
        const char* text;
    } rows[] = {{6.283185307179586, 'f', 4, "6.2832"},
                {6.283185307179586, 'f', 0, "6"},
                {-0.5, 'f', 2, "-0.50"},
                {1234.5, 'e', 2, "1.23e+03"},
                {0.1, 'g', 3, "0.1"},
                {2.5, 'f', 99, "2.50000000000000000"},
                {2.5, 'f', -3, "2"},
                {-std::numeric_limits<double>::infinity(), 'f', 2, "-inf"}};
    for (const auto& row : rows)
        EXPECT_EQ(odDToStr(row.value, row.format, row.precision).toUtf8(), row.text) << row.text;
    std::setlocale(LC_NUMERIC, saved.c_str());
}
