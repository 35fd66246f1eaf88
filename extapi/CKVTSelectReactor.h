#pragma once
// The selection hooks of one extension-API object, called for every entity an extension adds to a
// selection set, and the selection-set callback that an extension stores and reads back. A busy
// flag keeps the hooks from running inside themselves.

#include "CKVTHookReactorT.h"

class CFxSelectionSet;

class CKVTSelectReactor : public CKVTHookReactorT<kvt_entity_hook> {
public:
    // Runs the hooks for the entity; inside a running hook or callback it calls nothing: 5100.
    int FireSelectHooks(const OdDbObjectId& id);
    // Calls the selection-set callback with the recorded set when both are there and the set
    // holds an entity: the callback's answer, else 5100. Inside a running hook or callback it
    // fails with ERRNO 95 in the active document's drawing. A drawing-library error thrown by the
    // callback is shown in a message box and answers -5001.
    int CallSelectSetHook();

    kvt_selset_hook GetSelectSetCallback() const { return m_selectSetCallback; }
    // Stores the callback with the extension that sets it as its owner.
    void SetSelectSetCallback(kvt_selset_hook callback) {
        m_selectSetCallback = callback;
        m_selectSetOwner = FxCallbackOwner::Of(reinterpret_cast<const void*>(callback));
    }
    const FxCallbackOwner& GetSelectSetOwner() const { return m_selectSetOwner; }
    CFxSelectionSet* GetSelectionSet() const { return m_selectionSet; }
    void SetSelectionSet(CFxSelectionSet* set) { m_selectionSet = set; }
    bool IsBusy() const { return m_busy; }

private:
    kvt_selset_hook m_selectSetCallback = nullptr;
    FxCallbackOwner m_selectSetOwner;
    CFxSelectionSet* m_selectionSet = nullptr;
    bool m_busy = false;
};
