/*
 * Stores text as UTF-16 code units in a single std::u16string and converts, compares, searches,
 * edits and formats it. Narrow text enters through decodeUtf8 and leaves through toUtf8; both put
 * U+FFFD where the input is malformed, so a conversion yields text instead of an error. Positions
 * and lengths count code units, so a character outside the basic plane counts as two. Positions
 * out of range are clamped, ignored or answered with a fixed value. The printf-style calls meet in
 * formatV, which leaves numbers to snprintf and pads text itself.
 */
#include "OdString.h"

#include <algorithm>
#include <cstdio>

namespace {

const char16_t kReplacement = 0xFFFD;

// Needs a code point of at most 0x10FFFF that is no surrogate, which decodeUtf8 checks first.
// Above 0xFFFF it writes a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose top bits 0x3D
// give 0xD83D and low ten bits 0x200 give 0xDE00.
void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
        out += static_cast<char16_t>(cp);
    }
}

// Decodes UTF-8; a malformed sequence becomes U+FFFD and decoding resumes at the next byte.
std::u16string decodeUtf8(const char* s, size_t n) {
    std::u16string out;
    // No sequence yields more units than it has bytes (four bytes become two units), so this
    // reservation is enough for the whole result.
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte tell how many continuation bytes follow. A stray
        // continuation byte, or a byte from 0xF8 up, gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // i + extra is the index of the sequence's last byte, so this also catches text cut off in
        // mid-sequence. The sign is tested first because adding -1 to an unsigned index would
        // wrap.
        if (extra < 0 || i + extra >= n) {
            out += kReplacement;
            ++i;
            continue;
        }
        // The shifted mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07. For E2 82
        // AC the value goes 0x2, 0x82, 0x20AC.
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs each sequence length. It rejects overlong forms such as
        // C0 80, which would otherwise decode to a zero character.
        static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += kReplacement;
            // Skipping one byte, not the whole announced length, keeps good text behind a broken
            // sequence: E2 82 41 gives two replacements and then "A".
            ++i;
            continue;
        }
        appendUtf16(out, cp);
        i += extra + 1;
    }
    return out;
}

// Writes one to four bytes by the size of the code point. Surrogates are not checked here; toUtf8
// has joined or replaced them before the call.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A fixed list, so trimming does not depend on the locale. It includes the no-break space (0xA0)
// and the ideographic space (0x3000).
bool isSpace(OdChar ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\v' || ch == u'\f' ||
           ch == 0xA0 || ch == 0x3000;
}

// Both ends are allowed: size itself is valid as an insertion point or a count.
int clampIndex(int v, int size) {
    return v < 0 ? 0 : (v > size ? size : v);
}

// Appends one numeric conversion through snprintf with the spec rebuilt in narrow form.
template <typename T> void appendPrintf(std::u16string& out, const std::string& spec, T value) {
    char buf[512];
    int n = std::snprintf(buf, sizeof buf, spec.c_str(), value);
    if (n < 0)
        return;
    // snprintf returns the full length without the terminator, even when it cut the text. A result
    // of 511 fits in the 512 bytes; 512 does not and is printed again into a buffer of exact size.
    if (static_cast<size_t>(n) >= sizeof buf) {
        std::string big(static_cast<size_t>(n) + 1, '\0');
        std::snprintf(&big[0], big.size(), spec.c_str(), value);
        out += decodeUtf8(big.data(), static_cast<size_t>(n));
    } else {
        out += decodeUtf8(buf, static_cast<size_t>(n));
    }
}

// Precision cuts the text before the padding is worked out: "abcdef" with width 5 and precision 3
// becomes two spaces and "abc". A negative precision means no cut, and a width of zero or less
// means no padding.
void appendPadded(std::u16string& out, std::u16string text, int width, int precision, bool leftAlign) {
    if (precision >= 0 && static_cast<size_t>(precision) < text.size())
        text.resize(static_cast<size_t>(precision));
    size_t pad = width > 0 && static_cast<size_t>(width) > text.size() ? width - text.size() : 0;
    if (!leftAlign)
        out.append(pad, u' ');
    out += text;
    if (leftAlign)
        out.append(pad, u' ');
}

} // namespace

