// The window calls that the automation objects make, over Qt widgets. A window
// handle is the native id of a widget (QWidget::winId); a handle that names no
// widget of this process makes every call fail as for an invalid window.
#pragma once

#include "FxWinTypes.h"

struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};
struct POINT {
    LONG x = 0;
    LONG y = 0;
};
struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 0;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

using LCID = DWORD;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_RESTORE = 9;

BOOL IsWindowVisible(HWND window);
// Applies one of the show commands above; returns whether the window was
// visible before. Other commands change nothing.
BOOL ShowWindow(HWND window, int command);
// showCmd: SW_HIDE for a hidden window, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED or
// SW_SHOWNORMAL for a visible one.
BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement);
// The outer frame in screen pixels, for child windows too.
BOOL GetWindowRect(HWND window, RECT* rect);
// Converts a point in screen pixels into the window's client coordinates.
BOOL ScreenToClient(HWND window, POINT* point);
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// Copies at most `size - 1` characters of the title and a terminating 0;
// returns the number copied.
int GetWindowTextW(HWND window, char16_t* buffer, int size);
BOOL SetWindowTextA(HWND window, const char* text);
// The parent widget's handle, or null for a top-level window.
HWND GetParent(HWND window);
// The active top-level window of this process, or null.
HWND GetActiveWindow();
// Paints the window at once; FALSE for a handle that names no window.
BOOL UpdateWindow(HWND window);
// The locale of the calling thread as a Windows locale id (en-US 1033 when the
// system locale has no id of its own in the table).
LCID GetThreadLocale();
// The full path of the running program (the module handle is ignored: the
// program's own file stands for every module); the length copied, 0 on failure.
DWORD GetModuleFileNameW(HMODULE module, char16_t* buffer, DWORD size);
