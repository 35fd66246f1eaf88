#pragma once
// Sentences made parts of longer ones, so that what the program says about a failure reads as one
// sentence: "The script x.scr stopped at its line 3: unable to open file y.dxf: no such file."

#include <QString>

// The sentence as a clause of a longer one: blanks and the stops at its end dropped, and a first
// word that only starts the sentence ("Unable", "The") in lower case; a word in capitals ("DXF")
// or a name ("Plan.dxf") stays as it is.
QString FxAsClause(const QString& sentence);
