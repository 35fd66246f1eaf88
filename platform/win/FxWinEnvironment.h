// The C runtime's environment calls with wide texts, and the process error mode. The
// environment is the process's own (getenv/setenv), so that what is set here is what child
// processes and the 8-bit getenv see; wide texts are UTF-16 and travel as UTF-8.
#pragma once

#include "FxWinTypes.h"

// The value of the variable; null when it is not set (or for a null or empty name). The text
// stays valid until the next _wgetenv of the same name.
const char16_t* _wgetenv(const char16_t* name);
// "name=value" sets the variable; "name=" removes it. 0, or -1 for a null text, a text without
// "=" or with an empty name, or a variable the runtime refuses.
int _wputenv(const char16_t* assignment);

constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;
// The system shows no error boxes of its own here: the mode is only kept, and the previous one
// returned, so that callers can put it back.
UINT SetErrorMode(UINT mode);
