// Message hooks and dialog keyboard handling over Qt. A window handle is the native id of a
// widget (QWidget::winId).
//
// A WH_GETMESSAGE hook sees the keyboard input of the GUI thread as it is taken for delivery: an
// application-wide event filter turns each key press or release into a WM_KEYDOWN or WM_KEYUP
// message for the window that holds the receiving widget and hands it down the hook chain, newest
// hook first. A hook that clears the message (WM_NULL) swallows the key: no widget sees it.
#pragma once

#include "FxWinTypes.h"

struct HHOOK__;
using HHOOK = HHOOK__*;
using HINSTANCE = void*;
using SHORT = int16_t;
using HOOKPROC = LRESULT (*)(int code, WPARAM wParam, LPARAM lParam);

constexpr int WH_GETMESSAGE = 3;
constexpr int HC_ACTION = 0;
constexpr WPARAM PM_NOREMOVE = 0;
constexpr WPARAM PM_REMOVE = 1;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_UNICHAR = 0x0109;
constexpr UINT WM_KEYLAST = 0x0109;

constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;

// The id of the calling thread.
DWORD GetCurrentThreadId();

// Installs a hook for the GUI thread (threadId 0 or that thread's id). Only WH_GETMESSAGE is
// offered; null (with the reason in GetLastError) for another kind, a null procedure, another
// thread, or when no application object exists yet.
HHOOK SetWindowsHookExW(int idHook, HOOKPROC proc, HINSTANCE module, DWORD threadId);
// Calls the hook after `hook` in the chain; 0 at the end of the chain or for a hook no longer
// installed.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
// Removes an installed hook; FALSE for an unknown one.
BOOL UnhookWindowsHookEx(HHOOK hook);

// Whether the handle names a live widget of this process.
BOOL IsWindow(HWND window);
// Whether the key is down at the time of the message being filtered (or now, outside one):
// the high bit set. Answers VK_SHIFT, VK_CONTROL and VK_MENU.
SHORT GetKeyState(int virtualKey);

// The dialog keyboard interface for a top-level widget: a key message for the dialog or one of
// its children is handled here and TRUE returned. Tab and Shift+Tab move the focus to the next or
// previous widget of the dialog that takes it; the arrows do the same from a button; Enter presses
// the focused button, else the default button, else accepts a QDialog; Escape presses the
// rejecting button of a button box, else rejects a QDialog. The key releases of these keys are
// taken as well. Everything else (other keys, arrows and Enter in widgets that use them, messages
// for other windows) gives FALSE and is left alone.
BOOL IsDialogMessageW(HWND dialog, MSG* message);
