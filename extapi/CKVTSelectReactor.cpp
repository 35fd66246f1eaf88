/*
 * Guards the entity hooks and the selection-set callback with one shared busy flag, so neither can
 * start while the other runs. The two entries answer re-entry differently: FireSelectHooks quietly
 * reports 5100, CallSelectSetHook sets ERRNO and fails.
 */
#include "CKVTSelectReactor.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxSelectionSet.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>

namespace {

// The flag is set while the hooks or the callback run, and cleared however they end.
struct BusyScope {
    bool& busy;
    // Callers test the flag before making a scope: the destructor clears it instead of restoring
    // an earlier value, so a nested scope would lift the guard too soon.
    explicit BusyScope(bool& flag) : busy(flag) { busy = true; }
    ~BusyScope() { busy = false; }
};

void ShowHookError() {
    CFxSystemServices* services = GetFxSystemServices();
    if (!services)
        return;
    // OK button, stop icon, task-modal.
    services->MessageBox(CFxString(QCoreApplication::translate("CKVTWrapper", "Error in HOOK-function.")),
                         CFxString(u"KVT_Error"), 0x2010);
}

} // namespace

int CKVTSelectReactor::FireSelectHooks(const OdDbObjectId& id) {
    if (m_busy)
        return kRtNorm;
    BusyScope busy(m_busy);
    return CallHooks(id);
}

int CKVTSelectReactor::CallSelectSetHook() {
    if (m_busy) {
        CFxDocument* document = ACTIVE_DOCUMENT();
        if (CFxDatabase* drawing = document ? document->GetFxDatabase() : nullptr)
            drawing->setERRNO(95);
        return kRtError;
    }
    BusyScope busy(m_busy);
    if (!m_selectSetCallback || !m_selectionSet || m_selectionSet->GetCount() == 0)
        return kRtNorm;
    int64_t name[2] = {0, 0};
    CFxAPI::GetSSName(m_selectionSet, name);
    try {
        const FxExtensionCallScope running(m_selectSetOwner.extension);
        return m_selectSetCallback(name);
    } catch (const OdError&) {
        // The busy scope lies outside the try, so the flag is still set while the message box is
        // up.
        ShowHookError();
        return kRtError;
    } catch (...) {
        ShowHookError();
        throw;
    }
}
