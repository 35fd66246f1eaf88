// Small string and number tools: (Fx_StrCase), (Fx_StrChrSubst), (Fx_StrCmp), (Fx_Random),
// (Fx_GetTickCount) and the diagnostic (Fx_PrintFcnRTArgType).

#include "TolvaneApi.h"
#include "TolvaneHelpers.h"

#include "FxWinShell.h"

#include <cstdlib>
#include <cstring>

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

// Each character of str found in OldCharStr at position i becomes NewCharStr[i], or NewCharStr[0]
// where NewCharStr is shorter; with an empty NewCharStr that is the end of the text.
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
    char* text = args.First()->value.string;
    const char* oldChars = strings[1];
    const char* newChars = strings[2];
    const size_t oldLength = std::strlen(oldChars);
    const size_t newLength = std::strlen(newChars);
    const size_t length = std::strlen(text);
    for (size_t at = 0; at < length; ++at) {
        const void* found = std::memchr(oldChars, text[at], oldLength);
        if (!found)
            continue;
        const size_t index = size_t(static_cast<const char*>(found) - oldChars);
        text[at] = index < newLength ? newChars[index] : newChars[0];
    }
    kvt_retstr(text);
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
