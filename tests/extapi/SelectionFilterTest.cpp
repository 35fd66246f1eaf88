// The selection filter language on hand-made entity chains, and how mode strings read.
#include "FxSelectionFilter.h"
#include "FxSelectionModes.h"
#include "kvt_resbufW.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace {

// A chain of records made in place: texts, integers, reals, points and operators. The links and
// text pointers are made when the chain is asked for, so that a copied chain points into itself.
class Chain {
public:
    // The text is copied into the chain, and the record's string pointer stays null until Head
    // sets it.
    Chain& T(int code, const char16_t* text) {
        Add(code);
        m_texts.back() = text;
        m_hasText.back() = true;
        return *this;
    }
    // Operators and the words that open and close groups are texts under code -4, placed before
    // the item they apply to or around their operands.
    Chain& Op(const char16_t* text) { return T(-4, text); }
    // S and L fill different members of the value, so a test has to choose the one that fits its
    // group: S for 62 and 70, L for 90.
    Chain& S(int code, short value) {
        Add(code).value.shortValue = value;
        return *this;
    }
    Chain& L(int code, int32_t value) {
        Add(code).value.longValue = value;
        return *this;
    }
    Chain& R(int code, double value) {
        Add(code).value.real = value;
        return *this;
    }
    Chain& P(int code, double x, double y, double z) {
        kvt_resbufW& rb = Add(code);
        rb.value.point[0] = x;
        rb.value.point[1] = y;
        rb.value.point[2] = z;
        return *this;
    }
    // This adds a record without a value, such as the -3 that stands before the application names
    // of extended data.
    Chain& Code(int code) {
        Add(code);
        return *this;
    }
    // Call this again after the chain was copied, moved or extended, since the links and text
    // pointers it sets refer to this object's own storage. An empty chain gives null.
    kvt_resbufW* Head() {
        for (size_t i = 0; i < m_items.size(); ++i) {
            m_items[i].next = i + 1 < m_items.size() ? &m_items[i + 1] : nullptr;
            if (m_hasText[i])
                m_items[i].value.string = m_texts[i].data();
        }
        return m_items.empty() ? nullptr : &m_items.front();
    }

private:
    // The three deques grow together, so one index means the same record in each. Adding at the
    // end of a deque leaves references to its elements valid, so the returned record can be filled
    // in place. Clearing it first keeps unused parts of the value at zero.
    kvt_resbufW& Add(int code) {
        m_items.emplace_back();
        m_texts.emplace_back();
        m_hasText.push_back(false);
        kvt_resbufW& rb = m_items.back();
        rb = kvt_resbufW{};
        rb.restype = static_cast<short>(code);
        return rb;
    }
    std::deque<kvt_resbufW> m_items;
    std::deque<std::u16string> m_texts;
    std::deque<bool> m_hasText;
};

// A circle on layer L1 with colour 5, flags 65537 and 6, centre (1, 2, 3), extended data of MYAPP.
Chain Circle() {
    Chain entity;
    // The numbers are picked for the tests: 65537 is 0x10001, whose low 16 bits alone would read
    // as 1, and 6 has the bits 2 and 4 set but not 1.
    entity.T(0, u"CIRCLE").T(8, u"L1").S(62, 5).L(90, 65537).S(70, 6).P(10, 1, 2, 3).R(40, 2.5);
    entity.Code(-3).T(1001, u"MyApp").T(1000, u"data");
    return entity;
}

struct Outcome {
    bool passes;
    short error;
};

// Each call starts with a fresh state, so no error or depth is carried from one evaluation to the
// next. The chains are not const because Head rewrites their links.
Outcome Evaluate(Chain& filter, Chain& entity) {
    FxFilterState state;
    const bool passes = FxEntityPassesFilter(filter.Head(), entity.Head(), state);
    return {passes, state.error};
}

