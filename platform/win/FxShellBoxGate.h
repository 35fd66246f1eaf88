// The shell's own boxes (a message box, the folder picker) come up in the program and in each
// plug-in that carries its own copy of this layer. Before one shows, the program's one place for
// boxes decides who answers it: the gate is announced on the application object, so that every
// copy of the layer uses the one the program set.
#pragma once

#include <QString>

#include <functional>

enum class FxShellBox { kMessage, kFolderPicker };

// Told of each shell box as it comes up, with its question and the answer it takes when nobody at
// the screen answers; true when nobody does (a running script or a client asked it): the gate has
// then said the question and that answer, and the box takes it at once without showing.
using FxShellBoxGate =
    std::function<bool(FxShellBox box, const QString& question, const QString& defaultAnswer)>;
// Sets the process's gate (needs the application object); an empty function takes it away.
void FxSetShellBoxGate(FxShellBoxGate gate);
// Asks the process's gate; false (the box shows) when none is set.
bool FxShellBoxTakesDefault(FxShellBox box, const QString& question, const QString& defaultAnswer);
