#pragma once
// Escapes the person at the window pressed while work ran that only a poll for the key interrupts
// (a script, a long open, a LISP evaluation). Process-wide, so that work that stopped can tell
// whether the person stopped it or something nobody can answer did.

// Counts one Escape press.
void FxNoteEscapePressed();
// How many Escape presses were counted so far; a change between two reads means the person
// pressed Escape in between.
unsigned FxEscapesPressed();
