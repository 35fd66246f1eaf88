/*
 * Evaluates DIESEL macro text: literal characters are copied, and each call of the form
 * $(name,arguments) is replaced by its result. EvaluateInto scans the text and hands a call to
 * EvaluateCall, which splits it, finds the function in a table and runs it. Functions receive
 * their arguments unevaluated and read them through Text, Integer or Real, which call EvaluateInto
 * again, so nesting is handled by recursion and an argument that is not read is not evaluated. A
 * failed call writes an error marker and returns false, which ends the scan at that level. Output
 * is held to kMaxOutput characters throughout, and the EVAL depth is one counter shared by all
 * evaluators.
 */
#include "FxDieselEvaluator.h"

#include "CFxDatabase.h"
#include "CFxString.h"
#include "CFxUtils.h"
#include "FxDieselTime.h"
#include "FxSysVarByName.h"
#include "OdError.h"
#include "OdSysVarInfo.h"

#include <QChar>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

const std::u16string kOverflow = u" $(++)";
const std::u16string kSplitFailed = u"$?";

// Error markers count against the output limit too: the output is cut to leave room for the
// marker, and a marker longer than the limit (one naming a long function name) is cut itself.
void AppendMarker(std::u16string& output, std::u16string marker) {
    // The marker is cut first; otherwise the subtraction below could go under zero in unsigned
    // arithmetic.
    if (marker.size() > FxDieselEvaluator::kMaxOutput)
        marker.resize(FxDieselEvaluator::kMaxOutput);
    if (output.size() + marker.size() > FxDieselEvaluator::kMaxOutput)
        output.resize(FxDieselEvaluator::kMaxOutput - marker.size());
    output += marker;
}

// Counts across evaluator objects, so an evaluation started from within another one uses up the
// same allowance.
int g_evalDepth = 0;

// One EVAL level for the span of its evaluation, also when the evaluation leaves early.
class FxEvalDepthScope {
public:
    FxEvalDepthScope() { ++g_evalDepth; }
    ~FxEvalDepthScope() { --g_evalDepth; }
    // A copy would lower the counter twice for one increase.
    FxEvalDepthScope(const FxEvalDepthScope&) = delete;
    FxEvalDepthScope& operator=(const FxEvalDepthScope&) = delete;
};

struct FunctionRow {
    const char16_t* name;
    FxDieselEvaluator::Function function;
};

using E = FxDieselEvaluator;

} // namespace

// The function table, searched in this order.
struct FxDieselFunctionTable {
    static const FunctionRow rows[27];
};

// Names must be in upper case, since EvaluateCall raises the typed name before the search and the
// comparison is exact. The array size must match the number of entries: a missing one would leave
// a null name for the search to compare with.
const FunctionRow FxDieselFunctionTable::rows[27] = {
    {u"+", &E::Sum},           {u"-", &E::Difference},
    {u"*", &E::Product},       {u"/", &E::Quotient},
    {u"=", &E::Equal},         {u"<", &E::Less},
    {u">", &E::Greater},       {u"!=", &E::NotEqual},
    {u"<=", &E::LessOrEqual},  {u">=", &E::GreaterOrEqual},
    {u"AND", &E::And},         {u"EQ", &E::Eq},
    {u"EVAL", &E::Eval},       {u"FIX", &E::Fix},
    {u"IF", &E::If},           {u"INDEX", &E::Index},
    {u"NTH", &E::Nth},         {u"OR", &E::Or},
    {u"STRFILL", &E::StrFill}, {u"STRLEN", &E::StrLen},
    {u"SUBSTR", &E::SubStr},   {u"UPPER", &E::Upper},
    {u"XOR", &E::Xor},         {u"EDTIME", &E::EdTime},
    {u"GETENV", &E::GetEnv},   {u"TIME", &E::Time},
    {u"GETVAR", &E::GetVar},
};

