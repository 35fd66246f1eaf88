#pragma once
// The special names of the extension API's environment: 24 words (in pairs of the same meaning)
// that stand for the program's folders and the support folders and files of the current profile.

#include <QString>

#include <optional>

class CFxSystemFiles;

// The value of the special name (compared whole, upper-cased), or none for any other name.
// Lists are joined by ";"; no entry and not the value ends with a separator, and separators are
// "/". Without support files every profile value is empty.
std::optional<QString> FxSpecialNameValue(const QString& name, const CFxSystemFiles* files,
                                          const QString& applicationFolder);
