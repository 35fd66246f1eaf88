// The cursor calls over the application's override cursor: a cursor set here shows over every
// window of the program until another is set; setting the arrow gives the windows their own back.
#pragma once

#include "FxWinTypes.h"

using HCURSOR = void*;

// The system cursors by resource number.
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(uintptr_t(32512));
inline const char* const IDC_WAIT = reinterpret_cast<const char*>(uintptr_t(32514));

// A system cursor by number (the module is not used); null for a number that names none.
HCURSOR LoadCursorA(HMODULE module, const char* name);
// The cursor set last (the arrow while none was set).
HCURSOR GetCursor();
// Shows the cursor (null or the arrow: the windows' own); the cursor before.
HCURSOR SetCursor(HCURSOR cursor);