namespace {

const FunctionRow* FindFunction(const std::u16string& name) {
    for (const FunctionRow& row : FxDieselFunctionTable::rows)
        if (name == row.name)
            return &row;
    return nullptr;
}

// Upper case character by character, so that the length never changes.
std::u16string ToUpper(std::u16string text) {
    // Each UTF-16 unit is mapped by itself, so a letter whose upper case form takes two characters
    // stays as it is.
    for (char16_t& c : text)
        c = QChar(c).toUpper().unicode();
    return text;
}

// Widens byte by byte, which is right only for ASCII; the callers pass formatted numbers.
std::u16string FromAscii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// The text as the C number readers see it: characters beyond ASCII can be part of no number.
std::string ToAscii(const std::u16string& text) {
    std::string ascii;
    ascii.reserve(text.size());
    // The replacement character stops the number readers at that place, so digits before it still
    // count.
    for (char16_t c : text)
        ascii += c < 0x80 ? static_cast<char>(c) : '\x7f';
    return ascii;
}

std::u16string IntegerText(int value) {
    return FromAscii(std::to_string(value));
}

// "%.12f" with trailing zeros dropped (one decimal kept) and then a final ".0" dropped. False when
// the number does not fit the result buffer.
bool RealText(double value, std::u16string& result) {
    // The first call only measures, so a huge value is refused before any text is built.
    const int length = std::snprintf(nullptr, 0, "%.12f", value);
    if (length < 0 || static_cast<std::size_t>(length) >= FxDieselEvaluator::kResultBuffer)
        return false;
    // The extra character holds the terminating null that snprintf writes; the resize after it
    // takes it off again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), "%.12f", value);
    text.resize(static_cast<std::size_t>(length));
    if (text.find('.') != std::string::npos && text.find_first_of("eE") == std::string::npos) {
        // 2.5 is printed as 2.500000000000 and becomes 2.5; 3 becomes 3.0 here and 3 in the next
        // step. The zero right after the point is kept so that the ".0" test can find it.
        while (text.size() > 2 && text.back() == '0' && text[text.size() - 2] != '.')
            text.pop_back();
        if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0)
            text.resize(text.size() - 2);
    }
    result = FromAscii(text);
    return true;
}

FxDieselEvaluator::Call RealResult(double value, std::u16string& result) {
    return RealText(value, result) ? FxDieselEvaluator::Call::Ok : FxDieselEvaluator::Call::TooLong;
}

FxDieselEvaluator::Call TruthResult(bool value, std::u16string& result) {
    result = value ? u"1" : u"0";
    return FxDieselEvaluator::Call::Ok;
}

// Used by = and !=, and by EDTIME to recognise a date of zero.
constexpr double kTolerance = 1e-10;

// Splits the call that starts after "$(" into its name and arguments, applying the quote rule.
// position moves past the closing parenthesis. False when the text ends first, there are more
// than nine arguments or the copied text grows beyond the output limit.
bool SplitCall(const std::u16string& text, std::size_t& position, std::vector<std::u16string>& items) {
    // The first item is the function name, the rest are the arguments. For "+,1,$(*,2,3))" the
    // items are "+", "1" and "$(*,2,3)": the inner commas lie at depth 1 and are copied, not split
    // on.
    items.assign(1, std::u16string());
    std::size_t copied = 0;
    int depth = 0;
    bool quoted = false;
    for (std::size_t i = position; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'"') {
            // Quotes are dropped as they switch the quoted state; a doubled quote within quotes
            // yields one quote character. So "a,b" in quotes is a single argument a,b, and one
            // level of quoting is used up at each split.
            if (!(quoted && i + 1 < text.size() && text[i + 1] == u'"')) {
                quoted = !quoted;
                continue;
            }
            ++i;
        } else if (!quoted && c == u'(') {
            ++depth;
        } else if (!quoted && c == u')') {
            if (depth == 0) {
                position = i + 1;
                return true;
            }
            --depth;
        } else if (!quoted && c == u',' && depth == 0) {
            // The items include the name, hence the one extra.
            if (items.size() == FxDieselEvaluator::kMaxArguments + 1)
                return false;
            items.emplace_back();
            // Separators count towards the limit too, although they are not copied.
            if (++copied > FxDieselEvaluator::kMaxOutput)
                return false;
            continue;
        }
        items.back() += c;
        if (++copied > FxDieselEvaluator::kMaxOutput)
            return false;
    }
    // The text ended before the closing parenthesis; position is left where it was.
    return false;
}

} // namespace

int FxDieselEvaluator::EvalDepth() {
    return g_evalDepth;
}

// The success flag is dropped here, so a caller learns of a failed call only by the marker in the
// text.
std::u16string FxDieselEvaluator::Evaluate(const std::u16string& text) {
    std::u16string output;
    EvaluateInto(text, output);
    return output;
}

