/*
 * Decides whether one entity's data chain satisfies a filter chain. The filter is walked once,
 * left to right: a relational operator waits for the item after it, and an opening logical
 * operator recurses into the same function, which shares the filter position and the depth counter
 * with its caller. An ordinary item is compared with the entity's buffers of the same group code,
 * by a kind derived from that code, and its 0 or 1 goes into the accumulator of its group. Items
 * are evaluated even when the group's result is settled, so later syntax errors are still reported
 * and "&=" still changes the entity.
 */
#include "FxSelectionFilter.h"

#include "OdString.h"
#include "OdWcMatch.h"
#include "kvt_resbufW.h"

#include <QString>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kOperator = -4;
constexpr int kXDataStart = -3;
constexpr int kRegAppName = 1001;
// A blank must stand on both sides of each word, at the ends too, because Contains looks for a
// word together with its blanks: "<" must not be found inside "<=".
constexpr char16_t kRelational[] = u" * = != /= <> > < <= =< => >= & &= | ^= ";
constexpr char16_t kLogical[] = u" <AND AND> <OR OR> <XOR XOR> <NOT NOT> ";
// Enough for the longest three-part operators, such as "<=,>=,!="; longer text is cut to this
// length before it is looked up.
constexpr size_t kOperatorLength = 8;

enum class Kind { Text, Point, Real, Short, Long, Presence, Application, Operator };

bool In(int code, int low, int high) {
    return code >= low && code <= high;
}

Kind KindOf(int code) {
    if (code == kOperator)
        return Kind::Operator;
    if (code == kXDataStart)
        return Kind::Application;
    if (In(code, 0, 9) || In(code, 1000, 1005))
        return Kind::Text;
    if (In(code, 10, 19) || In(code, 210, 239) || In(code, 1010, 1013))
        return Kind::Point;
    if (In(code, 20, 59) || In(code, 120, 149))
        return Kind::Real;
    // The 32-bit groups compare all their bits: comparing their low 16 bits only would let
    // 65537 pass for 1.
    if (In(code, 90, 99) || In(code, 420, 427) || In(code, 440, 447) || In(code, 450, 459) || code == 1071)
        return Kind::Long;
    if (In(code, 60, 79) || In(code, 160, 179) || In(code, 270, 289) || In(code, 370, 389) ||
        In(code, 400, 409) || In(code, 960, 979) || In(code, 1060, 1070))
        return Kind::Short;
    // For codes outside the ranges, 330 for example, having the group is enough; its value is not
    // looked at.
    return Kind::Presence;
}

