#include "CFxRasterImageExplodeOverrule.h"

#include "OdDbRasterImage.h"

bool CFxRasterImageExplodeOverrule::isApplicable(const OdRxObject* subject) const {
    return subject && subject->isKindOf(OdDbRasterImage::desc());
}
