#include "FxModelessDialogs.h"

#include "FxModuleCode.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;

std::set<HWND>& DialogWindows() {
    static std::set<HWND> windows;
    return windows;
}

HHOOK g_hook = nullptr;

// The modules whose code was on the stack when each window was registered, and the extension
// that ran then: the extension that registered it is among them.
std::map<HWND, std::vector<void*>>& Registrars() {
    static std::map<HWND, std::vector<void*>> registrars;
    return registrars;
}

} // namespace

const std::set<HWND>& FxModelessDialogs::Windows() {
    return DialogWindows();
}

HHOOK FxModelessDialogs::Hook() {
    return g_hook;
}

int FxModelessDialogs::Register(HWND window, HINSTANCE module) {
    // A null handle names no window: it would be kept and never matched.
    if (!window)
        return kRtError;
    if (!g_hook) {
        g_hook = SetWindowsHookExW(WH_GETMESSAGE, &FxModelessDialogs::HookProc, module, GetCurrentThreadId());
        if (!g_hook)
            return kRtError;
    }
    DialogWindows().insert(window);
    std::vector<void*> registrars = FxModulesOnStack();
    if (void* running = FxModuleImage(FxRunningExtension()))
        registrars.push_back(running);
    Registrars()[window] = std::move(registrars);
    return kRtNorm;
}

int FxModelessDialogs::Unregister(HWND window) {
    if (DialogWindows().erase(window) == 0)
        return kRtError;
    Registrars().erase(window);
    if (!DialogWindows().empty() || !g_hook)
        return kRtNorm;
    const HHOOK hook = g_hook;
    g_hook = nullptr;
    return UnhookWindowsHookEx(hook) ? kRtNorm : kRtError;
}

void FxModelessDialogs::CloseWindowsOf(void* module) {
    void* image = FxModuleImage(module);
    if (!image)
        return;
    std::vector<HWND> owned;
    for (const auto& entry : Registrars())
        if (std::find(entry.second.begin(), entry.second.end(), image) != entry.second.end())
            owned.push_back(entry.first);
    for (HWND window : owned) {
        Unregister(window);
        // Its class and its slots may be code of the library: it goes while that code is there.
        delete QWidget::find(reinterpret_cast<WId>(window));
    }
}

LRESULT FxModelessDialogs::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    // The hook of this call; a dialog that closes on a key may unregister the last window and
    // take the hook away while its key is being handled.
    const HHOOK self = g_hook;
    auto* message = reinterpret_cast<MSG*>(lParam);
    // While a popup menu is open its keys belong to it.
    const bool routed = !QApplication::activePopupWidget() && code >= 0 && wParam == PM_REMOVE && message &&
                        message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST;
    if (routed) {
        // A copy: handling a key may register or unregister windows.
        const std::vector<HWND> windows(DialogWindows().begin(), DialogWindows().end());
        for (HWND window : windows) {
            if (IsWindow(window) && IsDialogMessageW(window, message)) {
                // Cleared to WM_NULL: no window gets the key any more.
                message->hwnd = nullptr;
                message->message = WM_NULL;
                message->wParam = 0;
                message->lParam = 0;
                break;
            }
        }
    }
    return CallNextHookEx(self, code, wParam, lParam);
}