// Folds by fixed offsets for ASCII, Latin-1, basic Greek and Cyrillic, whatever the locale; other
// characters come back unchanged. One unit maps to one unit, so folding cannot change a string's
// length.
OdChar odToUpper(OdChar c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<OdChar>(c - 32);
    // 0xF7 is the division sign, not a letter. 0xFF is left out because its capital lies outside
    // Latin-1.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<OdChar>(c - 32);
    // Final sigma (0x3C2) is skipped because 0x3A2, where the offset would land, is unassigned.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return static_cast<OdChar>(c - 32);
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<OdChar>(c - 32);
    // These Cyrillic letters sit 80 above their capitals, not 32: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<OdChar>(c - 80);
    return c;
}

// Mirror of odToUpper with the same offsets; it skips the multiplication sign 0xD7 and the
// unassigned 0x3A2. Change both functions together, or upper and lower case stop matching.
OdChar odToLower(OdChar c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<OdChar>(c + 32);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<OdChar>(c + 32);
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return static_cast<OdChar>(c + 32);
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<OdChar>(c + 32);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<OdChar>(c + 80);
    return c;
}

const OdString OdString::kEmpty;

OdString::OdString(const OdChar* text) {
    if (text)
        m_text = text;
}

// Takes the length as given and does not look for a terminator, so zero units inside the text are
// kept. A null pointer or a length of zero or less gives the empty string.
OdString::OdString(const OdChar* text, int length) {
    if (text && length > 0)
        m_text.assign(text, static_cast<size_t>(length));
}

void OdString::assignLatin1(const char* bytes, size_t count) {
    // A text read into again mostly fits in what it held: shrinking sets the length inline,
    // where growing fills the new characters first in a call.
    if (count > m_text.size())
        m_text.resize(count);
    // Taken after the resize, since growing may move the storage.
    char16_t* out = &m_text[0];
    for (size_t i = 0; i < count; ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]));
    m_text.resize(count);
}

OdString::OdString(OdChar ch, int repeat) {
    if (repeat > 0)
        m_text.assign(static_cast<size_t>(repeat), ch);
}

// Reads up to the first zero byte, while the std::string overload also decodes zero bytes inside
// the text. Null gives the empty string.
OdString::OdString(const char* utf8) {
    if (utf8)
        m_text = decodeUtf8(utf8, std::char_traits<char>::length(utf8));
}

OdString::OdString(const std::string& utf8) : m_text(decodeUtf8(utf8.data(), utf8.size())) {}

OdString OdString::fromUtf8(const std::string& utf8) {
    return OdString(utf8);
}

std::string OdString::toUtf8() const {
    std::string out;
    out.reserve(m_text.size());
    for (size_t i = 0; i < m_text.size(); ++i) {
        char32_t c = m_text[i];
        // Joins a high and a low surrogate into one code point: D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. The extra step of i then passes over the low half.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < m_text.size() && m_text[i + 1] >= 0xDC00 &&
            m_text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (m_text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement; // lone surrogate
        }
        appendUtf8(out, c);
    }
    return out;
}

// Out of range yields 0, the same answer as a zero unit stored in the text, so compare with
// getLength() where the difference matters.
OdChar OdString::getAt(int index) const {
    return index >= 0 && index < getLength() ? m_text[static_cast<size_t>(index)] : OdChar(0);
}

void OdString::setAt(int index, OdChar ch) {
    if (index >= 0 && index < getLength())
        m_text[static_cast<size_t>(index)] = ch;
}

int OdString::compare(const OdString& other) const {
    return m_text.compare(other.m_text);
}

