#pragma once
// The mouse hook, one for the whole program: a callback that extensions or LISP set, called with
// the kind of a mouse event (KVT_MOUSE_LEFT, KVT_MOUSE_RIGHT or KVT_MOUSE_MIDDLE, the button whose
// press or release the drawing view's idle tracker saw) and
// two points, for the kinds the mask selects. The command "_MOUSEHOOK", which the tracker runs,
// owns the reactor: it exists from the command's registration at start-up to its removal.

#include "FxApiOperations.h"
#include "FxModuleCode.h"
#include "OdGePoint3d.h"

class CKVTMouseReactor {
public:
    virtual ~CKVTMouseReactor() = default;

    kvt_mouse_hook callback = nullptr;
    // The extension that set the callback.
    FxCallbackOwner owner;
    // The KVT_MOUSE_ bits of the event kinds that reach the callback.
    int mask = 0;
};

// The program's mouse reactor; null while "_MOUSEHOOK" is not registered.
CKVTMouseReactor* GetMouseReactor();
// Set by the command that owns the reactor.
void SetMouseReactor(CKVTMouseReactor* reactor);

// Stores the callback and the mask (nothing without a reactor), with the extension that sets it
// as its owner.
void SetMouseHookCallback(kvt_mouse_hook callback, int mask);
kvt_mouse_hook GetMouseHookCallback();
// Whether the callback belongs to the extension library (a loader handle).
bool MouseHookBelongsTo(void* module);
int GetMouseHookFlags();
// The mask of an extension's request: the bits of the kinds the tracker knows (KVT_MOUSE_LEFT,
// KVT_MOUSE_RIGHT, KVT_MOUSE_MIDDLE); 0 when it selects none of them.
int NormaliseMouseHookMask(int mask);

// Calls the callback for an event of the kinds in flags, with SHORTCUTMENU at 32 for the call and
// back to its value afterwards, whatever the callback does: the callback's answer, or 5100 when
// no callback is set or the mask selects none of the kinds. A drawing-library error thrown by the
// callback answers -5001; other exceptions pass on.
int CallMouseHook(int flags, const OdGePoint3d& first, const OdGePoint3d& second);

// Registers "_MOUSEHOOK" with the drawing library's command stack, making the reactor, and
// removes it again, deleting the reactor.
void RegisterMouseHookCommand();
void UnregisterMouseHookCommand();
