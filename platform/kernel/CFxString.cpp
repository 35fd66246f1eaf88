/*
 * Keeps the text in one std::u16string and builds the string operations on it. Searching, cutting
 * and ordering by code unit work on that text directly, while letter case, case-blind comparison
 * and the 8-bit forms pass through a temporary QString. Formatting is handed to
 * CFxStringFormatter, whose finished result replaces the text. Indexes and counts are code units,
 * so a character outside the basic plane takes two positions and mid can cut it in half.
 */
#include "CFxString.h"

#include "CFxStringFormatter.h"

#include "OdString.h"

#include <QString>

#include <algorithm>

namespace {

std::u16string FromQString(const QString& text) {
    // The length is passed along with the pointer, so a zero unit inside the text does not end the
    // copy.
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

// A straight copy of the code units: a leading U+FEFF is text like any other and stays.
QString ToQString(const std::u16string& text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), int(text.size()));
}

// Reduces a comparison result to -1, 0 or 1, because the library calls promise only the sign and
// not the size.
int Sign(int v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// White space for the trim functions: the blank, tab to carriage return (9 to 13), the no-break
// space and the ideographic space.
bool IsSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0xA0 || c == 0x3000;
}

} // namespace

CFxString::CFxString(const char16_t* text) {
    if (text)
        m_text = text;
}

// Copies exactly length units, zeros included, so the caller's buffer must hold that many. A null
// pointer or a length of zero or less gives the empty text.
CFxString::CFxString(const char16_t* text, int length) {
    if (text && length > 0)
        m_text.assign(text, std::size_t(length));
}

CFxString::CFxString(const char* utf8) {
    if (utf8)
        m_text = FromQString(QString::fromUtf8(utf8));
}

CFxString::CFxString(const wchar_t* text) {
    if (text)
        m_text = FromQString(QString::fromWCharArray(text));
}

CFxString::CFxString(char16_t ch, int count) {
    if (count > 0)
        m_text.assign(std::size_t(count), ch);
}

CFxString::CFxString(const QString& text) : m_text(FromQString(text)) {}

CFxString::CFxString(const OdString& text) : m_text(text.str()) {}

CFxString::operator QString() const {
    return toQString();
}

CFxString::operator OdString() const {
    return toOdString();
}

OdString CFxString::toOdString() const {
    return OdString(m_text);
}

QString CFxString::toQString() const {
    return ToQString(m_text);
}

std::string CFxString::toUtf8() const {
    return toQString().toUtf8().toStdString();
}

// Characters that the system's code page lacks do not survive the way to 8 bits and back.
std::string CFxString::ansi_str() const {
    return toQString().toLocal8Bit().toStdString();
}

CFxString CFxString::from_ansi_str(const char* text) {
    return text ? CFxString(QString::fromLocal8Bit(text)) : CFxString();
}

char16_t CFxString::getAt(int index) const {
    return index >= 0 && index < length() ? m_text[std::size_t(index)] : char16_t(0);
}

// The order is that of the code units, not of the code points: U+1F600 starts with the unit D83D
// and so comes before U+FF01.
int CFxString::compare(const CFxString& other) const {
    return Sign(m_text.compare(other.m_text));
}

int CFxString::compareNoCase(const CFxString& other) const {
    return Sign(QString::compare(toQString(), other.toQString(), Qt::CaseInsensitive));
}

// A null pointer compares as the empty text, since from_ansi_str turns it into one.
int CFxString::compareA(const char* ansi) const {
    return compare(from_ansi_str(ansi));
}

int CFxString::find(const CFxString& sub, int start) const {
    // A start equal to the length is allowed: a non-empty pattern is then not found, and an empty
    // one is found at the end.
    if (start < 0 || start > length())
        return -1;
    std::size_t at = m_text.find(sub.m_text, std::size_t(start));
    return at == std::u16string::npos ? -1 : int(at);
}

int CFxString::find(char16_t ch, int start) const {
    return find(CFxString(ch, 1), start);
}

int CFxString::reverseFind(char16_t ch) const {
    std::size_t at = m_text.rfind(ch);
    return at == std::u16string::npos ? -1 : int(at);
}

int CFxString::findOneOf(const CFxString& chars) const {
    std::size_t at = m_text.find_first_of(chars.m_text);
    return at == std::u16string::npos ? -1 : int(at);
}

// Matches are taken from left to right without overlap: replacing "aa" by "b" in "aaa" gives "ba"
// and returns 1.
int CFxString::replace(const CFxString& from, const CFxString& to) {
    if (from.isEmpty())
        return 0;
    int count = 0;
    std::u16string result;
    std::size_t pos = 0;
    for (std::size_t at; (at = m_text.find(from.m_text, pos)) != std::u16string::npos; ++count) {
        result.append(m_text, pos, at - pos);
        result += to.m_text;
        // The search goes on behind the match in the old text, so inserted text is never searched
        // again and replacing "a" by "aa" comes to an end.
        pos = at + from.m_text.size();
    }
    // The member changes only here, after the last search, so either argument may be this same
    // string.
    if (count) {
        result.append(m_text, pos, std::u16string::npos);
        m_text.swap(result);
    }
    return count;
}

