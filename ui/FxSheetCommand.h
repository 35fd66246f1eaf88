#pragma once
// The sheet tabs and the sheet dialogs never change layouts themselves: they send the
// sheet-control command, behind two cancels, through the run-command entry. Tests replace the
// runner to see the chains.

#include "OdResBuf.h"

#include <functional>
#include <initializer_list>

class CFxDocument;
class CFxString;

// Runs a command chain (ignoreMacroSymbols, document, chain).
using FxShellCommandRunner = std::function<void(bool, CFxDocument*, OdResBufPtr)>;

// Replaces the runner; an empty one restores the run-command entry.
void FxSetShellCommandRunner(FxShellCommandRunner runner);
void FxRunShellCommand(bool ignoreMacroSymbols, CFxDocument* document, OdResBufPtr chain);

// RTCAN, RTCAN, "_.SHEET_CONTROL", the arguments as strings, RTNONE on the document, macro
// symbols ignored.
void FxSendSheetControl(CFxDocument* document, std::initializer_list<CFxString> arguments);

class CFxPreferencesDisplay;
class QWidget;

// The main window (parent of the shell's menus and dialogs); null before it exists.
QWidget* FxShellMainWindow();
// The current profile's display preferences; null without a profile.
CFxPreferencesDisplay* FxShellDisplayPreferences();
// The program's display name, the caption of the sheet messages.
CFxString FxShellProgramName();
