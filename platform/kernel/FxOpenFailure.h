// The one sentence that says a drawing file could not be opened, naming the file and the reason.
// The box, the line a running script leaves and the answer an automation client gets all show it.
#pragma once

#include <QString>

// "Unable to open file <file>: <reason>."
QString FxOpenFailureText(const QString& fileName, const QString& reason);
// Why the file cannot be opened as far as the file system tells: no name, no such file, a folder,
// not a regular file, no permission to read it. Empty for a readable regular file.
QString FxFileOpenReason(const QString& fileName);
