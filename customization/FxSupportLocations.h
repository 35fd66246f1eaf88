// The support locations of the current profile that the customization model searches: the custom
// icon folder and the support paths. Both are empty without a current profile.
#pragma once

#include "CFxString.h"

#include <vector>

CFxString FxCustomIconFolder();
std::vector<CFxString> FxSupportPaths();
