/*
 * Turns a text into values by recursive descent over one shared position. ReadAll skips blanks and
 * comments, then ReadForm looks at the next character and hands over to the list, string or atom
 * reader, each of which leaves the position just past what it took. List items, dotted tails and
 * quoted forms come back to ReadForm one level deeper, which is how nesting is counted. An error
 * raised at any depth unwinds to ReadAll, which notes the line of the outermost form and passes it
 * on.
 */
#include "QuollReader.h"

#include <QString>

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Deeper nesting than this is refused rather than risking the stack.
constexpr int kMaxNesting = 200;

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// What ends an atom. The quote counts too, so a'b reads as the symbol A followed by (QUOTE B).
bool IsDelimiter(char16_t c) {
    return IsBlank(c) || c == u'(' || c == u')' || c == u'\'' || c == u'"' || c == u';';
}

class Reader {
public:
    explicit Reader(const std::u16string& text) : m_text(text) {}

    // The forms, and the line where each begins; a form that cannot be read names its line.
    QuollArgs ReadAll(std::vector<int>* lines, int* failedLine) {
        QuollArgs forms;
        for (SkipBlanks(); m_pos < m_text.size(); SkipBlanks()) {
            const int line = LineAt(m_pos);
            try {
                if (m_text[m_pos] == u')')
                    throw QuollError("extra right paren on input");
                forms.push_back(ReadForm(0));
            } catch (const QuollError&) {
                if (failedLine)
                    *failedLine = line;
                // The forms read so far are dropped here, but their entries in lines stay.
                throw;
            }
            if (lines)
                lines->push_back(line);
        }
        return forms;
    }

private:
    // The line (from 1) of a position; positions are asked for in increasing order, so the line
    // ends are counted once in all.
    int LineAt(size_t pos) {
        for (; m_counted < pos && m_counted < m_text.size(); ++m_counted)
            if (m_text[m_counted] == u'\n')
                ++m_line;
        return m_line;
    }

    void SkipBlanks() {
        while (m_pos < m_text.size()) {
            const char16_t c = m_text[m_pos];
            if (IsBlank(c)) {
                ++m_pos;
            } else if (c == u';') {
                // Stops on the line end itself, which the outer loop then takes as a blank.
                while (m_pos < m_text.size() && m_text[m_pos] != u'\n')
                    ++m_pos;
            } else {
                break;
            }
        }
    }

    QuollPtr ReadForm(int depth) {
        // The outermost form has depth 0, so depth 200 is still read and 201 is refused. Quotes
        // use up levels just as parentheses do.
        if (depth > kMaxNesting)
            throw QuollError("nesting too deep on input");
        SkipBlanks();
        // ReadAll and the list readers test for the end themselves, so this catches a quote with
        // nothing after it.
        if (m_pos >= m_text.size())
            throw QuollError("malformed list on input");
        const char16_t c = m_text[m_pos];
        if (c == u'(')
            return ReadList(depth);
        if (c == u')')
            throw QuollError("extra right paren on input");
        if (c == u'\'') {
            ++m_pos;
            return quoll::List({quoll::Symbol(u"QUOTE"), ReadForm(depth + 1)});
        }
        if (c == u'"')
            return ReadString();
        return ReadAtom();
    }

    QuollPtr ReadList(int depth) {
        ++m_pos;
        QuollArgs items;
        for (;;) {
            SkipBlanks();
            if (m_pos >= m_text.size())
                throw QuollError("malformed list on input");
            if (m_text[m_pos] == u')') {
                ++m_pos;
                return items.empty() ? quoll::Nil() : quoll::List(std::move(items));
            }
            // Must be tested before ReadForm, which would read the lone dot as a symbol. In (1 .5)
            // a digit follows the dot, so the list gets the real 0.5 as its second item.
            if (IsDot()) {
                ++m_pos;
                return ReadDottedTail(std::move(items), depth);
            }
            if (items.size() >= quoll::kMaxListLength)
                throw QuollError("list too long");
            items.push_back(ReadForm(depth + 1));
        }
    }

    // A "." standing alone inside a list: what follows it is the list's last link.
    bool IsDot() const {
        return m_text[m_pos] == u'.' && (m_pos + 1 >= m_text.size() || IsDelimiter(m_text[m_pos + 1]));
    }

    // Takes exactly one form between the dot and the right paren: (1 . 2) gives the item 1 with
    // tail 2, while ( . 2), (1 . ) and (1 . 2 3) are malformed.
    QuollPtr ReadDottedTail(QuollArgs items, int depth) {
        SkipBlanks();
        if (items.empty() || m_pos >= m_text.size() || m_text[m_pos] == u')')
            throw QuollError("malformed dotted pair on input");
        QuollPtr tail = ReadForm(depth + 1);
        SkipBlanks();
        if (m_pos >= m_text.size() || m_text[m_pos] != u')')
            throw QuollError("malformed dotted pair on input");
        ++m_pos;
        return quoll::List(std::move(items), std::move(tail));
    }

