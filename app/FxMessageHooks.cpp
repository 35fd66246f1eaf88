#include "FxMessageHooks.h"

#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxExpressionParserData.h"
#include "FxRunCommand.h"

FxMessageHooks::FxMessageHooks()
    : activeDocument(&ACTIVE_DOCUMENT), isCommandOutputSuppressed(&IsCommandOutputSuppressed),
      documentWindow(
          [](CFxDocument* document) { return document ? document->GetDocumentWindow() : nullptr; }),
      viewWidget([](CFxDocument* document) { return document ? document->GetViewWidget() : nullptr; }),
      runCommandChain(
          [](bool ignoreMacroSymbols, CFxDocument* document, const CFxExpressionParserData& options,
             OdResBufPtr chain) { return RunCommandChain(ignoreMacroSymbols, document, &options, chain); }),
      pollUserBreak([] { return false; }) {}

FxMessageHooks& GetFxMessageHooks() {
    static FxMessageHooks hooks;
    return hooks;
}
