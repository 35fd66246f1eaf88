// Finding windows and sending them messages, within this process and across the
// processes of the same user.
#pragma once

#include "FxWinTypes.h"

// The handle of a findable window with this class and title, or null. Windows of
// this process are found first; then another process's window that answers on
// its socket. Only published windows (FxNativeWindow) can be found.
HWND FindWindowW(const char16_t* className, const char16_t* windowName);

// Sends a message and waits for its result, at most `timeoutMs` milliseconds.
// Non-zero when the receiver took the message in time; `result` then holds the
// receiver's answer. Another process's window takes WM_COPYDATA only: its data
// record is copied to the receiver, which acknowledges receipt before handling.
// Zero, with the reason in GetLastError, on time-out or any failure.
LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                            UINT timeoutMs, DWORD_PTR* result);

// Sends a message to a window of this process and waits for its answer. An open folder picker
// takes its BFFM_ messages; a widget's handle (or a published window's) gets the message as its
// window procedure would: the application's native event filters first, then the widget's
// nativeEvent. 0, with ERROR_INVALID_WINDOW_HANDLE, for a handle that names no window here, and
// with ERROR_NOT_SUPPORTED when called off the window's thread.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
