/*
 * Starts commands for the shell's widgets and recognises the keys that switch or close drawings.
 * Both run functions meet in RunShellCommand, which prefers the program-wide override runner to
 * RunCommandChain. FxHandleDocumentKey instead uses the runner its caller passes, and
 * FxRunDefinitionMacro goes through the UI model, so neither consults the override directly.
 */
#include "FxShellCommand.h"

#include "CFxCommandContext.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDocumentWindowManager.h"
#include "CFxExpressionParserData.h"
#include "CFxUI.h"
#include "FxShellAccess.h"
#include "FxRunCommand.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdRxInit.h"

#include <QKeyEvent>
#include <QString>

namespace {

FxShellCommandRunner& OverrideRunner() {
    static FxShellCommandRunner runner;
    return runner;
}

} // namespace

void FxSetShellCommandRunner(FxShellCommandRunner runner) {
    OverrideRunner() = std::move(runner);
}

namespace {

void RunShellCommand(bool ignoreMacroSymbols, CFxDocument* document, OdResBufPtr chain, bool quiet) {
    // The runner's signature has no place for quiet, so a recorder cannot tell a quiet call from a
    // plain one that ignores macro symbols.
    if (OverrideRunner()) {
        OverrideRunner()(ignoreMacroSymbols, document, chain);
        return;
    }
    CFxExpressionParserData options;
    options.Set(CFxExpressionParserData::kSuppressCommandNames, quiet);
    options.Set(CFxExpressionParserData::kSuppressSystemOutput, quiet);
    RunCommandChain(ignoreMacroSymbols, document, &options, chain);
}

} // namespace

void FxRunShellCommand(bool ignoreMacroSymbols, CFxDocument* document, OdResBufPtr chain) {
    RunShellCommand(ignoreMacroSymbols, document, chain, false);
}

void FxRunQuietShellCommand(CFxDocument* document, OdResBufPtr chain) {
    RunShellCommand(true, document, chain, true);
}

void FxRunDefinitionMacro(const char* id, const char16_t* macro) {
    CFxUI* ui = FxShell::UI();
    CFxUIItemDefinition* definition = ui ? ui->CreateItemDefinition(CFxString(id), nullptr) : nullptr;
    if (!definition)
        return;
    definition->SetCommand(CFxString(macro));
    if (CFxUIContext* context = definition->GetContext())
        context->Execute(definition);
    // The definition is temporary and is deleted even when it has no context; nothing may use the
    // pointer afterwards.
    ui->DeleteItemDefinition(definition);
}

bool FxIsCommandDefined(const char16_t* globalName) {
    try {
        OdEdCommandStack* stack = odedRegCmds();
        return stack && !stack->lookupCmd(OdString(globalName)).isNull();
    } catch (const OdError&) {
        // A raised OdError counts as "not defined", so callers need no handler for it.
        return false;
    }
}

OdResBufPtr FxActivateDocumentChain(int number) {
    // Keep this local: utf16() points into its buffer, which must live until the chain is built.
    // Number 3 gives the string "3".
    const QString text = QString::asprintf("%i", number);
    return BuildResbufChain(-5002, -5002, 5005, u"_SETACTIVEDOCUMENT", 5005, u"_NU", 5005,
                            reinterpret_cast<const char16_t*>(text.utf16()), 5000);
}

OdResBufPtr FxCloseDocumentChain() {
    return BuildResbufChain(-5002, -5002, 5005, u"_CLOSE", 5000);
}

bool FxHandleDocumentKey(QKeyEvent* event, const FxShellCommandRunner& run) {
    CFxDocument* active = ACTIVE_DOCUMENT();
    if (!active || !(event->modifiers() & Qt::ControlModifier))
        return false;
    CFxCommandContext* context = active->GetFxCommandContext();
    // Testing run here matters because calling an empty std::function throws. When acts is false,
    // a document key still reaches accept() below.
    const bool acts = event->type() == QEvent::KeyPress && context && context->IsIdle() && run;
    switch (event->key()) {
    case Qt::Key_Tab:
    // Qt usually reports Shift+Tab as Key_Backtab, so both keys share this case and the Shift
    // modifier alone sets the direction.
    case Qt::Key_Backtab:
        if (acts) {
            const bool forward = !(event->modifiers() & Qt::ShiftModifier);
            run(true, active,
                FxActivateDocumentChain(CFxDocumentWindowManager::GetAdjacentDocumentNumber(forward)));
        }
        break;
    case Qt::Key_F4:
        if (acts)
            run(true, active, FxCloseDocumentChain());
        break;
    default:
        return false;
    }
    event->accept();
    return true;
}