// Appends to output and measures the limit against what it already holds. False means that a call
// failed or a quote was left open; the text written so far remains.
bool FxDieselEvaluator::EvaluateInto(const std::u16string& text, std::u16string& output) {
    bool quoted = false;
    std::size_t position = 0;
    while (position < text.size()) {
        const char16_t c = text[position];
        // Within quotes "$(" is plain text, which is how a macro can carry a call unevaluated for
        // EVAL to run later.
        if (!quoted && c == u'$' && position + 1 < text.size() && text[position + 1] == u'(') {
            position += 2;
            if (!EvaluateCall(text, position, output))
                return false;
            continue;
        }
        ++position;
        if (c == u'"') {
            if (!(quoted && position < text.size() && text[position] == u'"')) {
                quoted = !quoted;
                continue;
            }
            ++position;
        }
        if (output.size() + 1 > kMaxOutput) {
            // Literal text beyond the limit is cut; what was written stands.
            AppendMarker(output, kOverflow);
            // True, unlike the overflow of a call's result, so an argument cut here still counts
            // as read.
            return true;
        }
        output += c;
    }
    return !quoted;
}

bool FxDieselEvaluator::EvaluateCall(const std::u16string& text, std::size_t& position,
                                     std::u16string& output) {
    Arguments items;
    std::u16string name;
    // The name may itself be a call: $($(if,1,+,-),2,3) first yields "+" and then 5. If evaluating
    // the name fails, the marker it produced is dropped with it and only the one below is shown.
    if (!SplitCall(text, position, items) || !EvaluateInto(items.front(), name)) {
        AppendMarker(output, kSplitFailed);
        return false;
    }
    name = ToUpper(name);
    const FunctionRow* row = FindFunction(name);
    if (!row) {
        AppendMarker(output, u" $(" + name + u")?? ");
        return false;
    }
    // From here on index 0 is the first argument, as the functions expect.
    items.erase(items.begin());
    std::u16string result;
    // An error inside an argument is reported under the outer function's name, because the inner
    // marker sits in argument text that is thrown away. $(+,1,$(foo)) gives the marker for +, not
    // the one for FOO.
    switch ((this->*row->function)(items, result)) {
    case Call::Rejected:
        // The backslash breaks up a sequence that compilers with trigraphs enabled would read as a
        // closing square bracket.
        AppendMarker(output, u" $(" + name + u",?\?) ");
        return false;
    case Call::TooLong:
        AppendMarker(output, kOverflow);
        return false;
    case Call::Ok:
        break;
    }
    // A result that does not fit is left out whole, whereas literal text is copied up to the
    // limit.
    if (output.size() + result.size() > kMaxOutput) {
        AppendMarker(output, kOverflow);
        return false;
    }
    output += result;
    return true;
}

bool FxDieselEvaluator::Text(const std::u16string& argument, std::u16string& value) {
    // Needed because EvaluateInto appends.
    value.clear();
    return EvaluateInto(argument, value);
}

bool FxDieselEvaluator::Integer(const std::u16string& argument, int& value) {
    std::u16string text;
    if (!Text(argument, text))
        return false;
    const std::string ascii = ToAscii(text);
    char* end = nullptr;
    // Base 0 reads decimal, octal after a leading 0 and hexadecimal after "0x", as "%i" does.
    const long long number = std::strtoll(ascii.c_str(), &end, 0);
    // Only the start of the text must be a number: "12abc" gives 12 and "3.7" gives 3, but empty
    // text or text starting with a letter fails.
    if (end == ascii.c_str())
        return false;
    // Keeps the low 32 bits, so a larger number wraps: 4294967297 becomes 1.
    value = static_cast<int>(static_cast<unsigned long long>(number) & 0xFFFFFFFFu);
    return true;
}

bool FxDieselEvaluator::Real(const std::u16string& argument, double& value) {
    std::u16string text;
    if (!Text(argument, text))
        return false;
    const std::string ascii = ToAscii(text);
    char* end = nullptr;
    value = std::strtod(ascii.c_str(), &end);
    // As with Integer, trailing text is ignored: "2.5mm" reads as 2.5.
    return end != ascii.c_str();
}

// The first argument replaces the start value instead of being combined with it, so $(-,10,3,2) is
// 5 and $(-,5) is 5, not -5. The value in empty is the result only when there are no arguments.
FxDieselEvaluator::Call FxDieselEvaluator::FoldReals(const Arguments& a, std::u16string& r, double empty,
                                                     double (*step)(double, double)) {
    double total = empty;
    for (std::size_t i = 0; i < a.size(); ++i) {
        double value = 0.0;
        if (!Real(a[i], value))
            return Call::Rejected;
        total = i == 0 ? value : step(total, value);
    }
    return RealResult(total, r);
}

