#pragma once
// The solid modeler's geometry-creator service. A modeler module registers its creator object in
// the service dictionary under ODRX_MODELER_GEOMETRY_CREATOR_SERVICE; the object's class names the
// modeler.

#include "OdRxObject.h"

#define ODRX_MODELER_GEOMETRY_CREATOR_SERVICE "OdModelerGeometryCreator"

// The registered creator, or null when no modeler is loaded or the SDK is not initialised.
OdRxObjectPtr odrxGetModelerGeometryCreatorService();
