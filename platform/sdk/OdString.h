#pragma once
// UTF-16 string of the SDK runtime. Value semantics; the units are char16_t.

#include "OdaCommon.h"

#include <cstdarg>
#include <string>

class OdString {
public:
    static constexpr int kNotFound = -1;
    // The empty string, for arguments that name none.
    static const OdString kEmpty;

    OdString() = default;
    OdString(const OdChar* text);
    OdString(const OdChar* text, int length);
    OdString(OdChar ch, int repeat);
    // Narrow text is taken as UTF-8.
    OdString(const char* utf8);
    OdString(const std::string& utf8);
    OdString(const std::u16string& text) : m_text(text) {}
    OdString(std::u16string&& text) : m_text(std::move(text)) {}

    static OdString fromUtf8(const std::string& utf8);
    // Sets the text to single-byte characters taken as Latin-1 (plain ASCII reads the same), in
    // the storage the string has when that is large enough: readers of files fill one string
    // with many values this way without allocating for each.
    void assignLatin1(const char* bytes, size_t count);
    std::string toUtf8() const;
    const std::u16string& str() const { return m_text; }
    void swap(OdString& other) noexcept { m_text.swap(other.m_text); }
    const OdChar* c_str() const { return m_text.c_str(); }

    int getLength() const { return static_cast<int>(m_text.size()); }
    bool isEmpty() const { return m_text.empty(); }
    void empty() { m_text.clear(); }

    OdChar getAt(int index) const;
    OdChar operator[](int index) const { return getAt(index); }
    void setAt(int index, OdChar ch);

    // Code-unit order: negative, zero or positive like strcmp.
    int compare(const OdString& other) const;
    // Order that ignores letter case (simple one-to-one case folding).
    int iCompare(const OdString& other) const;

    OdString& operator+=(const OdString& other);
    OdString& operator+=(OdChar ch);

    int find(OdChar ch, int start = 0) const;
    int find(const OdString& sub, int start = 0) const;
    int reverseFind(OdChar ch) const;
    int findOneOf(const OdString& chars) const;

    OdString left(int count) const;
    OdString right(int count) const;
    OdString mid(int start, int count = -1) const;

    OdString& makeUpper();
    OdString& makeLower();
    OdString upper() const { return OdString(*this).makeUpper(); }
    OdString lower() const { return OdString(*this).makeLower(); }
    OdString& trimLeft();
    OdString& trimRight();
    OdString& trim() { return trimRight().trimLeft(); }

    // Replaces every occurrence; returns how many were replaced.
    int replace(const OdString& from, const OdString& to);
    int replace(OdChar from, OdChar to);
    int remove(OdChar ch);
    OdString& insert(int index, const OdString& text);
    OdString& deleteChars(int index, int count = 1);

    // printf-style formatting as wide printf does it: %s and %ls take UTF-16 strings (const OdChar*),
    // %S and %hs narrow UTF-8 text; the numeric conversions follow printf.
    OdString& format(const OdChar* fmt, ...);
    OdString& formatV(const OdChar* fmt, va_list args);
    static OdString formatted(const OdChar* fmt, ...);

private:
    std::u16string m_text;
};

OdString operator+(const OdString& a, const OdString& b);
inline bool operator==(const OdString& a, const OdString& b) {
    return a.str() == b.str();
}
inline bool operator!=(const OdString& a, const OdString& b) {
    return !(a == b);
}
inline bool operator<(const OdString& a, const OdString& b) {
    return a.compare(b) < 0;
}
inline bool operator>(const OdString& a, const OdString& b) {
    return b < a;
}
inline bool operator<=(const OdString& a, const OdString& b) {
    return !(b < a);
}
inline bool operator>=(const OdString& a, const OdString& b) {
    return !(a < b);
}

// Case-insensitive ordering for maps keyed by name.
struct OdStringLessNoCase {
    bool operator()(const OdString& a, const OdString& b) const { return a.iCompare(b) < 0; }
};

OdChar odToUpper(OdChar ch);
OdChar odToLower(OdChar ch);

// odToUpper with ASCII folded inline: names are mostly ASCII, and this runs once per character.
inline OdChar odToUpperFast(OdChar c) {
    return c < 0x80 ? (c >= u'a' && c <= u'z' ? static_cast<OdChar>(c - 32) : c) : odToUpper(c);
}

namespace std {
template <> struct hash<OdString> {
    size_t operator()(const OdString& s) const { return hash<u16string>()(s.str()); }
};
} // namespace std
