#pragma once
// The per-user application-data folder of the program: <base>/<application name>/<version>, where
// base is the user's configuration folder and the version the one the installation names. Its
// profiles, support folders and other per-user files live there.

#include "CFxString.h"

#include <QString>

// The user's settings folder (see FxSettingsFolder), named without making it; empty when none
// serves.
QString AppDataBaseFolder();

// The folder of that version in native separators, without a trailing separator. The folder
// named after the application is made in any case; the version's folder only when create is
// set. Empty when the version is empty, when the folder is missing and create is clear, or when
// it cannot be made.
CFxString UserAppDataFolder(bool create, const CFxString& version);
// The same for the profile manager's application-data version.
CFxString UserAppDataFolder(bool create);

// Copies the source's files and, recursively, its sub-folders into the destination. A
// sub-folder is named by its name up to the last dot; files already at the destination stay as
// they are.
void CopyFolderContents(const QString& source, const QString& destination);
