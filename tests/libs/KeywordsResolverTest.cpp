// How typed text selects keywords, and the keyword parts of prompts.

#include "CFxKeywordsResolver.h"
#include "OdString.h"

#include <QString>
#include <gtest/gtest.h>

namespace {
// Keywords whose global names are the local names with a leading "_".
CFxKeywordsResolver Resolver(std::initializer_list<const char16_t*> locals) {
    // Both names of a keyword go in as one pair, so an index stands for the same keyword in either
    // form. The underscore is put once before the whole text: u".X,.X" becomes "_.X,.X", whose
    // part before the comma is "_.X".
    CFxKeywordArray keywords;
    for (const char16_t* local : locals)
        keywords.push_back(CFxString(QString(u'_') + QString::fromUtf16(local)), CFxString(local));
    CFxKeywordsResolver resolver;
    resolver.SetKeywords(keywords);
    return resolver;
}

// A std::string compares by content with the narrow literals in the tables and prints readably
// when a check fails.
std::string Utf8(const CFxString& text) {
    return text.toQString().toStdString();
}
} // namespace

TEST(KeywordsResolverTest, FindsTheKeywordsATextSelects) {
    const CFxKeywordsResolver layers = Resolver({u"LAyer", u"LType", u"Color"});
    const CFxKeywordsResolver selection = Resolver({u"Window", u"Crossing", u"CPolygon", u"Last"});
    const CFxKeywordsResolver answers = Resolver({u"Yes", u"No"});
    const CFxKeywordsResolver snaps = Resolver({u"ENDpoint", u"EXTension", u"MIDpoint"});
    const CFxKeywordsResolver filters = Resolver({u".X,.X", u".XY,.XY", u"TT"});
    // The resolver is held by reference, so the resolvers above must outlive the table. Empty
    // indices also stand for an expected result of false.
    struct Case {
        const CFxKeywordsResolver& resolver;
        const char16_t* text;
        std::vector<int> indices;
        const char* keyword;
    };
    // The capitals of a name form its abbreviation. "C" is the whole abbreviation of Crossing but
    // only the start of CPolygon's "CP", so index 1 is reported alone. "E" merely begins both
    // "END" and "EXT", so both indices come back with the first keyword. "Layers" is longer than
    // the name it resembles and selects nothing.
    const Case cases[] = {
        {layers, u"L", {0, 1}, "_LAyer"}, // ambiguous: both are reported
        {layers, u"LT", {1}, "_LType"},
        {layers, u"lt", {1}, "_LType"},
        {layers, u"_l", {0, 1}, "_LAyer"},
        {layers, u"layer", {0}, "_LAyer"},
        {layers, u"C", {2}, "_Color"},
        {selection, u"C", {1}, "_Crossing"}, // the abbreviation wins over CPolygon
        {selection, u"cp", {2}, "_CPolygon"},
        {answers, u"y", {0}, "_Yes"},
        {answers, u"_yes", {0}, "_Yes"},
        {snaps, u"end", {0}, "_ENDpoint"},
        {snaps, u"E", {0, 1}, "_ENDpoint"},
        {filters, u".x", {0}, "_.X"}, // comma names match whole and report the part before the comma
        {filters, u".XY", {1}, "_.XY"},
        {filters, u".", {}, ""},
        {layers, u"X", {}, ""},
        {layers, u"Layers", {}, ""},
        {layers, u"  ", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(CFxString(c.text)));
        CFxString keyword;
        // The 99 shows that the call replaces the list, even when nothing matches and the result
        // must be empty.
        std::vector<int> indices{99};
        // An ambiguous text still counts as found: "L" gives true with two indices.
        EXPECT_EQ(c.resolver.FindKeyword(CFxString(c.text), keyword, indices), !c.indices.empty());
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(Utf8(keyword), c.keyword);
    }

    OdString local;
    EXPECT_TRUE(layers.GetLocalKeyword(OdString("_lt"), local));
    EXPECT_EQ(local, OdString("LType"));
    // Unlike FindKeyword, this call needs a single match: "L" fits both LAyer and LType, so it
    // fails.
    EXPECT_FALSE(layers.GetLocalKeyword(OdString("L"), local));
    EXPECT_TRUE(filters.GetLocalKeyword(OdString("_.x"), local));
    EXPECT_EQ(local, OdString(".X"));
}

