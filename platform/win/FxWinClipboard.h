// The clipboard calls over the desktop's clipboard (QClipboard). One window at a time holds the
// clipboard open; while it does, it may empty it and put text on it. CF_TEXT is 8-bit text in the
// system code page with CR LF line ends; the desktop gets it with LF line ends, as its programs expect.
#pragma once

#include "FxGlobalMemory.h"
#include "FxWinTypes.h"

constexpr UINT CF_TEXT = 1;

constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// Opens the clipboard for the window (null: for this task). FALSE, ERROR_ACCESS_DENIED, while
// another window holds it open; ERROR_NOT_SUPPORTED without a GUI application.
BOOL OpenClipboard(HWND owner);
// Clears the clipboard; FALSE when it is not open.
BOOL EmptyClipboard();
// Puts a global memory block of CF_TEXT on the clipboard: the text up to its first zero byte. The
// clipboard then owns the block and frees it when it is emptied or the data is replaced; the caller
// must not use the handle afterwards. Null, with the reason in GetLastError, when the clipboard is
// not open, the format is not CF_TEXT or the handle names no block; the caller keeps the block then.
HANDLE SetClipboardData(UINT format, HANDLE data);
// FALSE when the clipboard was not open.
BOOL CloseClipboard();
