// How shell widgets start commands: every command string goes as a chain through the
// program-wide run-command entry. Widgets hold a runner so that tests can record the chains.
#pragma once

// FxShellCommandRunner and FxRunShellCommand, the runner every shell widget defaults to.
#include "FxSheetCommand.h"

class QKeyEvent;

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