int CFxString::replace(char16_t from, char16_t to) {
    int count = 0;
    for (char16_t& c : m_text)
        if (c == from) {
            c = to;
            ++count;
        }
    return count;
}

std::vector<CFxString> CFxString::SplitW(const CFxString& separator) const {
    std::vector<CFxString> parts;
    if (separator.isEmpty()) {
        parts.push_back(*this);
        return parts;
    }
    std::size_t pos = 0;
    for (std::size_t at; (at = m_text.find(separator.m_text, pos)) != std::u16string::npos;) {
        parts.push_back(CFxString(m_text.substr(pos, at - pos)));
        pos = at + separator.m_text.size();
    }
    // The rest after the last separator is added even when empty: "a;" gives "a" and "", and an
    // empty text gives one empty part.
    parts.push_back(CFxString(m_text.substr(pos)));
    return parts;
}

CFxString& CFxString::trimLeft() {
    auto first = std::find_if(m_text.begin(), m_text.end(), [](char16_t c) { return !IsSpace(c); });
    m_text.erase(m_text.begin(), first);
    return *this;
}

CFxString& CFxString::trimLeft(const CFxString& chars) {
    // When all units are in chars the search returns npos, which min lowers to the size, so that
    // the whole text is erased.
    m_text.erase(0, std::min(m_text.find_first_not_of(chars.m_text), m_text.size()));
    return *this;
}

CFxString& CFxString::trimRight() {
    auto last = std::find_if(m_text.rbegin(), m_text.rend(), [](char16_t c) { return !IsSpace(c); });
    // The base of the reverse iterator lies just behind the last unit to keep. For a text of
    // blanks only it is the beginning, and everything goes.
    m_text.erase(last.base(), m_text.end());
    return *this;
}

CFxString& CFxString::trimRight(const CFxString& chars) {
    std::size_t last = m_text.find_last_not_of(chars.m_text);
    m_text.erase(last == std::u16string::npos ? 0 : last + 1);
    return *this;
}

CFxString& CFxString::makeUpper() {
    // The length can change here, as some letters have an upper-case form of several letters.
    m_text = FromQString(toQString().toUpper());
    return *this;
}

CFxString& CFxString::makeLower() {
    m_text = FromQString(toQString().toLower());
    return *this;
}

CFxString CFxString::left(int count) const {
    return mid(0, count);
}

// A negative start moves to 0 without shortening the count: mid(-2, 3) of "abcd" is "abc". A
// negative count takes the rest, and a count beyond the end stops at the end.
CFxString CFxString::mid(int start, int count) const {
    if (start < 0)
        start = 0;
    if (start >= length() || count == 0)
        return CFxString();
    std::size_t n = count < 0 ? std::u16string::npos : std::size_t(count);
    return CFxString(m_text.substr(std::size_t(start), n));
}

CFxString CFxString::right(int count) const {
    if (count <= 0)
        return CFxString();
    // For "abcd" and 3 this is mid(1), which gives "bcd".
    return count >= length() ? *this : mid(length() - count);
}

CFxString& CFxString::format(const char16_t* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vformat(fmt, args);
    va_end(args);
    return *this;
}

CFxString& CFxString::vformat(const char16_t* fmt, va_list args) {
    // The result is complete before it is assigned, so an argument may point into this string's
    // own text, as in s.format(u"%s!", s.c_str()).
    m_text = CFxStringFormatter::Format(fmt, args);
    return *this;
}

CFxString& CFxString::formatA(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vformatA(fmt, args);
    va_end(args);
    return *this;
}

CFxString& CFxString::vformatA(const char* fmt, va_list args) {
    m_text = CFxStringFormatter::FormatA(fmt, args);
    return *this;
}

CFxString& CFxString::operator+=(const CFxString& other) {
    m_text += other.m_text;
    return *this;
}

CFxString& CFxString::operator+=(char16_t ch) {
    m_text += ch;
    return *this;
}

CFxString operator+(const CFxString& a, const CFxString& b) {
    CFxString result(a);
    result += b;
    return result;
}

bool operator==(const CFxString& a, const CFxString& b) {
    return a.str() == b.str();
}
bool operator!=(const CFxString& a, const CFxString& b) {
    return a.str() != b.str();
}
bool operator<(const CFxString& a, const CFxString& b) {
    return a.str() < b.str();
}

CFxString CFxString::EncodeHTML() const {
    std::u16string encoded;
    encoded.reserve(m_text.size());
    // One pass over the source keeps the "&" of a written entity from being encoded again: "<&"
    // becomes "&lt;&amp;".
    for (char16_t c : m_text) {
        switch (c) {
        case u'&':
            encoded += u"&amp;";
            break;
        case u'<':
            encoded += u"&lt;";
            break;
        case u'>':
            encoded += u"&gt;";
            break;
        case u'"':
            encoded += u"&quot;";
            break;
        default:
            encoded += c;
        }
    }
    return CFxString(std::move(encoded));
}
