// A device that draws views into an off-screen image.
#pragma once

#include "CFxVectorizeDeviceImpl.h"

class CFxBitmapDeviceImpl : public CFxVectorizeDeviceImpl {
    ODRX_DECLARE_MEMBERS(CFxBitmapDeviceImpl);
};

typedef OdSmartPtr<CFxBitmapDeviceImpl> CFxBitmapDeviceImplPtr;
