/*
 * Plays the clipboard calls on QClipboard, with one state for who has it open and which block it
 * owns. The order is open, empty if wanted, set, close; emptying and setting fail while it is not
 * open. Setting gives the desktop a copy of the text and keeps the block, which closing leaves in
 * place.
 */
#include "FxWinClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include <cstring>

namespace {

struct ClipboardState {
    bool open = false;
    HWND opener = nullptr;
    // The block that the clipboard holds, freed when it is replaced or emptied.
    HGLOBAL held = nullptr;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

QClipboard* DesktopClipboard() {
    // The cast gives null without an application object and for one that is not a GUI application.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

void ReleaseHeld() {
    if (State().held)
        GlobalFree(State().held);
    State().held = nullptr;
}

// The block's text up to its first zero, within the block.
bool ReadText(HGLOBAL block, QString& text) {
    const void* memory = GlobalLock(block);
    if (!memory)
        return false;
    const auto* bytes = static_cast<const char*>(memory);
    const size_t size = GlobalSize(block);
    const void* zero = std::memchr(bytes, 0, size);
    // A block "ab\0cd" gives length 2; one without a zero is taken to its full size, so the scan
    // stays within the block.
    const size_t length = zero ? size_t(static_cast<const char*>(zero) - bytes) : size;
    text = QString::fromLocal8Bit(bytes, int(length));
    GlobalUnlock(block);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return true;
}

} // namespace

BOOL OpenClipboard(HWND owner) {
    if (!DesktopClipboard()) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    ClipboardState& state = State();
    // The same owner may open again, but opens are not counted: a single close ends them.
    if (state.open && state.opener != owner) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    state.open = true;
    state.opener = owner;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& state = State();
    if (!state.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    ReleaseHeld();
    if (QClipboard* clipboard = DesktopClipboard())
        clipboard->clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    ClipboardState& state = State();
    if (!state.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return nullptr;
    }
    QClipboard* clipboard = DesktopClipboard();
    if (format != CF_TEXT || !clipboard) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto* block = static_cast<HGLOBAL>(data);
    QString text;
    // Read before anything is released, so that a bad handle leaves the former block and the
    // desktop's text untouched.
    if (!ReadText(block, text)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Setting the held block again must not free it, as it stays the held one.
    if (block != state.held)
        ReleaseHeld();
    state.held = block;
    clipboard->setText(text);
    return data;
}

BOOL CloseClipboard() {
    ClipboardState& state = State();
    if (!state.open) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return FALSE;
    }
    state.open = false;
    state.opener = nullptr;
    return TRUE;
}
