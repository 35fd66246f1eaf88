#pragma once
// Where the profile files live: Profiles/profile_fixed.xml and Profiles/<folder>/profile.xml,
// each with a "_copy" twin, in the per-user application-data folder.

#include "CFxString.h"

#include <QString>

#include <cstdint>

// Kind 1: the application-data folder itself. Any other kind: its "Profiles" folder, made when
// create is set. Empty when the folder is missing or cannot be made.
QString ProfilesFolder(std::int32_t kind, bool create);
// The file of a profile folder (the fixed profile's for an empty folder name), the "_copy" twin
// when copy is set. Asking makes the profile's folder; a folder that cannot be made still names
// the file (whose write then fails). Empty only without an application-data folder. The settings
// store calls this when it is first opened.
QString ProfileSettingsPath(std::int32_t kind, const CFxString& folder, bool copy);
// The folder name of a profile name: the nine characters folder names cannot hold become "_". A
// name of dots only (or none) gets a leading "_", so that it never names the profiles folder or
// its parent.
CFxString SanitizeProfileFolderName(const CFxString& name);
