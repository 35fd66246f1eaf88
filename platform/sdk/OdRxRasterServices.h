#pragma once
// The interface of the raster-image module "RxRasterServices": turns image data into raster
// images for the drawing's image entities.

#include "OdRxModule.h"
#include "OdStreamBuf.h"

class OdRxRasterServices : public OdRxModule {
    ODRX_DECLARE_MEMBERS(OdRxRasterServices);

public:
    // The image held by the stream, or null when there is no stream or no decoder for its format.
    virtual OdRxObjectPtr loadRasterImage(OdStreamBuf* stream) = 0;
};

typedef OdSmartPtr<OdRxRasterServices> OdRxRasterServicesPtr;
