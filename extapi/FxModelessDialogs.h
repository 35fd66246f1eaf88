#pragma once
// The process-wide set of modeless dialog windows that extensions registered, and the message hook
// that gives them the dialog keyboard handling (Tab, arrows, Enter, Escape) while the program's
// own windows do not see those keys. The hook is installed with the first window and removed with
// the last.

#include "FxWinHooks.h"

#include <set>

class FxModelessDialogs {
public:
    // 5100; -5001 when the hook cannot be installed (the set stays as it was).
    static int Register(HWND window, HINSTANCE module);
    // 5100; -5001 for a window not in the set, or when removing the hook failed.
    static int Unregister(HWND window);

    static const std::set<HWND>& Windows();
    // Unregisters and destroys the windows registered from code of the module (a loader handle),
    // which is about to leave the process.
    static void CloseWindowsOf(void* module);
    static HHOOK Hook();

    // The message hook: clears a keyboard message that a registered dialog handled, unless a popup
    // menu is open.
    static LRESULT HookProc(int code, WPARAM wParam, LPARAM lParam);
};
