#pragma once
// Writing a document's command history, as the command window shows it, to a text file.

#include "CFxString.h"

class CFxDocument;

// Writes the history text of the document (nothing for null) to the file, replacing it whole;
// false when the file cannot be written, which leaves an old file as it was.
bool SaveHistory(CFxDocument* document, const CFxString& fileName);
