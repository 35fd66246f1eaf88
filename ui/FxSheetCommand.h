#pragma once
// The sheet tabs and the sheet dialogs never change layouts themselves: they send the
// sheet-control command, behind two cancels, through the run-command entry. Tests replace the
// runner to see the chains.

#include "FxShellCommand.h"

#include <initializer_list>

class CFxString;

// RTCAN, RTCAN, "_.SHEET_CONTROL", the arguments as strings, RTNONE on the document, macro
// symbols ignored, run quietly: the history gets the command's line of what it did, not its
// prompts.
void FxSendSheetControl(CFxDocument* document, std::initializer_list<CFxString> arguments);

class CFxPreferencesDisplay;
class QWidget;

// The main window (parent of the shell's menus and dialogs); null before it exists.
QWidget* FxShellMainWindow();
// The current profile's display preferences; null without a profile.
CFxPreferencesDisplay* FxShellDisplayPreferences();
// The program's display name, the caption of the sheet messages.
CFxString FxShellProgramName();
