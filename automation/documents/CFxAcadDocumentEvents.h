// The events part of a document object: an editor reactor that turns the start and the normal
// end of the commands run on the document's own drawing into BeginCommand and EndCommand on the
// connected sinks. The document object registers it with the editor while it is bound to a
// kernel document; the other notifications of the editor stay silent. T offers GetDocument.
#pragma once

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxEditorReactor.h"
#include "CProxy_DAcadDocumentEvents.h"
#include "OdEdCommand.h"
#include "FxAcadSdkMemory.h"
#include "OdRxObjectImpl.h"

template <class T>
class CFxAcadDocumentEvents : public OdStaticRxObject<CFxEditorReactor>,
                              public CProxy_DAcadDocumentEvents<T>,
                              public FxAcadSdkMemory {
public:
    void commandWillStart(OdEdCommand* command, OdEdCommandContext* context) override {
        if (IsOwnCommand(command, context))
            this->Fire_BeginCommand(command->localName());
    }
    // A cancelled or failed command ends through commandCancelled or commandFailed, which fire
    // nothing: such a command has a BeginCommand without an EndCommand.
    void commandEnded(OdEdCommand* command, OdEdCommandContext* context) override {
        if (IsOwnCommand(command, context))
            this->Fire_EndCommand(command->localName());
    }

    // Made in the SDK's memory, as every reactor is.
    using FxAcadSdkMemory::operator new;
    using FxAcadSdkMemory::operator delete;

    // The reactor as the editor's reactor list holds it.
    OdRxEventReactor* AsEditorReactor() { return static_cast<OdStaticRxObject<CFxEditorReactor>*>(this); }

private:
    // Whether the command works on the drawing of the bound document.
    bool IsOwnCommand(OdEdCommand* command, OdEdCommandContext* context) {
        if (!command || !context)
            return false;
        CFxDocument* document = static_cast<T*>(this)->GetDocument();
        OdDbDatabase* own = document ? document->GetFxDatabase() : nullptr;
        return own && dynamic_cast<OdDbDatabase*>(context->baseDatabase()) == own;
    }
};
