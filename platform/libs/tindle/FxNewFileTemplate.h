// The template a new drawing was last made from, as the profile keeps it: its folder and its
// file name apart.
#pragma once

#include "CFxString.h"

class CFxProfile;

// The profile's group and keys of the last new-file template.
inline constexpr const char* kLastNewFileTemplateGroup = "LastNewFileTemplate";
inline constexpr const char* kLastNewFileTemplateFolderKey = "Folder";
inline constexpr const char* kLastNewFileTemplateFileKey = "File";

// Folder and file of the profile's last new-file template; both empty (and false) for no
// profile, a profile without settings, or none kept. The folder ends with a separator when set.
bool GetLastNewFileTemplatePath(CFxProfile* profile, CFxString& folder, CFxString& file);