// Compares units folded to upper case, so "_" (0x5F) sorts after the letters. If one text is a
// prefix of the other, the shorter comes first: "LINE" is less than "line_2". OdStringLessNoCase
// orders maps by this result, so a change in folding changes which keys count as equal.
int OdString::iCompare(const OdString& other) const {
    size_t n = std::min(m_text.size(), other.m_text.size());
    for (size_t i = 0; i < n; ++i) {
        // Dictionary keys are compared this way on every lookup: equal code units need no folding.
        if (m_text[i] == other.m_text[i])
            continue;
        OdChar a = odToUpper(m_text[i]), b = odToUpper(other.m_text[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return m_text.size() == other.m_text.size() ? 0 : (m_text.size() < other.m_text.size() ? -1 : 1);
}

OdString& OdString::operator+=(const OdString& other) {
    m_text += other.m_text;
    return *this;
}

OdString& OdString::operator+=(OdChar ch) {
    m_text += ch;
    return *this;
}

OdString operator+(const OdString& a, const OdString& b) {
    OdString r(a);
    r += b;
    return r;
}

int OdString::find(OdChar ch, int start) const {
    if (start < 0 || start >= getLength())
        return kNotFound;
    size_t pos = m_text.find(ch, static_cast<size_t>(start));
    return pos == std::u16string::npos ? kNotFound : static_cast<int>(pos);
}

// Unlike the single-character search, start may equal the length, so an empty sub is found at the
// very end.
int OdString::find(const OdString& sub, int start) const {
    if (start < 0 || start > getLength())
        return kNotFound;
    size_t pos = m_text.find(sub.m_text, static_cast<size_t>(start));
    return pos == std::u16string::npos ? kNotFound : static_cast<int>(pos);
}

int OdString::reverseFind(OdChar ch) const {
    size_t pos = m_text.rfind(ch);
    return pos == std::u16string::npos ? kNotFound : static_cast<int>(pos);
}

int OdString::findOneOf(const OdString& chars) const {
    size_t pos = m_text.find_first_of(chars.m_text);
    return pos == std::u16string::npos ? kNotFound : static_cast<int>(pos);
}

OdString OdString::left(int count) const {
    return m_text.substr(0, static_cast<size_t>(clampIndex(count, getLength())));
}

OdString OdString::right(int count) const {
    int n = clampIndex(count, getLength());
    return m_text.substr(static_cast<size_t>(getLength() - n));
}

// A negative count means the rest of the text. "abcdef".mid(4, 10) clamps the count to 2 and
// returns "ef".
OdString OdString::mid(int start, int count) const {
    int s = clampIndex(start, getLength());
    int n = count < 0 ? getLength() - s : clampIndex(count, getLength() - s);
    return m_text.substr(static_cast<size_t>(s), static_cast<size_t>(n));
}

OdString& OdString::makeUpper() {
    for (auto& c : m_text)
        c = odToUpperFast(c);
    return *this;
}

OdString& OdString::makeLower() {
    for (auto& c : m_text)
        c = odToLower(c);
    return *this;
}

OdString& OdString::trimLeft() {
    size_t i = 0;
    while (i < m_text.size() && isSpace(m_text[i]))
        ++i;
    m_text.erase(0, i);
    return *this;
}

OdString& OdString::trimRight() {
    size_t n = m_text.size();
    while (n > 0 && isSpace(m_text[n - 1]))
        --n;
    m_text.resize(n);
    return *this;
}

int OdString::replace(const OdString& from, const OdString& to) {
    // An empty search text would be found at every position, so the loop below would not end.
    if (from.isEmpty())
        return 0;
    int count = 0;
    size_t pos = 0;
    while ((pos = m_text.find(from.m_text, pos)) != std::u16string::npos) {
        m_text.replace(pos, from.m_text.size(), to.m_text);
        // Continuing behind the inserted text keeps it from being searched again: replacing "a" by
        // "aa" in "aa" gives "aaaa" and returns 2.
        pos += to.m_text.size();
        ++count;
    }
    return count;
}

int OdString::replace(OdChar from, OdChar to) {
    int count = 0;
    for (auto& c : m_text)
        if (c == from) {
            c = to;
            ++count;
        }
    return count;
}

int OdString::remove(OdChar ch) {
    size_t before = m_text.size();
    // std::remove only moves the kept units forward; the erase then drops the leftover tail, whose
    // length is the count returned.
    m_text.erase(std::remove(m_text.begin(), m_text.end(), ch), m_text.end());
    return static_cast<int>(before - m_text.size());
}

// A negative index inserts at the front and one past the end appends, whereas deleteChars ignores
// an index out of range.
OdString& OdString::insert(int index, const OdString& text) {
    m_text.insert(static_cast<size_t>(clampIndex(index, getLength())), text.m_text);
    return *this;
}

OdString& OdString::deleteChars(int index, int count) {
    if (index >= 0 && index < getLength() && count > 0)
        m_text.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return *this;
}

OdString& OdString::format(const OdChar* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    formatV(fmt, args);
    va_end(args);
    return *this;
}

OdString OdString::formatted(const OdChar* fmt, ...) {
    OdString s;
    va_list args;
    va_start(args, fmt);
    s.formatV(fmt, args);
    va_end(args);
    return s;
}

// Builds the result apart from m_text and reads the arguments through a copy of the list. Each
// text conversion is padded here, while each numeric one is rebuilt as a narrow spec for snprintf.
// A null format gives the empty string.
OdString& OdString::formatV(const OdChar* fmt, va_list args) {
    std::u16string out;
    va_list ap;
    va_copy(ap, args);
    for (const OdChar* p = fmt; p && *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        // Remembers the percent sign so that an unknown conversion can be copied out as written.
        const OdChar* start = p++;
        if (*p == u'%') {
            out += u'%';
            continue;
        }
        std::string spec = "%";
        bool leftAlign = false;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') {
            leftAlign |= *p == u'-';
            spec += static_cast<char>(*p++);
        }
        int width = -1, precision = -1;
        // A star takes its width from the arguments, ahead of the value itself. It goes into spec
        // as digits, so snprintf is handed just the value.
        if (*p == u'*') {
            width = va_arg(ap, int);
            spec += std::to_string(width);
            ++p;
        } else {
            for (width = 0; *p >= u'0' && *p <= u'9'; ++p) {
                width = width * 10 + (*p - u'0');
                spec += static_cast<char>(*p);
            }
        }
        if (*p == u'.') {
            spec += '.';
            ++p;
            if (*p == u'*') {
                precision = va_arg(ap, int);
                spec += std::to_string(precision);
                ++p;
            } else {
                // A point without digits means precision 0, so "%.s" prints nothing; without a
                // point the precision stays -1 and the text is not cut.
                for (precision = 0; *p >= u'0' && *p <= u'9'; ++p) {
                    precision = precision * 10 + (*p - u'0');
                    spec += static_cast<char>(*p);
                }
            }
        }
        std::string length;
        while (*p == u'h' || *p == u'l' || *p == u'L' || *p == u'z' || *p == u'j' || *p == u't' ||
               *p == u'q' || *p == u'I')
            length += static_cast<char>(*p++);
        OdChar conv = *p;
        switch (conv) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            // The length stays in the spec so that snprintf reads the type passed below. Types
            // shorter than int arrive promoted, so "%hd" is fetched as int.
            spec += length + static_cast<char>(conv);
            if (length == "ll" || length == "I64" || length == "q" || length == "j")
                appendPrintf(out, spec, va_arg(ap, long long));
            else if (length == "l" || length == "z" || length == "t")
                appendPrintf(out, spec, va_arg(ap, long));
            else
                appendPrintf(out, spec, va_arg(ap, int));
            break;
        }
        case u'e':
        case u'E':
        case u'f':
        case u'F':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            // The length is not added: a float argument arrives promoted to double, so "%f" and
            // "%lf" read the same type.
            spec += static_cast<char>(conv);
            appendPrintf(out, spec, va_arg(ap, double));
            break;
        case u'c':
        case u'C':
            // A character arrives promoted to int and is written as one UTF-16 unit. Precision
            // does not apply to it, hence the -1.
            appendPadded(out, std::u16string(1, static_cast<OdChar>(va_arg(ap, int))), width, -1, leftAlign);
            break;
        case u'p':
            spec += 'p';
            appendPrintf(out, spec, va_arg(ap, void*));
            break;
        case u's':
        case u'S': {
            // As in wide printf: %S and %hs take narrow text, %s and %ls wide (UTF-16) text.
            if (length == "h" || (conv == u'S' && length != "l")) {
                // Null prints as "(null)", subject to width and precision like other text. The
                // source is read to its terminator before precision cuts it, so it must be
                // terminated even when a precision is given.
                const char* s = va_arg(ap, const char*);
                appendPadded(out, s ? OdString(s).str() : u"(null)", width, precision, leftAlign);
            } else {
                const OdChar* s = va_arg(ap, const OdChar*);
                appendPadded(out, s ? std::u16string(s) : u"(null)", width, precision, leftAlign);
            }
            break;
        }
        default:
            // Unknown conversion: keep the text as written.
            out.append(start, static_cast<size_t>(p - start) + (conv ? 1 : 0));
            break;
        }
        // The format ended inside a conversion. Leaving here keeps the loop's ++p from stepping
        // over the terminator; "50%" comes out unchanged.
        if (!conv)
            break;
    }
    va_end(ap);
    // The old text stays intact until this point, so an argument may point into this same string,
    // as in s.format(u"%s!", s.c_str()).
    m_text.swap(out);
    return *this;
}
