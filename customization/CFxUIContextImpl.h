// Runs command definitions: the definition's macro goes to the active drawing through the
// run-command entry, read as a menu macro. The UI manager holds the one instance; every definition
// made without a context of its own runs here.
#pragma once

#include "CFxUI.h"

#include <functional>

class CFxDocument;
class CFxExpressionParserData;
class CFxOleServer;

class CFxUIContextImpl : public CFxUIContext {
public:
    // Does nothing for an obsolete definition, and without a drawing for every definition that
    // needs one.
    void Execute(CFxUIItemDefinition* definition) override;

    // Where the OLE server comes from (start-up sets it); without one no drawing is embedded.
    using OleServerSource = std::function<CFxOleServer*()>;
    static void SetOleServerSource(OleServerSource source);
    // Where the macro goes: the run-command entry unless replaced (tests record the call here).
    using CommandRunner = std::function<void(bool ignoreMacroSymbols, CFxDocument* document,
                                             const CFxExpressionParserData& options, const CFxString& macro)>;
    static void SetCommandRunner(CommandRunner runner);
    // Hands a macro to the command runner: what keyboard shortcuts run goes the same way.
    static void Run(bool ignoreMacroSymbols, CFxDocument* document, const CFxExpressionParserData& options,
                    const CFxString& macro);
};
