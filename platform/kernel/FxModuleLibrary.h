// Loading of the maker's optional libraries from the program folder by base name.
#pragma once

#include <QString>
#include <memory>

class QLibrary;

// Loads "<program folder>/<name>" with the platform's library prefix and suffix (a trailing
// ".DLL" of the Windows name is dropped). The program folder is CFxUtils::applicationDirPath,
// which tests point at a folder of their own. Null when the library cannot be loaded.
std::unique_ptr<QLibrary> LoadModuleLibrary(const QString& fileName);
