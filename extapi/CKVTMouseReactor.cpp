/*
 * Keeps the program's single mouse reactor and the command that owns it, and makes the guarded
 * call into the callback. Registering the command creates the reactor, SetMouseHookCallback fills
 * it, and CallMouseHook filters an event by the mask, converts the points and runs the callback.
 * Until registration, and again after the command is gone, the getters answer null or 0 and
 * setting a callback stores nothing.
 */
#include "CKVTMouseReactor.h"

#include "CFxAPI.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxHostAppServices.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMouseHookCommand.h"
#include "CFxSystemServices.h"
#include "OdEdCommandStack.h"
#include "OdRxInit.h"
#include "OdError.h"

namespace {

constexpr int kRtNorm = 5100;
constexpr int kRtError = -5001;
// SHORTCUTMENU while the hook runs.
constexpr short kHookShortcutMenu = 32;

CKVTMouseReactor*& Reactor() {
    static CKVTMouseReactor* reactor = nullptr;
    return reactor;
}

OdSmartPtr<CFxMouseHookCommand>& Command() {
    static OdSmartPtr<CFxMouseHookCommand> command;
    return command;
}

// The host variables of the active drawing, or the program's own without one.
CFxHostAppServices* HostVariables() {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxDatabase* drawing = document ? document->GetFxDatabase() : nullptr;
    // A drawing whose services are of another class fails the cast and falls through to the
    // program's own.
    if (auto* host = drawing ? dynamic_cast<CFxHostAppServices*>(drawing->appServices()) : nullptr)
        return host;
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->GetHostAppServices() : nullptr;
}

// SHORTCUTMENU at 32 for the scope, its value back afterwards.
class ShortcutMenuScope {
public:
    // The host is looked up once and kept, so the value goes back to where it was read even if the
    // active document changes during the call.
    ShortcutMenuScope() : m_host(HostVariables()) {
        if (!m_host)
            return;
        m_value = m_host->getSHORTCUTMENU();
        m_host->setSHORTCUTMENU(kHookShortcutMenu);
    }
    ~ShortcutMenuScope() {
        if (m_host)
            m_host->setSHORTCUTMENU(m_value);
    }
    ShortcutMenuScope(const ShortcutMenuScope&) = delete;
    ShortcutMenuScope& operator=(const ShortcutMenuScope&) = delete;

private:
    CFxHostAppServices* m_host;
    short m_value = 0;
};

} // namespace

CKVTMouseReactor* GetMouseReactor() {
    return Reactor();
}

void SetMouseReactor(CKVTMouseReactor* reactor) {
    Reactor() = reactor;
}

void SetMouseHookCallback(kvt_mouse_hook callback, int mask) {
    if (CKVTMouseReactor* reactor = Reactor()) {
        reactor->callback = callback;
        reactor->owner = FxCallbackOwner::Of(reinterpret_cast<const void*>(callback));
        reactor->mask = mask;
    }
}

bool MouseHookBelongsTo(void* module) {
    return Reactor() && Reactor()->callback && Reactor()->owner.BelongsTo(module);
}

kvt_mouse_hook GetMouseHookCallback() {
    return Reactor() ? Reactor()->callback : nullptr;
}

int GetMouseHookFlags() {
    return Reactor() ? Reactor()->mask : 0;
}

int NormaliseMouseHookMask(int mask) {
    return mask & (KVT_MOUSE_LEFT | KVT_MOUSE_RIGHT | KVT_MOUSE_MIDDLE);
}

int CallMouseHook(int flags, const OdGePoint3d& first, const OdGePoint3d& second) {
    const kvt_mouse_hook callback = GetMouseHookCallback();
    // A mask of 0 silences a callback that is set, since no kind can match it.
    if (!callback || (flags & GetMouseHookFlags()) == 0)
        return kRtNorm;
    double from[3];
    double to[3];
    // Both points are converted before SHORTCUTMENU is touched, so a failed conversion returns its
    // status with nothing to undo.
    int status = CFxAPI::GetPointKVT(first, from);
    if (status == kRtNorm)
        status = CFxAPI::GetPointKVT(second, to);
    if (status != kRtNorm)
        return status;
    ShortcutMenuScope shortcutMenu;
    try {
        const FxExtensionCallScope running(Reactor()->owner.extension);
        return callback(flags, from, to);
    } catch (const OdError&) {
        return kRtError;
    }
}

void RegisterMouseHookCommand() {
    // A second command would publish its own reactor over the first, so a repeated registration
    // does nothing.
    if (!Command().isNull())
        return;
    Command() = OdRxObjectImpl<CFxMouseHookCommand>::createObject();
    odedRegCmds()->addCommand(Command().get());
}

void UnregisterMouseHookCommand() {
    if (Command().isNull())
        return;
    // The names come from the command itself, so the static pointer is released only after the
    // removal; when the last reference goes, the command's destructor deletes the reactor.
    odedRegCmds()->removeCmd(Command()->groupName(), Command()->globalName());
    Command().release();
}
