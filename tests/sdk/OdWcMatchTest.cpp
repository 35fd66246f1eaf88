// Wildcard matching: one row per metacharacter, with a string that matches and one that does not.

#include "OdWcMatch.h"

#include <gtest/gtest.h>

namespace {

struct WcCase {
    const char* string;
    const char* pattern;
    bool matches;
};

const WcCase kCases[] = {
    {"A7B", "A#B", true},        {"AXB", "A#B", false},        // # one digit
    {"AxB", "A@B", true},        {"A1B", "A@B", false},        // @ one letter
    {"A-B", "A.B", true},        {"A1B", "A.B", false},        // . neither letter nor digit
    {"AB", "A*B", true},         {"AxyzB", "A*B", true},       // * any run
    {"AxyzC", "A*B", false},     {"ABAB", "*AB", true},        //   backtracking over a run
    {"AxB", "A?B", true},        {"AB", "A?B", false},         // ? exactly one character
    {"LINE", "~LINE", false},    {"LAYER", "~LINE", true},     // ~ at the start negates
    {"A~B", "A~B", true},        {"AXB", "A~B", false},        //   elsewhere it is itself
    {"B", "[ABC]", true},        {"D", "[ABC]", false},        // [...] one of the listed
    {"M", "[A-Z]", true},        {"m", "[A-Z]", false},        //   ranges
    {"D", "[~ABC]", true},       {"A", "[~ABC]", false},       // [~...] one not listed
    {"A*", "A`*", true},         {"AB", "A`*", false},         // ` takes the next literally
    {"A,B", "A`,B", true},       {"B", "A`,B", false},         //   also a comma
    {"DOOR", "WALL,DOOR", true}, {"ROOF", "WALL,DOOR", false}, // , alternatives
    {"X", "[,X]", true},         {"", "", true},               //   a comma inside a set
    {"[A", "[A", true},          {"abc", "ABC", false},        // unclosed bracket; case counts
};

TEST(OdWcMatch, EachMetacharacterMatchesWhatItStandsFor) {
    for (const WcCase& c : kCases)
        EXPECT_EQ(odutWcMatch(OdString(c.string), OdString(c.pattern)), c.matches)
            << '"' << c.string << "\" against \"" << c.pattern << '"';
}

TEST(OdWcMatch, NoCaseFoldsLettersAndRanges) {
    EXPECT_TRUE(odutWcMatchNoCase(OdString("acad"), OdString("ACAD")));
    EXPECT_TRUE(odutWcMatchNoCase(OdString("m"), OdString("[A-Z]")));
    EXPECT_TRUE(odutWcMatchNoCase(OdString("Door"), OdString("WALL,D*")));
    EXPECT_FALSE(odutWcMatchNoCase(OdString("acad"), OdString("~ACAD")));
}

TEST(OdWcMatch, LongRunsOfStarsStayLinear) {
    const OdString text(std::u16string(20000, u'a'));
    EXPECT_FALSE(odutWcMatch(text, OdString("*a*a*a*a*a*a*a*a*b")));
}

} // namespace
