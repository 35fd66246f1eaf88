#include "FxMessageHooks.h"

FxMessageHooks::FxMessageHooks()
    : activeDocument([] { return nullptr; }), isCommandOutputSuppressed([](CFxDocument*) { return false; }),
      documentWindow([](CFxDocument*) { return nullptr; }), viewWidget([](CFxDocument*) { return nullptr; }),
      runCommandChain(
          [](bool, CFxDocument*, const CFxExpressionParserData&, OdResBufPtr) { return OdResBufPtr(); }),
      pollUserBreak([] { return false; }) {}

FxMessageHooks& GetFxMessageHooks() {
    static FxMessageHooks hooks;
    return hooks;
}