TEST(SelectionFilter, ItemsCompareByTheKindOfTheirGroup) {
    struct Case {
        const char* name;
        Chain filter;
        bool passes;
    };
    // The entity's value stands on the left of an operator: 2.5 > 2.0 passes and 5 < 5 does not. A
    // bit test passes when a common bit is set, 6 & 4 giving 4 but 6 & 1 giving 0. Three-part
    // operators compare x, y and z separately, with * accepting anything. The case named for a
    // missing colour meets an entity of colour 5, so no default applies to it.
    Case cases[] = {
        {"kind ignores case", Chain().T(0, u"circle"), true},
        {"layer pattern", Chain().T(8, u"L*"), true},
        {"other layer", Chain().T(8, u"L2"), false},
        {"not equal layer", Chain().Op(u"!=").T(8, u"L2"), true},
        {"colour", Chain().S(62, 5), true},
        {"colour less", Chain().Op(u"<").S(62, 5), false},
        {"colour at most", Chain().Op(u"<=").S(62, 5), true},
        {"long groups keep all their bits", Chain().L(90, 1), false},
        {"long value itself", Chain().L(90, 65537), true},
        {"bit test", Chain().Op(u"&").S(70, 4), true},
        {"bit test misses", Chain().Op(u"&").S(70, 1), false},
        {"real greater", Chain().Op(u">").R(40, 2.0), true},
        {"point equal", Chain().P(10, 1, 2, 3), true},
        {"point differs", Chain().P(10, 1, 2, 4), false},
        {"three-part below in x and y", Chain().Op(u"<,<,*").P(10, 5, 5, -100), true},
        {"three-part not below in y", Chain().Op(u"<,<,*").P(10, 5, 1, -100), false},
        {"three-part at most", Chain().Op(u"=<,=<,=<").P(10, 1, 2, 3), true},
        {"any value", Chain().Op(u"*").T(8, u"nothing"), true},
        {"missing colour by layer", Chain().S(62, 256), false},
        {"application pattern", Chain().Code(-3).T(1001, u"my*"), true},
        {"other application", Chain().Code(-3).T(1001, u"OTHER"), false},
    };
    for (Case& c : cases) {
        // Every case gets its own entity, because a filter with a bit assignment can change what
        // later tests see.
        Chain entity = Circle();
        const Outcome outcome = Evaluate(c.filter, entity);
        EXPECT_EQ(outcome.passes, c.passes) << c.name;
        // An error also makes the entity fail, so without this check a wrongly rejected filter
        // could pass for an ordinary mismatch.
        EXPECT_EQ(outcome.error, 0) << c.name;
    }
}

TEST(SelectionFilter, MissingGroupsPassOnlyTheirDefaults) {
    struct Case {
        const char* name;
        Chain filter;
        bool passes;
    };
    // An absent group is compared with a fixed default: 256 for 62, "0" for 8, BYLAYER for 6, 0
    // for 39 and (0, 0, 1) for 210. The text has to equal the default, so neither the pattern *
    // nor another spelling passes. Group 70 has no default, and even 0 fails.
    Case cases[] = {
        {"colour by layer", Chain().S(62, 256), true},
        {"colour 1", Chain().S(62, 1), false},
        {"layer 0", Chain().T(8, u"0"), true},
        {"layer pattern", Chain().T(8, u"*"), false},
        {"line type by layer", Chain().T(6, u"BYLAYER"), true},
        {"line type written otherwise", Chain().T(6, u"ByLayer"), false},
        {"thickness", Chain().R(39, 0.0), true},
        {"normal", Chain().P(210, 0, 0, 1), true},
        {"other groups", Chain().S(70, 0), false},
        {"no extended data", Chain().Code(-3).T(1001, u"*").T(0, u"LINE"), false},
    };
    for (Case& c : cases) {
        Chain entity;
        entity.T(0, u"LINE");
        EXPECT_EQ(Evaluate(c.filter, entity).passes, c.passes) << c.name;
    }
    // The pattern item of -3 is consumed also when the entity has no extended data.
    Chain entity;
    entity.T(0, u"LINE");
    Chain negated;
    // The -3 test fails and NOT turns that into a pass. Were the 1001 item left in place, it would
    // count as a second operand, which is error 41 for NOT. The LINE item after the group shows
    // that reading goes on at the right record.
    negated.Op(u"<NOT").Code(-3).T(1001, u"APP").Op(u"NOT>").T(0, u"LINE");
    EXPECT_TRUE(Evaluate(negated, entity).passes);
}

TEST(SelectionFilter, LogicalGroupsCombineTheirOperands) {
    struct Case {
        const char* name;
        Chain filter;
        bool passes;
    };
    // Operands are joined by their results: XOR needs exactly one of two to pass, and accepts a
    // single operand that passes. An OR without operands fails. In the nested case the inner AND
    // fails on LINE, then CIRCLE passes and carries the OR.
    Case cases[] = {
        {"or of two layers", Chain().Op(u"<OR").T(8, u"L1").T(8, u"L2").Op(u"OR>"), true},
        {"and of two layers", Chain().Op(u"<AND").T(8, u"L1").T(8, u"L2").Op(u"AND>"), false},
        {"xor of one", Chain().Op(u"<XOR").T(8, u"L1").Op(u"XOR>"), true},
        {"xor of two true", Chain().Op(u"<XOR").T(8, u"L1").S(62, 5).Op(u"XOR>"), false},
        {"xor of true and false", Chain().Op(u"<XOR").T(8, u"L1").S(62, 1).Op(u"XOR>"), true},
        {"not of true", Chain().Op(u"<NOT").T(8, u"L1").Op(u"NOT>"), false},
        {"not of false", Chain().Op(u"<NOT").T(8, u"L2").Op(u"NOT>"), true},
        {"empty or", Chain().Op(u"<OR").Op(u"OR>"), false},
        {"nested", Chain().Op(u"<OR").Op(u"<AND").T(0, u"LINE").Op(u"AND>").T(0, u"CIRCLE").Op(u"OR>"), true},
        {"lower-case words", Chain().Op(u"<or").T(8, u"L2").T(8, u"L1").Op(u"or>"), true},
    };
    for (Case& c : cases) {
        Chain entity = Circle();
        const Outcome outcome = Evaluate(c.filter, entity);
        EXPECT_EQ(outcome.passes, c.passes) << c.name;
        EXPECT_EQ(outcome.error, 0) << c.name;
    }
}

