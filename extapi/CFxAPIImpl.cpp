#include "CFxAPIImpl.h"
#include "FxMouseHook.h"

#include "CFxDatabase.h"

void CFxAPIImpl::SetErrno(short value) {
    if (CFxDatabase* drawing = GetDatabaseIfAny())
        drawing->setERRNO(value);
}

namespace {
// The idle-state tracker asks the kernel whether a mouse hook is installed; the answer is ours.
const bool kMouseHookQueryRegistered =
    (FxSetMouseHookQuery([] {
         return FxMouseHookState{GetMouseHookCallback() != nullptr, GetMouseHookFlags()};
     }),
     true);
} // namespace

FxMouseHookCallback GetMouseHookCallback() {
    return nullptr;
}

int GetMouseHookFlags() {
    return 0;
}
