// Makes raster images explodable: exploding an image gives one line along each edge of its
// frame, and the image itself stays as it was. The system services add it for raster images at
// start-up and remove it at shutdown.
#pragma once

#include "OdDbTransformOverrule.h"

class CFxRasterImageExplodeOverrule : public OdDbTransformOverrule {
public:
    // Raster images and the classes derived from them.
    bool isApplicable(const OdRxObject* subject) const override;
    // Appends a line from each frame vertex to the next (the frame's own closing vertex makes the
    // last edge); eNotApplicable, with nothing appended, for fewer than two vertices.
    OdResult explode(const OdDbEntity* subject, OdRxObjectPtrArray& entitySet) override;
};
