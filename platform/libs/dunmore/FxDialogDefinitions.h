// Start and end of the dialog-definition library, which runs dialogs described in dialog
// definition files for extensions and LISP programs. Calls nest: only the first initialisation
// and the matching last uninitialisation change the state. Both answer RTNORM (5100).
#pragma once

int dlg_initialize();
int dlg_uninitialize();
bool dlg_is_initialized();
