/*
 * Expands printf-style formats into UTF-16 text. Format and FormatA each start a CFormatRun over a
 * copy of the argument list; it copies literal text and, at each percent sign, parses a Spec and
 * lets Emit read the argument and append the result. Numbers go through the C library with a
 * rebuilt spec and the "C" numeric locale, while strings and characters are cut and padded here in
 * UTF-16 units. Arguments are taken strictly in format order, so the types the caller passes must
 * match the conversions.
 */
#include "CFxStringFormatter.h"

#include <QString>

#include <climits>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <locale.h>

namespace {

// One parsed conversion spec.
struct Spec {
    std::string flags;
    // For width and precision, -1 means not given, which differs from an explicit 0: "%.0f" prints
    // no decimals, "%f" prints six.
    int width = -1;
    int precision = -1;
    std::string length; // "", "hh", "h", "l", "ll", "L", "z", "j", "t", "w"
    char conv = 0;
};

bool IsFlag(char16_t c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}
bool IsDigit(char16_t c) {
    return c >= '0' && c <= '9';
}
// Limits only from above; the callers pass values that are zero or more.
int Clamp(long long v) {
    return v > CFxStringFormatter::kMaxField ? CFxStringFormatter::kMaxField : int(v);
}

// Numbers are formatted with the C conventions (decimal point '.') whatever the process locale is.
class CNumericLocale {
public:
    CNumericLocale() : m_locale(newlocale(LC_NUMERIC_MASK, "C", nullptr)) {}
    ~CNumericLocale() {
        if (m_locale)
            freelocale(m_locale);
    }
    locale_t get() const { return m_locale; }

private:
    locale_t m_locale;
};

// Formats one number in two passes, the first measuring and the second writing. The argument must
// have exactly the type that the spec names.
std::string CFormat(const char* spec, ...) {
    static const CNumericLocale cLocale;
    // uselocale changes the calling thread only, so other threads keep their locale. If the "C"
    // locale could not be made, the current one stays in force.
    locale_t previous = cLocale.get() ? uselocale(cLocale.get()) : nullptr;
    va_list args;
    va_start(args, spec);
    va_list copy;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(copy, args);
    int size = std::vsnprintf(nullptr, 0, spec, args);
    std::string out;
    if (size > 0) {
        // One more byte makes room for the terminating zero that vsnprintf writes; the second
        // resize cuts it off again.
        out.resize(std::size_t(size) + 1);
        std::vsnprintf(&out[0], out.size(), spec, copy);
        out.resize(std::size_t(size));
    }
    va_end(copy);
    va_end(args);
    if (previous)
        uselocale(previous);
    return out;
}

void AppendAscii(std::u16string& out, const std::string& text) {
    for (unsigned char c : text)
        out.push_back(char16_t(c));
}

// The text must not be null, as its length is found by its terminating zero.
std::u16string FromNarrow(const char* text) {
    QString decoded = QString::fromLocal8Bit(text);
    return std::u16string(reinterpret_cast<const char16_t*>(decoded.utf16()), std::size_t(decoded.size()));
}

// Pads a formatted text to the field width with blanks, left or right.
void AppendPadded(std::u16string& out, const std::u16string& text, const Spec& spec) {
    std::size_t width = spec.width > 0 ? std::size_t(spec.width) : 0;
    // The comparison comes first because the subtraction is unsigned and would wrap for a text
    // wider than the field. Width 5 with 3 units gives 2 blanks.
    std::size_t pad = width > text.size() ? width - text.size() : 0;
    bool left = spec.flags.find('-') != std::string::npos;
    if (!left)
        out.append(pad, u' ');
    out += text;
    if (left)
        out.append(pad, u' ');
}

// Rebuilds the spec with the length of the value actually passed on: "%-8.3hd" becomes "%-8.3lld",
// because ReadSigned has already widened the short.
std::string NumericSpec(const Spec& spec, const char* length, char conv) {
    std::string s = "%" + spec.flags;
    if (spec.width >= 0)
        s += std::to_string(spec.width);
    if (spec.precision >= 0)
        s += "." + std::to_string(spec.precision);
    return s + length + conv;
}

// Reads the argument at the size its length modifier names and widens it to long long. Types
// shorter than int arrive promoted to int, so the cast cuts them back: 300 under "%hhd" prints 44.
long long ReadSigned(const Spec& spec, va_list& args) {
    const std::string& l = spec.length;
    if (l == "hh")
        return static_cast<signed char>(va_arg(args, int));
    if (l == "h")
        return static_cast<short>(va_arg(args, int));
    if (l == "l")
        return va_arg(args, long);
    if (l == "ll" || l == "j")
        return va_arg(args, long long);
    if (l == "z" || l == "t")
        return va_arg(args, std::ptrdiff_t);
    return va_arg(args, int);
}

// Widening an unsigned value fills with zeros, so an int of -1 under "%x" prints ffffffff and not
// sixteen digits.
unsigned long long ReadUnsigned(const Spec& spec, va_list& args) {
    const std::string& l = spec.length;
    if (l == "hh")
        return static_cast<unsigned char>(va_arg(args, unsigned int));
    if (l == "h")
        return static_cast<unsigned short>(va_arg(args, unsigned int));
    if (l == "l")
        return va_arg(args, unsigned long);
    if (l == "ll" || l == "j")
        return va_arg(args, unsigned long long);
    if (l == "z" || l == "t")
        return va_arg(args, std::size_t);
    return va_arg(args, unsigned int);
}

template <class Ch> class CFormatRun {
public:
    CFormatRun(const Ch* fmt, va_list& args, bool narrowFormat)
        : m_fmt(fmt), m_args(args), m_narrowFormat(narrowFormat) {}

    std::u16string Run() {
        if (!m_fmt)
            return {};
        for (std::size_t i = 0; m_fmt[i];) {
            if (m_fmt[i] != '%') {
                AppendUnit(m_fmt[i++]);
                continue;
            }
            i = Conversion(i);
        }
        FlushNarrow();
        // The output is moved out, so an object serves for one run.
        return std::move(m_out);
    }

private:
    void AppendUnit(Ch c) {
        if (sizeof(Ch) == 1)
            m_pendingNarrow.push_back(char(c));
        else
            m_out.push_back(char16_t(c));
        // A byte below 0x80 ends the run and is decoded with it. Higher bytes wait for such a
        // byte, for the next percent sign or for the end of the format.
        if (sizeof(Ch) == 1 && (static_cast<unsigned char>(c) < 0x80))
            FlushNarrow();
    }
    // 8-bit literal text is decoded in runs so that multi-byte characters stay whole.
    void FlushNarrow() {
        if (m_pendingNarrow.empty())
            return;
        m_out += FromNarrow(m_pendingNarrow.c_str());
        m_pendingNarrow.clear();
    }
    void AppendLiteral(std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k)
            AppendUnit(m_fmt[k]);
    }

