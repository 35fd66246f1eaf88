/*
 * Fills the message hooks with the program's own functions and keeps the one shared set of them.
 * Code that goes through the set reaches the active document, its window and the command runner,
 * and a hook assigned there replaces the default for later calls.
 */
#include "FxMessageHooks.h"

#include "CFxApplication.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParserData.h"
#include "CFxUserBreakPoll.h"
#include "FxRunCommand.h"

namespace {
// The active document of the system services' document manager; before the services are handed
// to the kernel, the application's.
CFxDocument* ActiveDocument() {
    if (CFxDocument* document = ACTIVE_DOCUMENT())
        return document;
    // Start-up registers the application late and shutdown clears it, so null here means no active
    // document.
    CFxApplication* app = GetFxApplication();
    return app ? app->GetSystemServices().GetDocumentManagerImpl().GetActiveDocument() : nullptr;
}
} // namespace

// The window and view lambdas pass a null document through as null instead of dereferencing it.
FxMessageHooks::FxMessageHooks()
    : activeDocument(&ActiveDocument), isCommandOutputSuppressed(&IsCommandOutputSuppressed),
      documentWindow(
          [](CFxDocument* document) { return document ? document->GetDocumentWindow() : nullptr; }),
      viewWidget([](CFxDocument* document) { return document ? document->GetViewWidget() : nullptr; }),
      runCommandChain(
          [](bool ignoreMacroSymbols, CFxDocument* document, const CFxExpressionParserData& options,
             OdResBufPtr chain) { return RunCommandChain(ignoreMacroSymbols, document, &options, chain); }),
      pollUserBreak(&CFxUserBreakPoll::Poll) {}

FxMessageHooks& GetFxMessageHooks() {
    static FxMessageHooks hooks;
    return hooks;
}