std::u16string Text(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

std::u16string Upper(const std::u16string& text) {
    return QString::fromStdU16String(text).toUpper().toStdU16String();
}

bool Contains(const char16_t* list, const std::u16string& word) {
    return std::u16string(list).find(u" " + word + u" ") != std::u16string::npos;
}

bool WildcardMatch(const std::u16string& text, const std::u16string& pattern) {
    return odutWcMatch(OdString(text.c_str()), OdString(pattern.c_str()));
}

bool IsNotEqual(const std::u16string& op) {
    return op == u"!=" || op == u"/=" || op == u"<>";
}

// A comparison of two ordered values; operators without an ordered meaning pass.
template <class T> bool Compare(const std::u16string& op, T data, T filter) {
    if (op.empty() || op == u"=")
        return data == filter;
    if (IsNotEqual(op))
        return data != filter;
    if (op == u"<")
        return data < filter;
    if (op == u"<=" || op == u"=<")
        return data <= filter;
    if (op == u">")
        return data > filter;
    if (op == u">=" || op == u"=>")
        return data >= filter;
    return true;
}

// The three parts of a three-part operator; empty when the text is none.
std::vector<std::u16string> ThreeParts(const std::u16string& op) {
    const size_t first = op.find(u',');
    if (first == std::u16string::npos)
        return {};
    const size_t second = op.find(u',', first + 1);
    if (second == std::u16string::npos)
        return {};
    return {op.substr(0, first), op.substr(first + 1, second - first - 1), op.substr(second + 1, 5)};
}

bool ComparePart(const std::u16string& part, double data, double filter) {
    if (part == u"*" || part == u"&" || part == u"&=" || part == u"|" || part == u"^=")
        return true;
    return Compare(part, data, filter);
}

bool ComparePoint(const std::u16string& op, const double* data, const double* filter) {
    if (op == u"*")
        return true;
    // Equality is exact over all three coordinates, without a tolerance.
    if (op.empty() || op == u"=")
        return std::memcmp(data, filter, 3 * sizeof(double)) == 0;
    if (IsNotEqual(op))
        return std::memcmp(data, filter, 3 * sizeof(double)) != 0;
    const std::vector<std::u16string> parts = ThreeParts(op);
    if (!parts.empty()) {
        for (int i = 0; i < 3; ++i)
            if (!ComparePart(parts[i], data[i], filter[i]))
                return false;
        return true;
    }
    // A single ordered operator has to hold in x, y and z: (1,5,0) "<" (2,4,1) fails at y, since 5
    // is not below 4.
    if (op == u"<" || op == u"<=" || op == u"=<" || op == u">" || op == u">=" || op == u"=>") {
        for (int i = 0; i < 3; ++i)
            if (!Compare(op, data[i], filter[i]))
                return false;
        return true;
    }
    return true;
}

// data refers into the entity chain because "&=" and "^=" store the masked value there. With data
// 6 and filter 3, "&" passes and leaves 6, while "&=" passes and leaves 2, which later items of
// the filter then see.
template <class T> bool CompareInteger(const std::u16string& op, T& data, T filter) {
    if (op == u"*")
        return true;
    if (op == u"&" || op == u"|")
        return (data & filter) != 0;
    if (op == u"&=" || op == u"^=") {
        data = static_cast<T>(data & filter);
        return data != 0;
    }
    return Compare(op, data, filter);
}

bool CompareText(int code, const std::u16string& op, const char16_t* data, const char16_t* filter) {
    if (op == u"*")
        return true;
    // Groups 1 and 3 (text contents) compare as written; the others ignore case. Both sides are
    // compared as copies, so that neither the filter nor the entity's chain changes.
    const bool asWritten = code == 1 || code == 3;
    const std::u16string text = asWritten ? Text(data) : Upper(Text(data));
    const std::u16string pattern = asWritten ? Text(filter) : Upper(Text(filter));
    if (op.empty() || op == u"=")
        return WildcardMatch(text, pattern);
    if (IsNotEqual(op))
        return !WildcardMatch(text, pattern);
    return true;
}

bool CompareItem(const std::u16string& op, kvt_resbufW& data, const kvt_resbufW& filter) {
    // The filter's code decides which member of the value is read on both sides; that holds
    // because ItemTest passes in buffers of equal code.
    switch (KindOf(filter.restype)) {
    case Kind::Text:
        return CompareText(filter.restype, op, data.value.string, filter.value.string);
    case Kind::Real:
        return op == u"*" || Compare(op, data.value.real, filter.value.real);
    case Kind::Short:
        return CompareInteger<short>(op, data.value.shortValue, filter.value.shortValue);
    case Kind::Long:
        return CompareInteger<int32_t>(op, data.value.longValue, filter.value.longValue);
    case Kind::Point:
        return ComparePoint(op, data.value.point, filter.value.point);
    default:
        return true;
    }
}

// A group the entity does not have passes only when the filter names its default value.
bool MatchesDefault(const kvt_resbufW& filter) {
    const double up[3] = {0.0, 0.0, 1.0};
    // Texts must match exactly here, with no wildcards: a missing group 8 passes for "0" but not
    // for "*".
    switch (filter.restype) {
    case 6:
        return Text(filter.value.string) == u"BYLAYER";
    case 8:
        return Text(filter.value.string) == u"0";
    case 39:
        return filter.value.real == 0.0;
    case 62:
        return filter.value.shortValue == 256;
    case 210:
        return std::memcmp(filter.value.point, up, sizeof up) == 0;
    default:
        return false;
    }
}

// The -3 test: the next filter item holds an application-name pattern, which it consumes.
bool MatchApplication(const kvt_resbufW*& position, kvt_resbufW* entity) {
    const kvt_resbufW* pattern = position->next;
    if (!pattern)
        return false;
    // Moves onto the pattern, so that the caller's step to the next item passes both. A -3 at the
    // end of the filter has no pattern and fails.
    position = pattern;
    const std::u16string wanted =
        Upper(Text(pattern->restype == kOperator ? nullptr : pattern->value.string));
    // Names count only behind the entity's -3 buffer; an entity without one fails.
    while (entity && entity->restype != kXDataStart)
        entity = entity->next;
    for (; entity; entity = entity->next)
        if (entity->restype == kRegAppName && WildcardMatch(Upper(Text(entity->value.string)), wanted))
            return true;
    return false;
}

bool ItemTest(const kvt_resbufW*& position, kvt_resbufW* entity, const std::u16string& op) {
    const kvt_resbufW& filter = *position;
    if (KindOf(filter.restype) == Kind::Application)
        return MatchApplication(position, entity);
    // One buffer that passes is enough when a group occurs several times. The default is consulted
    // only when the entity has no buffer of this code, not when the ones it has fail.
    bool found = false;
    for (kvt_resbufW* data = entity; data; data = data->next) {
        if (data->restype != filter.restype)
            continue;
        found = true;
        if (CompareItem(op, *data, filter))
            return true;
    }
    return !found && MatchesDefault(filter);
}

int OpeningKind(const std::u16string& word) {
    // The index is the FxFilterGroup value, so the order here and in ClosingKind must follow that
    // enum: "<XOR" gives 2, kFilterXor.
    static const char16_t* const kOpening[] = {u"<AND", u"<OR", u"<XOR", u"<NOT"};
    for (int kind = 0; kind < 4; ++kind)
        if (word == kOpening[kind])
            return kind;
    return -1;
}

int ClosingKind(const std::u16string& word) {
    static const char16_t* const kClosing[] = {u"AND>", u"OR>", u"XOR>", u"NOT>"};
    for (int kind = 0; kind < 4; ++kind)
        if (word == kClosing[kind])
            return kind;
    return -1;
}

short Fail(FxFilterState& state, short error) {
    state.error = error;
    return -1;
}

// One group's value as its operands arrive.
struct Accumulator {
    int kind;
    int value;
    int operands = 0;

    // The start values are the results of an empty group: 1 for AND and XOR, 0 for OR and NOT. A
    // null filter therefore passes.
    explicit Accumulator(int k) : kind(k), value(k == kFilterAnd || k == kFilterXor ? 1 : 0) {}

    bool TooMany() const {
        return (kind == kFilterXor && operands > 2) || (kind == kFilterNot && operands > 1);
    }

    void Add(int operand) {
        switch (kind) {
        case kFilterAnd:
            value = value && operand;
            break;
        case kFilterOr:
            value = value || operand;
            break;
        case kFilterXor:
            // The first operand replaces the start value. Operands 1 and 1 give 1, then 1 != 1,
            // which is 0.
            value = operands == 0 ? operand : (value != operand);
            break;
        default:
            value = !operand;
            break;
        }
        ++operands;
    }
};

} // namespace

