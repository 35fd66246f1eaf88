#pragma once
// The words of the last input the program refused (an entry too long for the command line, an
// unknown command), kept for whoever gave the input: a person reads them on the command line, where
// they are written as well, and an automation client's call that sent the input answers with them
// instead of success.

#include <QString>

// Keeps the refusal's sentence, replacing any earlier one.
void FxNoteInputRefusal(const QString& text);
// The sentence of the refusal noted last, and forgets it; empty when none was noted since.
QString FxTakeInputRefusal();
