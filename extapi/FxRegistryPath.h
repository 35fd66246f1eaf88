#pragma once
// The registry paths of the extension API: one text, a root name and the key path under it.

#include "FxWinRegistry.h"

#include <QString>

// The root key and the sub-key path of the text. One leading "\" is dropped; the root names
// HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT and HKEY_USERS are compared without
// regard to case. Any other text (another root name, an abbreviation, the empty text) names the
// HKEY_LOCAL_MACHINE root itself, with an empty sub-key.
void SplitRegistryPath(const QString& text, HKEY& root, QString& subKey);
