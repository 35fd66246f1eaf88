// Clips geometry against a boundary; its operations come with the render stand-in.
#pragma once

#include "OdRxObject.h"

class CFxGeometryClipper : public OdRxObject {};
