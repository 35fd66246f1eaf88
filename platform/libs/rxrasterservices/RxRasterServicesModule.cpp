// The raster-image module. No image decoder is available on this platform: every request answers
// with no image, which callers treat as an image that could not be loaded.

#include "OdRxRasterServices.h"

namespace {

class RxRasterServicesModule : public OdRxRasterServices {
public:
    void initApp() override {}
    void uninitApp() override {}
    OdRxObjectPtr loadRasterImage(OdStreamBuf*) override { return OdRxObjectPtr(); }
};

} // namespace

ODRX_DEFINE_DYNAMIC_MODULE(RxRasterServicesModule)
