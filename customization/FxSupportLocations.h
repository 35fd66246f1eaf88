// The current profile, and the support locations that the customization model searches in it: the
// custom icon folder and the support paths (both empty without a current profile).
#pragma once

#include "CFxString.h"

#include <vector>

class CFxProfile;

// The current profile, or null.
CFxProfile* FxCurrentProfile();
CFxString FxCustomIconFolder();
std::vector<CFxString> FxSupportPaths();
