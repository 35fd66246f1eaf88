#pragma once
// Where the profile files live: Profiles/profile_fixed.xml and Profiles/<folder>/profile.xml,
// each with a "_copy" twin, in the per-user application-data folder.

#include "CFxString.h"

#include <QString>

#include <cstdint>
#include <functional>

// Kind 1: the application-data folder itself. Any other kind: its "Profiles" folder, made when
// create is set. Empty when the folder is missing or cannot be made.
QString ProfilesFolder(std::int32_t kind, bool create);
// The file of a profile folder (the fixed profile's for an empty folder name), the "_copy" twin
// when copy is set. Asking makes the Profiles folder, not the profile's own: the first write of
// its files does. Empty only without an application-data folder (the store then has no file). The
// settings store calls this when it is opened.
QString ProfileSettingsPath(std::int32_t kind, const CFxString& folder, bool copy);
// The folder name of a profile name: the nine characters folder names cannot hold become "_". A
// name that begins with a dot (or is empty) gets a leading "_", so that it never names the
// profiles folder or its parent, nor a hidden folder.
CFxString SanitizeProfileFolderName(const CFxString& name);

// The longest profile name, in characters.
constexpr int kMaxProfileNameLength = 255;
// Why the name cannot be given to a profile, in a sentence ("A profile name cannot hold a line
// break or another control character."); empty when it can. Every name a person gives a new
// profile passes here, so that each one kept is found again at the next start.
QString ProfileNameRefusal(const CFxString& name);
// The folder of a new profile of the name: its SanitizeProfileFolderName cut to fit a file name
// (a name of many characters keeps its full form in profile_fixed.xml), and made unique with a
// number where taken(folder) says another profile or file has it (compared without regard to
// case). It never begins with the name of profile_fixed.xml, which the start does not list.
CFxString NewProfileFolderName(const CFxString& name, const std::function<bool(const QString&)>& taken);
