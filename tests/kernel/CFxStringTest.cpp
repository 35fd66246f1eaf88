/*
 * Checks CFxString by comparing its results with fixed texts: printf-style formatting, conversion
 * to other string types, searching, comparing, splitting and trimming. The formatting tests go
 * through two variadic helpers, which pass their arguments to the member formatters as a va_list
 * and return the result as UTF-8. Those results are mostly gathered in tables of actual and
 * expected text, then compared in a loop. One test switches the process-wide numeric locale and
 * has to put it back before it ends.
 */
#include "CFxString.h"

#include "OdString.h"

#include <QString>
#include <gtest/gtest.h>

#include <clocale>

namespace {

// Arguments undergo the default promotions of a variadic call, so a wrong type in a test row is
// not converted to what the format expects.
std::string Fmt(const char16_t* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    CFxString s;
    s.vformat(fmt, args);
    va_end(args);
    return s.toUtf8();
}

std::string FmtA(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    CFxString s;
    s.vformatA(fmt, args);
    va_end(args);
    return s.toUtf8();
}

// The actual text is already computed when a row is built, so every format in a table runs before
// the first comparison.
struct FormatCase {
    std::string actual;
    std::string expected;
};

TEST(CFxStringFormat, EveryConversion) {
    // In a 16-bit format, %s and %ls read UTF-16 text while %hs and %S read narrow text. %hd keeps
    // the low 16 bits: 70000 - 65536 = 4464. A star takes its width or precision from the argument
    // before the value, so 4, 7 prints 7 in four columns. 2.25 with one decimal gives 2.2, because
    // the exact tie goes to the even digit.
    const FormatCase cases[] = {
        {Fmt(u"Sheet %d", 3), "Sheet 3"},
        {Fmt(u"%d", -7), "-7"},
        // The code is passed as a 32-bit value: 2^31 prints as a negative number.
        {Fmt(u"Unknown message (code: %d)", 2147483648u), "Unknown message (code: -2147483648)"},
        {Fmt(u"[%5d|%-5d|%05d|%+d]", 42, 42, 42, 42), "[   42|42   |00042|+42]"},
        {Fmt(u"%i %u", -1, 4294967295u), "-1 4294967295"},
        {Fmt(u"%ld %lld %hd", -5L, 1LL << 40, 70000), "-5 1099511627776 4464"},
        {Fmt(u"%g %g %g", 0.5, 3.0, 1e20), "0.5 3 1e+20"},
        {Fmt(u"Not %f..%f degrees", 1.5, -2.0), "Not 1.500000..-2.000000 degrees"},
        {Fmt(u"%.2f %8.3f %e", 3.14159, 2.0, 12345.678), "3.14    2.000 1.234568e+04"},
        {Fmt(u"%ls - \"%ls\"", u"Layer", u"wörld"), "Layer - \"wörld\""},
        {Fmt(u"Cannot set %s to that value.", u"ORTHOMODE"), "Cannot set ORTHOMODE to that value."},
        {Fmt(u"%ls", u"\U0001F600x"), "\U0001F600x"},
        {Fmt(u"[%6ls|%-6ls|%.2ls]", u"ab", u"ab", u"abcdef"), "[    ab|ab    |ab]"},
        {Fmt(u"%.1ls", u"\U0001F600"), ""}, // never half a surrogate pair
        {Fmt(u"%ls", static_cast<const char16_t*>(nullptr)), "(null)"},
        {Fmt(u"%hs %S", "narrow", "too"), "narrow too"},
        {Fmt(u"%X %x", 255u, 255u), "FF ff"},
        {Fmt(u"%ls address %08X", u"Section", 0xBEEFu), "Section address 0000BEEF"},
        {Fmt(u"Set to %#x", 255u), "Set to 0xff"},
        {Fmt(u"Load entity %ls on address %X error", u"1F", 0x1A2Bu), "Load entity 1F on address 1A2B error"},
        {Fmt(u"%o %c%c", 8u, int(u'Z'), int(u'é')), "10 Zé"},
        {Fmt(u"%*d|%-*d|%.*f", 4, 7, 3, 7, 1, 2.25), "   7|7  |2.2"},
        {Fmt(u"100%% done"), "100% done"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(CFxStringFormat, MalformedConversionsAreCopiedAndReadNoArgument) {
    // A broken conversion must not consume an argument, or the next valid one would read the wrong
    // value: in "%q %d" the 5 still belongs to %d.
    const FormatCase cases[] = {
        {Fmt(u"50%"), "50%"},
        {Fmt(u"%q %d", 5), "%q 5"},
        {Fmt(u"LineStyle %1 has %d", 2), "LineStyle %1 has 2"},
        {Fmt(u"%ll"), "%ll"},
        {Fmt(u"%n %d", 9), "%n 9"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    EXPECT_EQ(Fmt(nullptr), "");
}

TEST(CFxStringFormat, FieldWidthIsBounded) {
    // Width is cut to 4096 characters. Precision has the same cap, and "1." in front of 4096
    // decimals makes 4098.
    EXPECT_EQ(Fmt(u"%999999999999d", 1).size(), 4096u);
    EXPECT_EQ(Fmt(u"%.999999999999f", 1.0).size(), 4098u);
}

// The meaning of %s and %S is swapped against the 16-bit format: here %s reads narrow text and %S
// reads UTF-16.
TEST(CFxStringFormat, EightBitFormatReadsNarrowStringsForPercentS) {
    EXPECT_EQ(FmtA("%s and %ls, %d", "narrow", u"wide", 3), "narrow and wide, 3");
    EXPECT_EQ(FmtA("grüße %S", u"ok"), "grüße ok");
}

TEST(CFxStringFormat, DecimalPointIgnoresTheProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the buffer that the returned
    // pointer refers to.
    std::string saved = previous ? previous : "C";
    // A failed setlocale changes nothing, so skipping here needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no German locale installed";
    std::string text = Fmt(u"%g %.1f", 1.5, 2.25);
    // Restored before the comparison, so later tests run in the old locale whatever the outcome.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text, "1.5 2.2");
}

TEST(CFxString, ConvertsToAndFromQStringAndOdStringWithoutLoss) {
    // U+1F600 takes two units, a surrogate pair, so four characters give a length of 5.
    const char16_t units[] = {u'a', 0x00E9, 0xD83D, 0xDE00, 0x4E2D, 0};
    CFxString s(units);
    EXPECT_EQ(s.length(), 5);
    QString q = s;
    EXPECT_EQ(q.size(), 5);
    EXPECT_EQ(CFxString(q), s);
    OdString od = s;
    EXPECT_EQ(od.str(), s.str());
    EXPECT_EQ(CFxString(od), s);
    // wchar_t has 16 or 32 bits depending on the platform; where it has 32, the emoji is one
    // element and must become two units.
    EXPECT_EQ(CFxString(L"a\u00e9\U0001F600\u4e2d"), s);
    EXPECT_EQ(CFxString("a\u00e9\U0001F600\u4e2d"), s);
    EXPECT_EQ(CFxString::from_ansi_str(s.ansi_str().c_str()), s);
    // A leading byte-order mark is a character of the text, kept both ways.
    const CFxString marked(u"\uFEFFtext");
    EXPECT_EQ(marked.toQString().size(), 5);
    EXPECT_EQ(CFxString(marked.toQString()), marked);
}

TEST(CFxString, FindReplaceAndCompare) {
    CFxString name("AcDbAUDIT AcDb");
    EXPECT_EQ(name.find("AUDIT"), 4);
    // Starting at 1 skips the match at 0, so the second "AcDb" at 10 is found.
    EXPECT_EQ(name.find("AcDb", 1), 10);
    EXPECT_EQ(name.find("x"), -1);
    EXPECT_EQ(name.find("AcDb", 99), -1);
    // replace edits the string in place and returns the number of replacements. The space between
    // the words stays, which is why the final text is "CHECK " with a trailing blank.
    EXPECT_EQ(name.replace("AcDb", ""), 2);
    EXPECT_EQ(name.replace("AUDIT", "CHECK"), 1);
    EXPECT_EQ(name, CFxString("CHECK "));
    EXPECT_EQ(name.replace("", "x"), 0);
    EXPECT_EQ(CFxString("aaaa").replace("aa", "a"), 2); // non-overlapping, left to right

    EXPECT_EQ(CFxString("Layout1").findOneOf("<>/\\\":;?*|,=`"), -1);
    EXPECT_EQ(CFxString("Lay:out").findOneOf("<>/\\\":;?*|,=`"), 3);

    EXPECT_LT(CFxString("A").compare("a"), 0);
    EXPECT_GT(CFxString("b").compare("a"), 0);
    EXPECT_EQ(CFxString("abc").compare("abc"), 0);
    EXPECT_TRUE(CFxString("Layer").equalNoCase("LAYER"));
    EXPECT_EQ(CFxString("ID_OPEN").compareA("ID_OPEN"), 0);
    EXPECT_NE(CFxString("ID_OPEN").compareA("id_open"), 0);
}

// N separators give N + 1 parts, so "a;;b;" yields four, the last one empty. An empty separator
// does not split at all.
TEST(CFxString, SplitKeepsEmptyPartsInOrder) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<std::string> parts;
    } cases[] = {
        {"a;b;c", ";", {"a", "b", "c"}},
        {"a;;b;", ";", {"a", "", "b", ""}},
        {"", ";", {""}},
        {"1.2.3", ".", {"1", "2", "3"}},
        {"one  two", " ", {"one", "", "two"}},
        {"a--b", "--", {"a", "b"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts;
        for (const CFxString& part : CFxString(c.text).SplitW(c.separator))
            parts.push_back(part.toUtf8());
        EXPECT_EQ(parts, c.parts) << c.text;
    }
}

TEST(CFxString, TrimCaseAndSubstrings) {
    EXPECT_EQ(CFxString("  x y \t\n").trimLeft(), CFxString("x y \t\n"));
    EXPECT_EQ(CFxString("  x y \t\n").trimRight(), CFxString("  x y"));
    EXPECT_EQ(CFxString("--x--").trimLeft("-").trimRight("-"), CFxString("x"));
    EXPECT_EQ(CFxString("----").trimRight("-"), CFxString());
    // Upper case can lengthen the text: ß becomes SS, so six characters turn into seven.
    EXPECT_EQ(CFxString("straße").makeUpper(), CFxString("STRASSE"));
    EXPECT_EQ(CFxString("abcdef").mid(2, 3), CFxString("cde"));
    // Positions and counts past the end are cut to the text, and getAt answers 0 there.
    EXPECT_EQ(CFxString("abcdef").mid(9), CFxString());
    EXPECT_EQ(CFxString("abcdef").left(99), CFxString("abcdef"));
    EXPECT_EQ(CFxString("abcdef").right(2), CFxString("ef"));
    EXPECT_EQ(CFxString("ab").getAt(5), 0);
}

} // namespace
