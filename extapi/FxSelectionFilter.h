#pragma once
// The selection filter language of the extension API: a chain of (DXF group, value) items, with
// relational operators (-4 "<", "=", "!=", ...) before the item they apply to and logical groups
// ("<AND" ... "AND>", "<OR", "<XOR", "<NOT"), tested against the data chain of one entity. Items
// compare by the kind of their group code: texts as wildcard patterns, reals and integers by value,
// points coordinate by coordinate, -3 by the application names of the extended data. A group the
// entity lacks passes only when the filter asks for its default value.

#include <cstdint>

struct kvt_resbufW;

// The evaluation of one test: the nesting depth and the error number of a failure.
struct FxFilterState {
    static constexpr int kMaxDepth = 1000;
    int depth = 0;
    short error = 0;
};

// Group kinds of MatchSelectionFilter.
enum FxFilterGroup { kFilterAnd = 0, kFilterOr = 1, kFilterXor = 2, kFilterNot = 3 };

// Evaluates the group that starts at position (advanced past the items it consumes) against the
// entity chain. Nested groups answer their value, 0 or 1; the top level (kind AND, depth 0) answers
// 0 when the entity passes and 1 when not. -1 is an error (its number in state.error: 36 unclosed
// group, 38 bad operator, 41 too many XOR or NOT operands, 43 bad group code), -2 too deep a
// nesting. The entity chain may be changed by "&=" tests; the filter is never written.
short MatchSelectionFilter(const kvt_resbufW*& position, kvt_resbufW* entity, int kind, FxFilterState& state);

// Runs a whole test from depth 0: true when the entity passes. On failure state.error holds the
// error number (42 for too deep a nesting), or 0 when the entity simply did not pass.
bool FxEntityPassesFilter(const kvt_resbufW* filter, kvt_resbufW* entity, FxFilterState& state);

// Whether a three-part point operator ("<,<,*") names a valid operator in each part: each part,
// blank-padded, must occur in the blank-separated list.
bool FindWordInList(const char16_t* text, const char16_t* list);
