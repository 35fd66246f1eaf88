// The overrule that takes over exploding raster images. It applies to raster
// images only; the explode itself comes with the drawing database.
#pragma once

#include "OdRxOverrule.h"

class CFxRasterImageExplodeOverrule : public OdRxOverrule {
public:
    bool isApplicable(const OdRxObject* subject) const override;
};
