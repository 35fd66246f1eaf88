/*
 * Unloads the pixels of a loaded image definition; a null or unloaded one is left alone.
 */
#include "CFxExtendedRasterPE.h"

#include "OdDbRasterImageDef.h"
#include "OdRxClass.h"

ODRX_BUILTIN_NO_CONS_DEFINE_MEMBERS(CFxExtendedRasterPE, OdRxObject)

void CFxExtendedRasterPE::ReleaseImage(OdDbRasterImageDef* definition) {
    if (definition && definition->isLoaded())
        definition->unload(false);
}
