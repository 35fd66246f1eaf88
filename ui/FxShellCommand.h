// How shell widgets start commands: every command string goes as a chain through the
// program-wide run-command entry. Widgets hold a runner so that tests can record the chains.
#pragma once

#include "OdResBuf.h"

#include <functional>

class CFxDocument;
class QKeyEvent;

// (ignoreMacroSymbols, target document, chain).
using FxShellCommandRunner = std::function<void(bool, CFxDocument*, OdResBufPtr)>;

// Runs the chain on the document with default parser options and releases the result, or hands
// it to the runner set below.
void FxRunShellCommand(bool ignoreMacroSymbols, CFxDocument* document, OdResBufPtr chain);
// The same, macro symbols ignored, echoing neither the command's name nor its prompts and answers:
// the command itself says in one line what it did (the sheet tabs' command).
void FxRunQuietShellCommand(CFxDocument* document, OdResBufPtr chain);
// Replaces the program-wide runner behind FxRunShellCommand; an empty one restores the
// run-command entry. Tests record the chains of widgets they cannot reach this way.
void FxSetShellCommandRunner(FxShellCommandRunner runner);

// Runs a menu macro as a command definition of the UI model with that id: the definition's
// context decides whether it runs (never when obsolete, without a drawing only for the few ids
// that need none) and hands it to the active drawing. Nothing runs without a UI model.
void FxRunDefinitionMacro(const char* id, const char16_t* macro);

// Whether a command of that global name (no underscore, period or hyphen prefix but its own) is
// registered; menu items and drops of commands that do not exist are left out.
bool FxIsCommandDefined(const char16_t* globalName);

// RTCAN, RTCAN, then the strings "_SETACTIVEDOCUMENT", "_NU" and the number formatted "%i":
// cancels what runs and makes the document with that number current.
OdResBufPtr FxActivateDocumentChain(int number);
// RTCAN, RTCAN, "_CLOSE": cancels what runs and closes the active drawing.
OdResBufPtr FxCloseDocumentChain();

// The document keys of the shell's windows: Ctrl+Tab and Ctrl+Shift+Tab make the next or previous
// drawing current, Ctrl+F4 closes the active one. While a drawing is active these keys are
// consumed (true, the event accepted) on press and release, but they act only on a press while
// no command runs. Without an active drawing, and for any other key, false.
bool FxHandleDocumentKey(QKeyEvent* event, const FxShellCommandRunner& run);