TEST(SelectionFilter, ErrorsFailTheEntityWithTheirNumber) {
    struct Case {
        const char* name;
        Chain filter;
        short error;
    };
    // The groups are opened and closed equally often, so the depth of 1001 is the only thing wrong
    // with this chain.
    Chain deep;
    for (int i = 0; i < 1001; ++i)
        deep.Op(u"<AND");
    deep.T(0, u"CIRCLE");
    for (int i = 0; i < 1001; ++i)
        deep.Op(u"AND>");
    // Most of these filters would be unremarkable but for their form. The XOR of three has exactly
    // one passing operand, so it is the number of operands that gives 41. An AND that runs out
    // after an operand gives 36, whereas an opening word with nothing behind it gives 38, the
    // number also used for a wrong closing word and an unknown operator.
    Case cases[] = {
        {"xor of three", Chain().Op(u"<XOR").T(8, u"L1").S(62, 1).S(62, 2).Op(u"XOR>"), 41},
        {"not of two", Chain().Op(u"<NOT").T(8, u"L1").S(62, 1).Op(u"NOT>"), 41},
        {"group code 1100", Chain().S(1100, 1), 43},
        {"group code -7", Chain().S(-7, 1), 43},
        {"unterminated and", Chain().Op(u"<AND").T(8, u"L1"), 36},
        {"wrong closing word", Chain().Op(u"<AND").T(8, u"L1").Op(u"OR>"), 38},
        {"opening word last", Chain().Op(u"<OR"), 38},
        {"unknown operator", Chain().Op(u"<>>").T(8, u"L1"), 38},
        {"too deep", std::move(deep), 42},
    };
    for (Case& c : cases) {
        Chain entity = Circle();
        const Outcome outcome = Evaluate(c.filter, entity);
        EXPECT_FALSE(outcome.passes) << c.name;
        EXPECT_EQ(outcome.error, c.error) << c.name;
    }
    // 1000 nested groups are allowed, and a test after a failed one starts at depth 0 again.
    Chain allowed;
    // One level less than the refused chain, so the two together fix the limit at exactly 1000.
    for (int i = 0; i < 1000; ++i)
        allowed.Op(u"<AND");
    allowed.T(0, u"CIRCLE");
    for (int i = 0; i < 1000; ++i)
        allowed.Op(u"AND>");
    Chain entity = Circle();
    EXPECT_TRUE(Evaluate(allowed, entity).passes);
    EXPECT_TRUE(Evaluate(allowed, entity).passes);
}

TEST(SelectionFilter, TextsAreComparedAsCopies) {
    Chain filter;
    // Both texts are in lower case while the entity has L1 and MyApp, so they match only if case
    // is ignored.
    filter.T(8, u"l1").Code(-3).T(1001, u"myapp");
    Chain entity = Circle();
    EXPECT_TRUE(Evaluate(filter, entity).passes);
    // Head points at the same stored texts again, so letters changed in place during the
    // comparison would be visible here.
    EXPECT_EQ(std::u16string(filter.Head()->value.string), u"l1");
    EXPECT_EQ(std::u16string(filter.Head()->next->next->value.string), u"myapp");
    // Text contents compare as written.
    Chain text;
    text.T(0, u"TEXT").T(1, u"Hello");
    Chain lower;
    // Group 1 holds text content, where case counts, unlike the kind, layer and application name.
    lower.T(1, u"hello");
    EXPECT_FALSE(Evaluate(lower, text).passes);
}

TEST(SelectionFilter, BitAssignmentChangesLaterTestsOfTheSameGroup) {
    Chain entity = Circle(); // group 70 is 6
    Chain filter;
    // The first item keeps 6 & 2 = 2 as the value of group 70, and the plain item after it then
    // compares 2 with 2. Without the assignment it would compare 6 with 2 and fail.
    filter.Op(u"&=").S(70, 2).S(70, 2);
    EXPECT_TRUE(Evaluate(filter, entity).passes);
    // The first evaluation may have left group 70 changed, so the second filter needs a new
    // entity.
    Chain again = Circle();
    Chain missing;
    // The value becomes 6 & 4 = 4, which no longer equals 6; the second item would pass if the
    // assignment had no lasting effect.
    missing.Op(u"&=").S(70, 4).S(70, 6);
    EXPECT_FALSE(Evaluate(missing, again).passes);
}

