// printf-style formatting into UTF-16, the engine behind CFxString::format.
#pragma once

#include <cstdarg>
#include <string>

class CFxStringFormatter {
public:
    // Formats a UTF-16 format: %s, %ls and %ws read const char16_t*; %hs and %S read const char*.
    static std::u16string Format(const char16_t* fmt, va_list args);
    // Formats an 8-bit format: %s and %hs read const char*; %ls, %S and %ws read const char16_t*.
    static std::u16string FormatA(const char* fmt, va_list args);

    // Width and precision are clamped to this many code units so that a hostile
    // format cannot make the output grow without bound.
    static constexpr int kMaxField = 4096;
};
