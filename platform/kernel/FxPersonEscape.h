#pragma once
// Escapes the person at the window pressed while work ran that only a poll for the key interrupts
// (a script, a long open, a LISP evaluation). Process-wide, so that work that stopped can tell
// whether the person stopped it or something nobody can answer did.

// Counts one Escape press. An act of the person that stops the work as Escape does (closing the
// window while a script runs) counts as one too.
void FxNoteEscapePressed();
// How many Escape presses were counted so far; a change between two reads means the person
// pressed Escape in between.
unsigned FxEscapesPressed();

// Whether work that polls for Escape lets events through now: an act of the person handled now
// comes in the middle of that work. The poll sets it for its span.
bool FxIsPollingForEscape();
void FxSetPollingForEscape(bool polling);

// An Escape the person pressed after a command's request had taken its answer and before the
// command went on with it (Enter and Escape typed at once): it belongs to the command, whose next
// poll for Escape or next request takes it, so that the command ends as if the key had come a
// moment later. The command's end gives up one it never took.
void FxKeepEscapeForCommand();
// Whether an Escape was kept for the command; it is taken, and a second call answers false.
bool FxTakeEscapeForCommand();
void FxDropEscapeForCommand();