    // Reads digits from index i and leaves i behind them. Without digits the result is 0, so "%.f"
    // has precision 0.
    int ReadNumber(std::size_t& i) {
        long long value = 0;
        while (IsDigit(char16_t(m_fmt[i]))) {
            // Past the limit the value stops growing but the digits are still skipped, so a long
            // run of digits cannot overflow.
            if (value <= CFxStringFormatter::kMaxField)
                value = value * 10 + (m_fmt[i] - '0');
            ++i;
        }
        return Clamp(value);
    }

    // Parses and emits the conversion starting at the '%' at index start; returns the index after it.
    std::size_t Conversion(std::size_t start) {
        // Conversions append straight to m_out, so waiting literal bytes must go there first to
        // keep the order.
        FlushNarrow();
        std::size_t i = start + 1;
        if (m_fmt[i] == '%') {
            m_out.push_back(u'%');
            return i + 1;
        }
        Spec spec;
        while (m_fmt[i] && IsFlag(char16_t(m_fmt[i])))
            spec.flags.push_back(char(m_fmt[i++]));
        if (m_fmt[i] == '*') {
            ++i;
            int w = va_arg(m_args, int);
            // As in C, a negative width from the arguments means left alignment: -6 with "ab"
            // gives "ab" and four blanks. INT_MIN has no positive counterpart and is replaced by
            // the limit before it could be negated.
            if (w < 0) {
                spec.flags.push_back('-');
                w = w == INT_MIN ? CFxStringFormatter::kMaxField : -w;
            }
            spec.width = Clamp(w);
        } else if (IsDigit(char16_t(m_fmt[i]))) {
            spec.width = ReadNumber(i);
        }
        if (m_fmt[i] == '.') {
            ++i;
            if (m_fmt[i] == '*') {
                ++i;
                int p = va_arg(m_args, int);
                // A negative precision from the arguments counts as none given.
                spec.precision = p < 0 ? -1 : Clamp(p);
            } else {
                spec.precision = ReadNumber(i);
            }
        }
        ReadLength(i, spec);
        // A negative char from an 8-bit format widens to 0xFF80 or more, so the test for values
        // above 0x7f rejects it too.
        char16_t conv = char16_t(m_fmt[i]);
        if (conv == 0 || conv > 0x7f || !Emit(char(conv), spec)) {
            // Not a conversion: copy what was read literally; no argument is taken.
            std::size_t end = conv == 0 ? i : i + 1;
            AppendLiteral(start, end);
            FlushNarrow();
            return end;
        }
        return i + 1;
    }

