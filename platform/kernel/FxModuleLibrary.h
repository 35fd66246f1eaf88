// Loading of the maker's optional libraries from the program folder by base name.
#pragma once

#include <QString>
#include <memory>

class QLibrary;

// Loads "<program folder>/<name>" with the platform's library prefix and suffix (a trailing
// ".DLL" of the Windows name is dropped). The program folder is CFxUtils::applicationDirPath,
// which tests point at a folder of their own. The name is matched ignoring case when no file
// has it exactly, as on the platform the names come from. Null when the library cannot be loaded.
std::unique_ptr<QLibrary> LoadModuleLibrary(const QString& fileName);