TEST(SelectionFilter, ThreePartOperatorsNeedShortValidParts) {
    // The words are separated by blanks, with one at each end too. All three parts must be in the
    // list, so x and <<< spoil the whole. A lone < is in the list but is still refused, because
    // this lookup accepts only the form with three parts.
    const char16_t* list = u" * = != /= <> > < <= =< => >= & &= | ^= ";
    EXPECT_TRUE(FindWordInList(u"<,<,*", list));
    EXPECT_TRUE(FindWordInList(u"=<,!=,>=", list));
    EXPECT_FALSE(FindWordInList(u"<<<,<,*", list));
    EXPECT_FALSE(FindWordInList(u"<,<", list));
    EXPECT_FALSE(FindWordInList(u"<,<,x", list));
    EXPECT_FALSE(FindWordInList(u"<", list));
}

TEST(SelectionModes, ModeWordsAreFoundInTableOrder) {
    struct Case {
        const char* mode;
        bool firstPoint;
        int code;
        FxSelectionMode::Points points;
        bool dropFilter;
    };
    // Several words begin alike, and the longer one has to win: "_CP" gives 5 and not the 3 of
    // "_C", and "WP" gives 10 and not the 9 of "W". An empty mode depends on the first point: 14
    // with it, 1 without. "+A" and "X" share code 11, but only "+A" drops the filter.
    const Case cases[] = {
        {"+L", false, 7, FxSelectionMode::kNone, false},   {"+P", false, 8, FxSelectionMode::kNone, false},
        {"+A", false, 11, FxSelectionMode::kNone, true},   {"+M", false, 1, FxSelectionMode::kNone, false},
        {"-#", false, 1, FxSelectionMode::kNone, false},   {"_CP", true, 5, FxSelectionMode::kChain, false},
        {"cp", true, 5, FxSelectionMode::kChain, false},   {"WP", true, 10, FxSelectionMode::kChain, false},
        {"CL", false, 4, FxSelectionMode::kNone, false},   {"_C", true, 3, FxSelectionMode::kCorners, false},
        {"W", true, 9, FxSelectionMode::kCorners, false},  {"F", true, 6, FxSelectionMode::kChain, false},
        {"I", false, 2, FxSelectionMode::kNone, false},    {"X", false, 11, FxSelectionMode::kNone, false},
        {"", true, 14, FxSelectionMode::kOnePoint, false}, {"", false, 1, FxSelectionMode::kNone, false},
        {":$", true, 1, FxSelectionMode::kNone, false},    {"W:$", true, 1, FxSelectionMode::kNone, false},
    };
    for (const Case& c : cases) {
        const FxSelectionMode mode = FindSelectionMode(QString(c.mode), c.firstPoint);
        EXPECT_EQ(mode.code, c.code) << c.mode;
        EXPECT_EQ(mode.points, c.points) << c.mode;
        EXPECT_EQ(mode.dropFilter, c.dropFilter) << c.mode;
    }
    // The letters after the colon set flags of their own, whatever mode word stands before them.
    EXPECT_TRUE(FindSelectionMode(":S", false).single);
    EXPECT_TRUE(FindSelectionMode("X:$", false).prompts);
    // The underscore and the case of the letters make no difference, and "W" is refused because it
    // takes two corners and not a chain of points.
    EXPECT_TRUE(NamesPointChainMode("_wp"));
    EXPECT_FALSE(NamesPointChainMode("W"));
}

TEST(SelectionModes, KeywordMasksFollowTheModifierLetters) {
    // Letters with a plus add to a base of 0x53000: A adds 8, L adds 2, M adds 0x4000 and P adds
    // 0x8000, so "+L+P" gives 0x5B002. Letters with a minus take away from the full 0x7F1FF:
    // "-A-L-M" removes 0x400A and leaves 0x7B1F5. After "+#" a further "+M" changes nothing, and a
    // leading underscore is ignored.
    const std::pair<const char*, int> cases[] = {
        {"", 0x7F1FF},   {"+#", 0x5B10A},       {"+#+M", 0x5B10A},   {"+M", 0x57000},  {"-#", 0x7B0F5},
        {"+A", 0x53008}, {"+A+M+L+P", 0x5F00A}, {"+M+L", 0x57002},   {"+L", 0x53002},  {"+L+P", 0x5B002},
        {"+P", 0x5B000}, {"-B", 0x5F1EF},       {"-A-L-M", 0x7B1F5}, {"_+L", 0x53002},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSelectionOptions(QString(c.first)), c.second) << c.first;
}

} // namespace