    void ReadLength(std::size_t& i, Spec& spec) {
        auto at = [&](std::size_t k) { return char16_t(m_fmt[k]); };
        if (at(i) == 'h' || at(i) == 'l') {
            spec.length.push_back(char(at(i)));
            if (at(i + 1) == at(i)) {
                spec.length.push_back(char(at(i)));
                ++i;
            }
            ++i;
        } else if (at(i) == 'L' || at(i) == 'z' || at(i) == 'j' || at(i) == 't' || at(i) == 'w') {
            spec.length.push_back(char(at(i++)));
        } else if (at(i) == 'I' && at(i + 1) == '6' && at(i + 2) == '4') {
            // "I64" is treated as "ll", while "I32" leaves the length empty and so reads a plain
            // int. An "I" followed by anything else stays in place and is then rejected as a
            // conversion.
            spec.length = "ll";
            i += 3;
        } else if (at(i) == 'I' && at(i + 1) == '3' && at(i + 2) == '2') {
            i += 3;
        }
    }

    // Reads the value and appends its text. An unknown letter returns false before any value is
    // read.
    bool Emit(char conv, const Spec& spec) {
        switch (conv) {
        case 'd':
        case 'i':
            AppendAscii(m_out, CFormat(NumericSpec(spec, "ll", 'd').c_str(), ReadSigned(spec, m_args)));
            return true;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            AppendAscii(m_out, CFormat(NumericSpec(spec, "ll", conv).c_str(), ReadUnsigned(spec, m_args)));
            return true;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            // A float argument arrives as a double, so only "L" needs a type of its own.
            if (spec.length == "L")
                AppendAscii(m_out,
                            CFormat(NumericSpec(spec, "L", conv).c_str(), va_arg(m_args, long double)));
            else
                AppendAscii(m_out, CFormat(NumericSpec(spec, "", conv).c_str(), va_arg(m_args, double)));
            return true;
        case 'p':
            AppendAscii(m_out, CFormat(NumericSpec(spec, "", 'p').c_str(), va_arg(m_args, void*)));
            return true;
        case 'c':
        case 'C':
            // The argument is one UTF-16 unit, so a character outside the basic plane needs two
            // conversions.
            AppendPadded(m_out, std::u16string(1, char16_t(va_arg(m_args, int))), spec);
            return true;
        case 's':
        case 'S':
            AppendPadded(m_out, ReadString(conv, spec), spec);
            return true;
        default:
            return false;
        }
    }

    bool StringIsWide(char conv, const Spec& spec) const {
        if (spec.length == "h")
            return false;
        if (spec.length == "l" || spec.length == "w")
            return true;
        // %S swaps the width of the format's own strings.
        bool sameAsFormat = conv == 's';
        // True means UTF-16. In a UTF-16 format "%s" is wide and "%S" is 8-bit; in an 8-bit format
        // it is the other way round.
        return sameAsFormat != m_narrowFormat;
    }

    std::u16string ReadString(char conv, const Spec& spec) {
        std::u16string text;
        if (StringIsWide(conv, spec)) {
            const char16_t* s = va_arg(m_args, const char16_t*);
            // The whole string is read before the precision cuts it, so the argument must end with
            // a zero even under "%.3s".
            text = s ? std::u16string(s) : std::u16string(u"(null)");
        } else {
            const char* s = va_arg(m_args, const char*);
            text = FromNarrow(s ? s : "(null)");
        }
        // The precision counts UTF-16 units after decoding, not bytes, and applies to the null
        // text as well: "%.3s" with a null pointer gives "(nu".
        if (spec.precision >= 0 && text.size() > std::size_t(spec.precision)) {
            std::size_t cut = std::size_t(spec.precision);
            // Never leave half of a surrogate pair at the end.
            if (cut > 0 && text[cut - 1] >= 0xD800 && text[cut - 1] <= 0xDBFF)
                --cut;
            text.resize(cut);
        }
        return text;
    }

    const Ch* m_fmt;
    // A reference, so that every read moves the same position in the list and the next conversion
    // finds its own argument.
    va_list& m_args;
    bool m_narrowFormat;
    std::u16string m_out;
    std::string m_pendingNarrow;
};

} // namespace

std::u16string CFxStringFormatter::Format(const char16_t* fmt, va_list args) {
    // The copy leaves the caller's list where it was. It is also a true va_list object to which
    // the reference can bind; where va_list is an array type, the parameter itself is only a
    // pointer.
    va_list copy;
    va_copy(copy, args);
    std::u16string out = CFormatRun<char16_t>(fmt, copy, false).Run();
    va_end(copy);
    return out;
}

std::u16string CFxStringFormatter::FormatA(const char* fmt, va_list args) {
    va_list copy;
    va_copy(copy, args);
    std::u16string out = CFormatRun<char>(fmt, copy, true).Run();
    va_end(copy);
    return out;
}