FxDieselEvaluator::Call FxDieselEvaluator::CompareReals(const Arguments& a, std::u16string& r,
                                                        bool (*test)(double, double)) {
    double first = 0.0, second = 0.0;
    // The count is tested first, because the reads after it index the arguments.
    if (a.size() != 2 || !Real(a[0], first) || !Real(a[1], second))
        return Call::Rejected;
    return TruthResult(test(first, second), r);
}

// The integer twin of FoldReals, with the same treatment of the first argument and of an empty
// list. One unreadable argument rejects the whole call.
FxDieselEvaluator::Call FxDieselEvaluator::FoldIntegers(const Arguments& a, std::u16string& r, int empty,
                                                        int (*step)(int, int)) {
    int total = empty;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int value = 0;
        if (!Integer(a[i], value))
            return Call::Rejected;
        total = i == 0 ? value : step(total, value);
    }
    r = IntegerText(total);
    return Call::Ok;
}

E::Call E::Sum(const Arguments& a, std::u16string& r) {
    return FoldReals(a, r, 0.0, [](double x, double y) { return x + y; });
}
E::Call E::Difference(const Arguments& a, std::u16string& r) {
    return FoldReals(a, r, 0.0, [](double x, double y) { return x - y; });
}
E::Call E::Product(const Arguments& a, std::u16string& r) {
    return FoldReals(a, r, 1.0, [](double x, double y) { return x * y; });
}
E::Call E::Quotient(const Arguments& a, std::u16string& r) {
    return FoldReals(a, r, 1.0, [](double x, double y) { return x / y; });
}
// Numbers less than 1e-10 apart count as equal, which absorbs rounding in computed values; the
// four ordering tests compare exactly.
E::Call E::Equal(const Arguments& a, std::u16string& r) {
    return CompareReals(a, r, [](double x, double y) { return std::fabs(x - y) < kTolerance; });
}
E::Call E::Less(const Arguments& a, std::u16string& r) {
    return CompareReals(a, r, [](double x, double y) { return x < y; });
}
E::Call E::Greater(const Arguments& a, std::u16string& r) {
    return CompareReals(a, r, [](double x, double y) { return x > y; });
}
// Written as the negation of the test in Equal, so the two give opposite answers for any pair, NaN
// included.
E::Call E::NotEqual(const Arguments& a, std::u16string& r) {
    return CompareReals(a, r, [](double x, double y) { return !(std::fabs(x - y) < kTolerance); });
}
E::Call E::LessOrEqual(const Arguments& a, std::u16string& r) {
    return CompareReals(a, r, [](double x, double y) { return x <= y; });
}
E::Call E::GreaterOrEqual(const Arguments& a, std::u16string& r) {
    return CompareReals(a, r, [](double x, double y) { return x >= y; });
}
// Works on bits, not on truth values: $(and,6,3) is 2. A result is still usable as a condition,
// since IF takes any nonzero number as true.
E::Call E::And(const Arguments& a, std::u16string& r) {
    return FoldIntegers(a, r, 1, [](int x, int y) { return x & y; });
}
E::Call E::Or(const Arguments& a, std::u16string& r) {
    return FoldIntegers(a, r, 0, [](int x, int y) { return x | y; });
}
E::Call E::Xor(const Arguments& a, std::u16string& r) {
    return FoldIntegers(a, r, 0, [](int x, int y) { return x ^ y; });
}

// Compares the evaluated texts exactly, so case and blanks matter and "1.0" differs from "1",
// although = finds them equal.
E::Call E::Eq(const Arguments& a, std::u16string& r) {
    std::u16string first, second;
    if (a.size() != 2 || !Text(a[0], first) || !Text(a[1], second))
        return Call::Rejected;
    return TruthResult(first == second, r);
}

E::Call E::Eval(const Arguments& a, std::u16string& r) {
    // The depth is tested before the level is opened, so a refused call leaves the counter
    // unchanged.
    if (a.size() != 1 || g_evalDepth >= kMaxEvalDepth)
        return Call::Rejected;
    FxEvalDepthScope level;
    std::u16string once;
    // The first pass is the normal evaluation of an argument; the second runs the text that came
    // out of it. Both lie within the level opened above, so an EVAL nested in either pass counts
    // one deeper.
    if (!Text(a[0], once) || !Text(once, r))
        return Call::Rejected;
    return Call::Ok;
}

