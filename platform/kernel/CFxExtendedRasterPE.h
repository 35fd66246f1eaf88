#pragma once
// The protocol extension through which the program frees the pixels of a raster image that a
// drawing's image definition holds in memory. Registered on the image definition class.

#include "OdRxObject.h"

class OdDbRasterImageDef;

class CFxExtendedRasterPE : public OdRxObject {
    ODRX_DECLARE_MEMBERS(CFxExtendedRasterPE);

public:
    // Frees the image's pixels; the definition stays and can load them again.
    virtual void ReleaseImage(OdDbRasterImageDef* definition);
};

typedef OdSmartPtr<CFxExtendedRasterPE> CFxExtendedRasterPEPtr;
