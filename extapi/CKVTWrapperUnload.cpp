// What the extension-API object forgets of an extension library before the library is closed:
// every callback into its code, so that nothing calls into unmapped memory afterwards.
#include "CKVTWrapper.h"

#include "CKVTDatabaseReactor.h"
#include "CKVTMouseReactor.h"
#include "CKVTSelectReactor.h"
#include "FxModelessDialogs.h"
#include "FxModuleCode.h"

#include <vector>

void CKVTWrapper::ForgetExtensionCode(void* module, bool everywhere) {
    const auto inModule = [module](auto callback) {
        return FxAddressInModule(reinterpret_cast<const void*>(callback), module);
    };
    GetDatabaseReactor()->RemoveHooksIf(inModule);
    CKVTSelectReactor* select = GetSelectReactor();
    select->RemoveHooksIf(inModule);
    if (inModule(select->GetSelectSetCallback())) {
        select->SetSelectSetCallback(nullptr);
        select->SetSelectionSet(nullptr);
    }
    ForgetNotifyTargets();
    std::vector<void*> trackers;
    for (const auto& made : m_imageTrackers)
        if (inModule(made.second))
            trackers.push_back(made.first);
    for (void* tracker : trackers)
        DeleteImageTracker(tracker);
    if (!everywhere)
        return;
    if (inModule(GetMouseHookCallback()))
        SetMouseHookCallback(nullptr, 0);
    FxModelessDialogs::CloseWindowsOf(module);
}