E::Call E::Fix(const Arguments& a, std::u16string& r) {
    double value = 0.0;
    if (a.size() != 1 || !Real(a[0], value))
        return Call::Rejected;
    // Rounds towards zero: 2.9 gives 2 and -2.9 gives -2.
    const double whole = std::trunc(value);
    // A value outside the integers has no "%d" form.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max()))
        return Call::Rejected;
    r = IntegerText(static_cast<int>(whole));
    return Call::Ok;
}

E::Call E::If(const Arguments& a, std::u16string& r) {
    int condition = 0;
    if (a.size() < 2 || a.size() > 3 || !Integer(a[0], condition))
        return Call::Rejected;
    // A false condition without a third argument gives an empty result, not an error.
    if (condition == 0 && a.size() == 2)
        return Call::Ok;
    // Only the chosen branch is evaluated, so an error in the other one does not show.
    return Text(a[condition != 0 ? 1 : 2], r) ? Call::Ok : Call::Rejected;
}

// Picks a field from a comma-separated list, counting from 0. The list must be quoted, as in
// $(index,1,"a,b,c"), or its commas would split it into separate arguments and the count test
// would reject the call.
E::Call E::Index(const Arguments& a, std::u16string& r) {
    int number = 0;
    std::u16string list;
    if (a.size() != 2 || !Integer(a[0], number) || number < 0 || !Text(a[1], list))
        return Call::Rejected;
    std::size_t start = 0;
    for (int i = 0; i < number; ++i) {
        start = list.find(u',', start);
        // The list has too few fields, which gives an empty result.
        if (start == std::u16string::npos)
            return Call::Ok;
        ++start;
    }
    // For field 1 of a,b,c start is 2 and the next comma is at 3, so one character, b, is taken.
    // For the last field no comma is found and the huge length is cut by substr at the end of the
    // list.
    r = list.substr(start, list.find(u',', start) - start);
    return Call::Ok;
}

// Like INDEX it counts from 0, but it chooses among its own arguments and rejects a number beyond
// them. $(nth,1,x,y) reads a[2] and gives y; the others are not evaluated.
E::Call E::Nth(const Arguments& a, std::u16string& r) {
    int number = 0;
    if (a.size() < 2 || !Integer(a[0], number) || number < 0 ||
        static_cast<std::size_t>(number) + 1 >= a.size())
        return Call::Rejected;
    return Text(a[static_cast<std::size_t>(number) + 1], r) ? Call::Ok : Call::Rejected;
}

E::Call E::StrFill(const Arguments& a, std::u16string& r) {
    std::u16string text;
    int count = 0;
    if (a.size() != 2 || !Text(a[0], text) || !Integer(a[1], count))
        return Call::Rejected;
    // An empty text stays empty however often it is repeated.
    if (text.empty())
        return Call::Ok;
    // A count of zero or less leaves the result empty.
    for (int i = 0; i < count; ++i) {
        // Tested before each append, so a large count stops as soon as the limit is reached and r
        // never grows past it.
        if (r.size() + text.size() >= kMaxOutput)
            return Call::TooLong;
        r += text;
    }
    return Call::Ok;
}

E::Call E::StrLen(const Arguments& a, std::u16string& r) {
    std::u16string text;
    if (a.size() != 1 || !Text(a[0], text))
        return Call::Rejected;
    // Counts UTF-16 units, so a character outside the basic plane counts as two.
    r = IntegerText(static_cast<int>(text.size()));
    return Call::Ok;
}

E::Call E::SubStr(const Arguments& a, std::u16string& r) {
    std::u16string text;
    int start = 0;
    // Stands for "to the end" when no count is given; substr cuts it to what is there.
    int count = std::numeric_limits<int>::max();
    if (a.size() < 2 || a.size() > 3 || !Text(a[0], text) || !Integer(a[1], start) ||
        (a.size() == 3 && !Integer(a[2], count)))
        return Call::Rejected;
    // Positions count from 1: $(substr,abcdef,3,2) gives cd. A start outside the text or a count
    // below 1 leaves the result empty and is no error.
    if (start >= 1 && static_cast<std::size_t>(start) <= text.size() && count >= 1)
        r = text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(count));
    return Call::Ok;
}

