#pragma once
// PROFILE: the typed command over the profile manager. Its options, each followed by its values
// (a value may hold blanks and ends with Enter):
//   _List, _Current name, _Copy target source, _Rename new old, _Delete name, _Export name file,
//   _Import name file [Paths/NoPaths], _Reset name, _Save name.
// Every option but _List prints "done" or the text of the result code.
// The drawing-command module reaches it through the unmangled entry point below.

#include "OdEdCommand.h"

#include <QString>
#include <QStringList>

class CFxProfileManager;

// Runs PROFILE with the context's input on the manager; unknown options are reported.
void FxRunProfileCommand(OdEdCommandContext* context, CFxProfileManager& manager);
// The text the command prints for a result code.
QString FxProfileResultText(int code);
// The test aid's "probe profiles": the profile names in list order, the current one and the
// application-data folder, one per line.
QStringList FxProfilesReport(CFxProfileManager& manager);

extern "C" void FxModuleRunProfileCommand(OdEdCommandContext* context);
