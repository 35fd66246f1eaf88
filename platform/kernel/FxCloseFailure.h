#pragma once
// Why a drawing with changes was not closed (its changes could not be saved, or no file name was
// chosen for it), kept for whoever asked for the close: the exit of an automation client's Quit
// answers with these words rather than with the question the close asked.

#include <QString>

// Keeps the words, replacing any earlier ones.
void FxNoteCloseFailure(const QString& text);
// The words of the close that failed last, and forgets them; empty when none failed since.
QString FxTakeCloseFailure();
