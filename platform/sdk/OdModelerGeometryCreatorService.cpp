/*
 * Looks up the modeler's creator by name, giving null when no service dictionary exists.
 */
#include "OdModelerGeometryCreatorService.h"

#include "OdRxInit.h"

OdRxObjectPtr odrxGetModelerGeometryCreatorService() {
    OdRxDictionary* services = odrxServiceDictionary();
    return services ? services->getAt(OdString(ODRX_MODELER_GEOMETRY_CREATOR_SERVICE)) : OdRxObjectPtr();
}