E::Call E::Upper(const Arguments& a, std::u16string& r) {
    // The argument is evaluated straight into the result and raised afterwards, so text produced
    // by nested calls is raised as well.
    if (a.size() != 1 || !Text(a[0], r))
        return Call::Rejected;
    r = ToUpper(r);
    return Call::Ok;
}

E::Call E::EdTime(const Arguments& a, std::u16string& r) {
    double julian = 0.0;
    std::u16string picture;
    if (a.size() != 2 || !Real(a[0], julian) || !Text(a[1], picture))
        return Call::Rejected;
    OdTimeStamp stamp;
    // A date of 0 stands for the current moment.
    if (std::fabs(julian) < kTolerance) {
        stamp = GetFxDieselClock().universalNow();
    } else {
        // Dates the calendar cannot hold (before its start, or beyond the year 22000) are refused.
        if (!(julian > 0.0 && julian < 1e7))
            return Call::Rejected;
        // The whole date, so that a time of day keeps its hours and minutes.
        stamp.setPackedValue(julian);
    }
    // Both branches leave a stamp that is turned into a local date here. The formatter gets the
    // output limit and the overflow marker, and its failure is reported as an overflow.
    return FxFormatDieselTime(FxDieselLocalDate(stamp), picture, r, kMaxOutput, kOverflow) ? Call::Ok
                                                                                           : Call::TooLong;
}

E::Call E::GetEnv(const Arguments& a, std::u16string& r) {
    std::u16string name;
    if (a.size() != 1 || !Text(a[0], name))
        return Call::Rejected;
    const QByteArray key = QString::fromStdU16String(name).toLocal8Bit();
    // Such names cannot belong to a variable and give an empty result, just as an unset variable
    // does.
    if (key.isEmpty() || key.contains('='))
        return Call::Ok;
    const char* value = std::getenv(key.constData());
    if (!value)
        return Call::Ok;
    r = QString::fromLocal8Bit(value).toStdU16String();
    return r.size() > kMaxOutput - 1 ? Call::TooLong : Call::Ok;
}

E::Call E::Time(const Arguments& a, std::u16string& r) {
    // Even $(time,) is rejected, since the comma creates one empty argument.
    if (!a.empty())
        return Call::Rejected;
    const OdTimeStamp now = GetFxDieselClock().universalNow();
    // The packed value is cut to a whole number and its low 32 bits are read as signed, so the
    // result is the same whether long has 32 or 64 bits.
    const long value = static_cast<std::int32_t>(static_cast<long long>(now.packedValue()) & 0xFFFFFFFF);
    r = FromAscii(std::to_string(value));
    return Call::Ok;
}

E::Call E::GetVar(const Arguments& a, std::u16string& r) {
    if (a.size() != 1)
        return Call::Rejected;
    // Without a database the result is empty, and the argument is not even evaluated.
    if (!m_database)
        return Call::Ok;
    std::u16string text;
    if (!Text(a[0], text))
        return Call::Rejected;
    CFxString name(text);
    // Blanks and quotes around the name are stripped and the rest is raised, so the name can be
    // typed in any case.
    name.trimLeft(CFxString(u" \"'"));
    name.trimRight(CFxString(u" \"'"));
    name.makeUpper();
    const OdSysVarInfoPtr entry = FxSysVarEntry(name.toOdString());
    // An unknown name and a variable without a read function are rejected alike.
    if (entry.isNull() || !entry->getFn)
        return Call::Rejected;
    OdResBufPtr value;
    // An OdError from reading the variable becomes the function's error marker instead of ending
    // the whole evaluation.
    try {
        value = entry->getFn(m_database);
        if (!value.isNull() && entry->mapFn)
            entry->mapFn(m_database, value.get(), 0);
    } catch (const OdError&) {
        return Call::Rejected;
    }
    if (value.isNull())
        return Call::Rejected;
    CFxString converted;
    // The conversion uses the database's own units formatter, so the text can follow that
    // drawing's settings.
    CFxUtils::ConvertToString(converted, value.get(), m_database->GetUnitsFormatter(), 0);
    // A value longer than a result may be is an overflow, as for every other function.
    if (static_cast<std::size_t>(converted.length()) >= kResultBuffer)
        return Call::TooLong;
    r = converted.str();
    return Call::Ok;
}
