// What the extension-API object forgets of an extension library before the library is closed:
// every callback it registered (wherever its code lies: a helper library the extension links
// goes with it) and every callback into its code, so that nothing calls into unmapped memory
// afterwards.
#include "CKVTWrapper.h"

#include "CKVTDatabaseReactor.h"
#include "CKVTMouseReactor.h"
#include "CKVTSelectReactor.h"
#include "FxModelessDialogs.h"
#include "FxModuleCode.h"

#include <vector>

void CKVTWrapper::ForgetExtensionCode(void* module, bool everywhere) {
    GetDatabaseReactor()->RemoveHooksOf(module);
    CKVTSelectReactor* select = GetSelectReactor();
    select->RemoveHooksOf(module);
    if (select->GetSelectSetCallback() && select->GetSelectSetOwner().BelongsTo(module)) {
        select->SetSelectSetCallback(nullptr);
        select->SetSelectionSet(nullptr);
    }
    ForgetNotifyTargets();
    std::vector<void*> trackers;
    for (const auto& made : m_imageTrackers)
        if (made.second.BelongsTo(module))
            trackers.push_back(made.first);
    for (void* tracker : trackers)
        DeleteImageTracker(tracker);
    if (!everywhere)
        return;
    if (MouseHookBelongsTo(module))
        SetMouseHookCallback(nullptr, 0);
    FxModelessDialogs::CloseWindowsOf(module);
}
