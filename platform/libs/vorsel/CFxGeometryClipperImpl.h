// The render library's geometry clipper.
#pragma once

#include "CFxGeometryClipper.h"

class CFxGeometryClipperImpl : public CFxGeometryClipper {
    ODRX_DECLARE_MEMBERS(CFxGeometryClipperImpl);
};
