// The kernel's UTF-16 string, shared by every subsystem.
#pragma once

#include <cstdarg>
#include <string>
#include <vector>

class QString;
class OdString;

// A UTF-16 text (char16_t code units) that converts to and from QString and
// OdString. Comparisons are by code unit unless the name says NoCase; the
// printf-style format reads its string arguments as UTF-16.
class CFxString {
public:
    CFxString() = default;
    CFxString(const char16_t* text);
    CFxString(const char16_t* text, int length);
    CFxString(const std::u16string& text) : m_text(text) {}
    CFxString(std::u16string&& text) : m_text(std::move(text)) {}
    // 8-bit literals are read as UTF-8; wide literals as UTF-32 (the platform's wchar_t).
    CFxString(const char* utf8);
    CFxString(const wchar_t* text);
    CFxString(char16_t ch, int count);
    CFxString(const QString& text);
    CFxString(const OdString& text);

    operator QString() const;
    operator OdString() const;
    QString toQString() const;
    OdString toOdString() const;
    std::string toUtf8() const;
    // The text in the system's 8-bit code page, and back.
    std::string ansi_str() const;
    static CFxString from_ansi_str(const char* text);

    const char16_t* c_str() const { return m_text.c_str(); }
    const std::u16string& str() const { return m_text; }
    int length() const { return static_cast<int>(m_text.size()); }
    bool isEmpty() const { return m_text.empty(); }
    void empty() { m_text.clear(); }
    // The code unit at index, or 0 outside the text.
    char16_t getAt(int index) const;
    char16_t operator[](int index) const { return getAt(index); }

    // Negative, zero or positive as this text orders before, equal to or after the other.
    int compare(const CFxString& other) const;
    int compareNoCase(const CFxString& other) const;
    // Compares with a text in the system's 8-bit code page, case-sensitively.
    int compareA(const char* ansi) const;
    bool equalNoCase(const CFxString& other) const { return compareNoCase(other) == 0; }

    // Index of the first occurrence at or after start, or -1.
    int find(const CFxString& sub, int start = 0) const;
    int find(char16_t ch, int start = 0) const;
    int reverseFind(char16_t ch) const;
    // Index of the first code unit that is one of chars, or -1.
    int findOneOf(const CFxString& chars) const;

    // Replaces every exact occurrence; returns how many were replaced. An empty pattern replaces nothing.
    int replace(const CFxString& from, const CFxString& to);
    int replace(char16_t from, char16_t to);

    // The parts between separators, in order; empty parts are kept, so "a;;b" gives three parts.
    std::vector<CFxString> SplitW(const CFxString& separator) const;

    // Trims white space, or the given code units, from one end.
    CFxString& trimLeft();
    CFxString& trimLeft(const CFxString& chars);
    CFxString& trimRight();
    CFxString& trimRight(const CFxString& chars);
    CFxString& makeUpper();
    CFxString& makeLower();

    // The text with "&", "<", ">" and '"' written as HTML entities, for widgets that show rich text.
    CFxString EncodeHTML() const;

    CFxString left(int count) const;
    CFxString mid(int start, int count = -1) const;
    CFxString right(int count) const;

    // printf-style formatting into this string; returns *this. Conversions: d i u o x X c s f F e E
    // g G a A p and %%, with flags, width, precision (also *) and the length modifiers hh h l ll L
    // z j t I64. With a UTF-16 format, %s and %ls read const char16_t* and %hs reads const char*;
    // with an 8-bit format (formatA), %s reads const char* and %ls reads const char16_t*.
    // A malformed conversion is copied literally and reads no argument.
    CFxString& format(const char16_t* fmt, ...);
    CFxString& vformat(const char16_t* fmt, va_list args);
    CFxString& formatA(const char* fmt, ...);
    CFxString& vformatA(const char* fmt, va_list args);

    CFxString& operator+=(const CFxString& other);
    CFxString& operator+=(char16_t ch);

private:
    std::u16string m_text;
};

CFxString operator+(const CFxString& a, const CFxString& b);
bool operator==(const CFxString& a, const CFxString& b);
bool operator!=(const CFxString& a, const CFxString& b);
bool operator<(const CFxString& a, const CFxString& b);