TEST(KeywordsResolverTest, ListsOfDifferentLengthsFillEachOther) {
    CFxKeywordsResolver resolver;
    // The global names come first, then the local ones. A gap is filled from the same position of
    // the other list: "_Bb" has no local partner and gives "Bb" without its underscore, while "Go"
    // below gains one.
    resolver.SetKeywords({CFxString(u"_Aa"), CFxString(u"_Bb")}, {CFxString(u"Ax")});
    EXPECT_EQ(resolver.GetKeywordsLocal(), (std::vector<CFxString>{CFxString(u"Ax"), CFxString(u"Bb")}));
    resolver.SetKeywords({}, {CFxString(u"Go")});
    EXPECT_EQ(resolver.GetKeywords(), std::vector<CFxString>{CFxString(u"_Go")});
    // A name without capitals, such as "yes", is its own abbreviation, and a comma name is cut at
    // the comma.
    EXPECT_EQ(Resolver({u"LAyer", u"yes", u".X,.X"}).GetLocalAbbreviations(),
              (std::vector<CFxString>{CFxString(u"LA"), CFxString(u"yes"), CFxString(u".X")}));
}

TEST(KeywordsResolverTest, PromptTextsAndBack) {
    const CFxKeywordsResolver layers = Resolver({u"LAyer", u"LType", u"Color"});
    EXPECT_EQ(Utf8(layers.GetKeywordsPrompt()), "[LAyer/LType/Color]");
    EXPECT_EQ(Utf8(layers.GetKeywordsPromptInclOr()), "LAyer, LType or Color");
    const CFxString custom(u"[Yes/No/Maybe]");
    const CFxString empty;
    EXPECT_EQ(layers.GetKeywordsPrompt(&custom), custom);
    EXPECT_EQ(layers.GetKeywordsPromptInclOr(&custom), custom);
    // An empty custom text counts as none, so the prompt is built from the keywords.
    EXPECT_EQ(Utf8(layers.GetKeywordsPrompt(&empty)), "[LAyer/LType/Color]");
    EXPECT_EQ(Utf8(Resolver({u"Yes"}).GetKeywordsPromptInclOr()), "Yes");
    EXPECT_EQ(Utf8(Resolver({u".X,.X", u"TT"}).GetKeywordsPrompt()), "[.X/TT]");
    EXPECT_TRUE(CFxKeywordsResolver().GetKeywordsPrompt().isEmpty());

    // The old entry must be gone afterwards, since the result is compared as a whole.
    std::vector<CFxString> keywords{CFxString(u"old")};
    EXPECT_TRUE(CFxKeywordsResolver::GetKeywordsFromPrompt(layers.GetKeywordsPrompt(), keywords, true));
    EXPECT_EQ(keywords, layers.GetKeywordsLocal());
    // With false as the last argument the markup is taken out: the tags and the blanks around the
    // slash go, and "R&amp;D" is read as "R&D".
    EXPECT_TRUE(CFxKeywordsResolver::GetKeywordsFromPrompt(
        CFxString(u"Select <b>[<i>Fence</i> / R&amp;D]</b>&raquo;"), keywords, false));
    EXPECT_EQ(keywords, (std::vector<CFxString>{CFxString(u"Fence"), CFxString(u"R&D")}));
    // Without a closing bracket there is no keyword list; the two keywords left from the call
    // before must be cleared too.
    EXPECT_FALSE(
        CFxKeywordsResolver::GetKeywordsFromPrompt(CFxString(u"Specify point [no end"), keywords, true));
    EXPECT_TRUE(keywords.empty());
}
