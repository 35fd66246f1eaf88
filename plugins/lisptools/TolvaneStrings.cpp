// Small string and number tools: (Fx_StrCase), (Fx_StrChrSubst), (Fx_StrCmp), (Fx_Random),
// (Fx_GetTickCount) and the diagnostic (Fx_PrintFcnRTArgType).

#include "TolvaneApi.h"
#include "TolvaneHelpers.h"

#include "FxWinShell.h"

#include <cstdlib>
#include <cstring>
#include <string>

using namespace tolvane;

TOLVANE_EXPORT int strcase() {
    TolvaneArgs args;
    kvt_resbufA* text = args.First();
    const kvt_resbufA* flag = text ? text->next : nullptr;
    if (!IsString(text) || (flag && !IsInteger(flag))) {
        kvt_printf("Error: wrong or missing argument in calling (strcase STR Flag)!\n");
        kvt_retnil();
        return 0;
    }
    char* string = text->value.string;
    const DWORD length = DWORD(lstrlenA(string));
    if (flag && IntegerOf(flag) != 0)
        CharLowerBuffA(string, length);
    else
        CharUpperBuffA(string, length);
    kvt_retstr(string);
    return 0;
}

namespace {

// A text as characters: each well-formed UTF-8 sequence is one character; a byte that starts no
// well-formed sequence stands for itself (kept as 0xDC00 + byte) so that it comes back unchanged.
std::u32string DecodeCharacters(const char* text) {
    std::u32string characters;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        const unsigned char lead = *p;
        int extra = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : 0;
        if (lead >= 0xF5)
            extra = 0;
        char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
        int taken = 0;
        while (taken < extra && (p[1 + taken] & 0xC0) == 0x80) {
            code = (code << 6) | (p[1 + taken] & 0x3F);
            ++taken;
        }
        const bool wellFormed =
            lead < 0x80 ||
            (extra > 0 && taken == extra && !(extra == 2 && code < 0x800) &&
             !(extra == 3 && (code < 0x10000 || code > 0x10FFFF)) && !(code >= 0xD800 && code <= 0xDFFF));
        if (!wellFormed) {
            characters.push_back(char32_t(0xDC00 + lead));
            ++p;
            continue;
        }
        characters.push_back(code);
        p += 1 + extra;
    }
    return characters;
}

std::string EncodeCharacters(const std::u32string& characters) {
    std::string text;
    for (char32_t c : characters) {
        if (c >= 0xDC80 && c <= 0xDCFF) {
            text.push_back(char(c - 0xDC00));
        } else if (c < 0x80) {
            text.push_back(char(c));
        } else if (c < 0x800) {
            text.push_back(char(0xC0 | (c >> 6)));
            text.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            text.push_back(char(0xE0 | (c >> 12)));
            text.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            text.push_back(char(0x80 | (c & 0x3F)));
        } else {
            text.push_back(char(0xF0 | (c >> 18)));
            text.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            text.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            text.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

} // namespace

// Each character of str found in OldCharStr at position i becomes NewCharStr[i], or NewCharStr[0]
// where NewCharStr is shorter; with an empty NewCharStr that is the end of the text. Positions
// count characters, not bytes, so that a letter written in several UTF-8 bytes is one character
// and the result stays well-formed.
TOLVANE_EXPORT int StrChrSubst() {
    TolvaneArgs args;
    const char* strings[3] = {nullptr, nullptr, ""};
    int taken = 0;
    const kvt_resbufA* rb = args.First();
    for (; rb && taken < 3 && IsString(rb); rb = rb->next)
        strings[taken++] = rb->value.string;
    if (taken < 2 || rb) {
        kvt_printf("\nWarning: Bad argument list calling (fx_StrChrSubst str OldCharStr [NewCharStr])! ");
        kvt_retnil();
        return 0;
    }
    std::u32string text = DecodeCharacters(strings[0]);
    const std::u32string oldChars = DecodeCharacters(strings[1]);
    const std::u32string newChars = DecodeCharacters(strings[2]);
    for (size_t at = 0; at < text.size(); ++at) {
        const size_t index = oldChars.find(text[at]);
        if (index == std::u32string::npos)
            continue;
        if (newChars.empty()) {
            text.resize(at);
            break;
        }
        text[at] = index < newChars.size() ? newChars[index] : newChars[0];
    }
    const std::string result = EncodeCharacters(text);
    kvt_retstr(result.c_str());
    return 0;
}

// The second string's character minus the first's where they first differ, as signed bytes.
TOLVANE_EXPORT int StringCmp() {
    TolvaneArgs args;
    const kvt_resbufA* first = args.First();
    if (!IsString(first) || !IsString(first->next)) {
        kvt_retnil();
        return 0;
    }
    const char* a = first->value.string;
    const char* b = first->next->value.string;
    while (*a && *b && *a == *b) {
        ++a;
        ++b;
    }
    kvt_retint(int(static_cast<signed char>(*b)) - int(static_cast<signed char>(*a)));
    return 0;
}

// A real in 0.0 to 1.0 inclusive from 15 random bits (the runtime's generator gives 31).
TOLVANE_EXPORT int Random() {
    kvt_retreal(double(std::rand() & 0x7FFF) / 32767.0);
    return 0;
}

TOLVANE_EXPORT int TickCount() {
    ReturnLong(int32_t(GetTickCount()));
    return 0;
}

// Prints the legend and each argument's type and value; the arguments themselves are the result.
TOLVANE_EXPORT int PrintFcnRTArgType() {
    TolvaneArgs args;
    if (!args.First()) {
        kvt_retvoid();
        return 0;
    }
    PrintArgType(args.First());
    kvt_retval(args.First());
    args.Release();
    kvt_printf("\n");
    return 0;
}
