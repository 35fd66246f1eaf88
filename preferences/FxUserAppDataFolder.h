#pragma once
// The per-user application-data folder of the program: where its profiles, support folders and
// other per-user files live.

#include "CFxString.h"

// The folder in native separators, without a trailing separator. When it does not exist it is
// made if create is set; empty when it is missing and create is clear, or when it cannot be made.
CFxString UserAppDataFolder(bool create);