bool FindWordInList(const char16_t* text, const char16_t* list) {
    if (!text || !list)
        return false;
    const std::u16string op(text);
    const size_t first = op.find(u',');
    // The first two parts may have at most two characters. An empty part is refused by the lookup
    // below, since the list has no two blanks in a row.
    if (first == std::u16string::npos || first > 2)
        return false;
    const size_t second = op.find(u',', first + 1);
    if (second == std::u16string::npos || second - first - 1 > 2)
        return false;
    for (const std::u16string& part : ThreeParts(op))
        if (!Contains(list, part))
            return false;
    return true;
}

short MatchSelectionFilter(const kvt_resbufW*& position, kvt_resbufW* entity, int kind,
                           FxFilterState& state) {
    // Taken on entry, because depth changes below around nested calls. Those enter with a depth of
    // at least 1, so an inner "<AND" is not mistaken for the top level.
    const bool topLevel = state.depth == 0 && kind == kFilterAnd;
    Accumulator group(kind);
    std::u16string waiting;
    for (; position; position = position->next) {
        const kvt_resbufW& item = *position;
        // Checked when the next item arrives, the closing operator included: the third operand of
        // an XOR group is added first and reported here.
        if (group.TooMany())
            return Fail(state, 41);
        if (item.restype < -6 || item.restype > 1099)
            return Fail(state, 43);
        if (item.restype != kOperator) {
            // The waiting operator applies to this one item. ItemTest may move position onto the
            // pattern of a -3 item.
            group.Add(ItemTest(position, entity, waiting) ? 1 : 0);
            waiting.clear();
            continue;
        }
        std::u16string word = Upper(Text(item.value.string).substr(0, kOperatorLength));
        if (Contains(kRelational, word) || FindWordInList(word.c_str(), kRelational)) {
            waiting = word;
            continue;
        }
        waiting.clear();
        const int closing = ClosingKind(word);
        if (closing >= 0) {
            // A closing word must fit the group being read, and the top level has nothing to
            // close. On success position stays on the closing item, and the caller's loop steps
            // past it.
            if (closing != kind || topLevel)
                return Fail(state, 38);
            return static_cast<short>(group.value);
        }
        const int opening = OpeningKind(word);
        if (opening < 0 || !item.next)
            return Fail(state, 38);
        // Leaves state.error alone; FxEntityPassesFilter turns the -2 into 42.
        if (state.depth >= FxFilterState::kMaxDepth)
            return -2;
        // For "<OR", 0 "LINE", 0 "ARC", "OR>" and a LINE entity, the nested call adds 1 and 0 and
        // returns 1, which becomes one operand of the outer AND.
        position = item.next;
        ++state.depth;
        const short value = MatchSelectionFilter(position, entity, opening, state);
        --state.depth;
        if (value < 0)
            return value;
        group.Add(value);
        if (!position)
            break;
    }
    // The items ran out inside a group that was not closed.
    if (!topLevel)
        return Fail(state, 36);
    if (group.TooMany())
        return Fail(state, 41);
    // The top level turns the value round: 1 becomes 0 for an entity that passes.
    return group.value == 1 ? 0 : 1;
}

bool FxEntityPassesFilter(const kvt_resbufW* filter, kvt_resbufW* entity, FxFilterState& state) {
    state = FxFilterState();
    const kvt_resbufW* position = filter;
    const short result = MatchSelectionFilter(position, entity, kFilterAnd, state);
    if (result == -2)
        state.error = 42;
    return result == 0;
}
