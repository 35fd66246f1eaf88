// A drawing device that vectorises views into an image or a GL widget; its operations come with the graphics
// devices.
#pragma once

#include "OdRxObject.h"

class CFxVectorizeDevice : public OdRxObject {};