    QuollPtr ReadString() {
        ++m_pos;
        std::u16string text;
        while (m_pos < m_text.size()) {
            const char16_t c = m_text[m_pos++];
            if (c == u'"')
                return quoll::String(std::move(text));
            // Counts characters after escapes are resolved, so \101 adds one.
            if (text.size() >= quoll::kMaxStringLength)
                throw QuollError("string too long");
            if (c != u'\\') {
                text += c;
                continue;
            }
            // A backslash as the very last character has nothing to escape; leaving the loop
            // reports the string as malformed.
            if (m_pos >= m_text.size())
                break;
            text += Escape(m_text[m_pos++]);
        }
        throw QuollError("malformed string on input");
    }

    char16_t Escape(char16_t c) {
        switch (c) {
        case u'n':
            return u'\n';
        case u'r':
            return u'\r';
        case u't':
            return u'\t';
        case u'e':
            return char16_t(27);
        default:
            break;
        }
        if (c < u'0' || c > u'7')
            return c;
        int value = c - u'0';
        // The first digit is already taken, so at most two more follow: \101 goes 1, 8, 65, the
        // letter A. The largest, \777, is 511 and fits a char16_t.
        for (int digits = 1; digits < 3 && m_pos < m_text.size(); ++digits) {
            const char16_t d = m_text[m_pos];
            if (d < u'0' || d > u'7')
                break;
            value = value * 8 + (d - u'0');
            ++m_pos;
        }
        return char16_t(value);
    }

    QuollPtr ReadAtom() {
        const size_t start = m_pos;
        // ReadForm has dealt with every delimiter before coming here, so the token holds at least
        // one character and the position moves on.
        while (m_pos < m_text.size() && !IsDelimiter(m_text[m_pos]))
            ++m_pos;
        const std::u16string token = m_text.substr(start, m_pos - start);
        QuollPtr number = Number(token);
        if (number)
            return number;
        const QString upper = QString::fromStdU16String(token).toUpper();
        if (upper == QLatin1String("NIL"))
            return quoll::Nil();
        if (upper == QLatin1String("T"))
            return quoll::T();
        return quoll::Symbol(upper.toStdU16String());
    }

    // A whole token of the form [+-]digits[.digits][e[+-]digits] (".5" and "1." too), or null.
    static QuollPtr Number(const std::u16string& token) {
        size_t i = 0;
        const size_t n = token.size();
        if (i < n && (token[i] == u'+' || token[i] == u'-'))
            ++i;
        size_t digits = 0;
        while (i < n && token[i] >= u'0' && token[i] <= u'9')
            ++i, ++digits;
        bool real = false;
        if (i < n && token[i] == u'.') {
            real = true;
            ++i;
            while (i < n && token[i] >= u'0' && token[i] <= u'9')
                ++i, ++digits;
        }
        // Digits on both sides of the dot are counted together, so "+", "-" and "." have none and
        // become symbols.
        if (digits == 0)
            return nullptr;
        if (i < n && (token[i] == u'e' || token[i] == u'E')) {
            real = true;
            ++i;
            if (i < n && (token[i] == u'+' || token[i] == u'-'))
                ++i;
            size_t exponent = 0;
            while (i < n && token[i] >= u'0' && token[i] <= u'9')
                ++i, ++exponent;
            if (exponent == 0)
                return nullptr;
        }
        // Anything left over makes the whole token a symbol, such as 1+ or 12A.
        if (i != n)
            return nullptr;
        const std::string ascii(token.begin(), token.end());
        if (!real) {
            // strtoll tells of overflow through errno and does not clear it on success, so an old
            // value would spoil the test below.
            errno = 0;
            const long long value = std::strtoll(ascii.c_str(), nullptr, 10);
            // 2147483647 stays an integer; 2147483648 falls through and is read again as a real.
            if (errno == 0 && value >= INT32_MIN && value <= INT32_MAX)
                return quoll::Int(static_cast<int32_t>(value));
        }
        const double value = std::strtod(ascii.c_str(), nullptr);
        // A number too large for a double, such as 1e999, is an error and not a symbol.
        if (!std::isfinite(value))
            throw QuollError("bad number on input");
        return quoll::Real(value);
    }

    // Held by reference: the text must outlive the reader, as it does within the single call in
    // ReadForms.
    const std::u16string& m_text;
    size_t m_pos = 0;
    size_t m_counted = 0;
    int m_line = 1;
};

} // namespace

namespace quoll {

QuollArgs ReadForms(const std::u16string& text, std::vector<int>* lines, int* failedLine) {
    return Reader(text).ReadAll(lines, failedLine);
}

} // namespace quoll
