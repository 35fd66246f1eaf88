// Registered clipboard formats: a process-wide table that gives each format name
// one id from 0xC000 up, as the window system's clipboard does.
#pragma once

#include "FxComTypes.h"

// The id of the named format, the same for every later call with that name
// (names compare without regard to case). 0 for a null or empty name, or when
// the id range is used up.
UINT RegisterClipboardFormatW(LPCOLESTR formatName);
// Copies the registered name of `format` into `name`, cut to maxCount - 1
// characters and terminated; returns the characters copied. 0 for a standard or
// unknown id, a null buffer or a maxCount below 1.
int GetClipboardFormatNameW(UINT format, LPOLESTR name, int maxCount);
