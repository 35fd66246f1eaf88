// The per-profile storage reserved for extensions: made on demand, its operations do nothing.
#pragma once

#include "CFxProfileManager.h"

class CFxProfileStorageImpl : public CFxProfileStorage {};
