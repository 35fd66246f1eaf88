// A filer that reads and writes an object as a chain of group-coded values; its operations come with the
// extension-API host.
#pragma once

#include "OdRxObject.h"

class CFxBagFiler : public OdRxObject {};
