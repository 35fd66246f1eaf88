#pragma once
// Event sources: OdRxEvent keeps application-event reactors; the editor adds editor events.

#include "OdRxEventReactor.h"

class OdRxEvent : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdRxEvent);

public:
    virtual void addReactor(OdRxEventReactor* reactor) = 0;
    virtual void removeReactor(OdRxEventReactor* reactor) = 0;
};

class OdEditor : public OdRxEvent {
    ODRX_DECLARE_MEMBERS(OdEditor);
};

typedef OdSmartPtr<OdRxEvent> OdRxEventPtr;
typedef OdSmartPtr<OdEditor> OdEditorPtr;
