#include "OdHatchPatternManager.h"

#include "OdRxClass.h"
#include "OdRxObjectImpl.h"

// Registered by odInitialize and gone after odUninitialize, like every class the SDK registers.
ODRX_CONS_DEFINE_MEMBERS(OdHatchPatternManager, OdRxObject,
                         OdRxObjectImpl<OdHatchPatternManager>::createObject())
