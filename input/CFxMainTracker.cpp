#include "CFxMainTracker.h"

#include "CFxCommandContext.h"
#include "CFxDocument.h"
#include "CFxHitTestInfo.h"
#include "CFxSystemServices.h"
#include "CFxUserIO.h"
#include "CFxUtils.h"

#include <QCoreApplication>

void CFxMainTracker::Update(CFxTrackerContext*, CFxHitTestInfo* event) {
    if (!event || !event->IsCancelKey())
        return;
    CFxDocument* document = event->GetDocument() ? event->GetDocument() : m_document;
    CFxSystemServices* services = GetFxSystemServices();
    if (!document || !services)
        return;
    CFxCommandContext* context = document->GetFxCommandContext();
    if (context)
        context->SetRepeatFlag(false);
    // A request that waits takes the cancel as its answer; a running command is ended by it.
    services->RunCommandChain(nullptr, OdResBuf::newRb(OdResBuf::kRtCancel));
    if (context && context->IsIdle()) {
        const QString text = QCoreApplication::translate("CFxMainTracker", "Cancel");
        services->Print(CFxUtils::quoteString(CFxString(text), true), document);
        if (CFxUserIO* io = document->GetFxUserIO()) {
            io->FireEndQuiescentState();
            io->FireBeginQuiescentState();
        }
    }
}
