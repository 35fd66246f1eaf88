// Seams through which the messages, message boxes and command runs of the system
// services reach the documents subsystem: the active document, the parser that
// feeds a document's input, the document's windows, the run-command entry and
// the Escape poll. The defaults: the document manager's active document; command
// output quiet as the parser feeding the document's input asks; commands run
// through the run-command entry; the document's own windows; Escape looked for among
// the input waiting for the program. Tests replace single hooks.
#pragma once

#include "OdResBuf.h"

#include <functional>

class CFxDocument;
class CFxExpressionParserData;
class QWidget;

struct FxMessageHooks {
    FxMessageHooks();

    // The active document, or null.
    std::function<CFxDocument*()> activeDocument;
    // Whether the parser now feeding the document's input suppresses command output.
    std::function<bool(CFxDocument* document)> isCommandOutputSuppressed;
    // The document's window and the drawing view inside it; null when missing.
    std::function<QWidget*(CFxDocument* document)> documentWindow;
    std::function<QWidget*(CFxDocument* document)> viewWidget;
    // The run-command entry: runs the chain on the document with a command parser
    // (ignoreMacroSymbols true) or a menu-macro parser; the last token's result.
    std::function<OdResBufPtr(bool ignoreMacroSymbols, CFxDocument* document,
                              const CFxExpressionParserData& options, OdResBufPtr chain)>
        runCommandChain;
    // True when an Escape key press is pending.
    std::function<bool()> pollUserBreak;
};

// The hooks in force. Assign `FxMessageHooks()` to restore the defaults.
FxMessageHooks& GetFxMessageHooks();
