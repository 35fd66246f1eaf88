#pragma once
// A raster image placed in a drawing: the definition it shows (a raster image definition in the
// drawing's image dictionary), its insertion corner and the two vectors that span its frame.

#include "OdArray.h"
#include "OdDbEntity.h"

typedef OdArray<OdGePoint3d> OdGePoint3dArray;

#define ODDB_IMAGE_FIELDS(X)                                                                                 \
    X(OdDbObjectId, imageDefId, setImageDefId, 340, OdDbObjectId())                                          \
    X(OdGePoint3d, origin, setOrigin, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                                      \
    X(OdGeVector3d, uVector, setUVector, 11, (OdGeVector3d(1.0, 0.0, 0.0)))                                  \
    X(OdGeVector3d, vVector, setVVector, 12, (OdGeVector3d(0.0, 1.0, 0.0)))

class OdDbRasterImage : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbRasterImage);
    ODDB_DECLARE_FIELDS(ODDB_IMAGE_FIELDS)

    // The corners of the image frame, closed: origin, origin + u, origin + u + v, origin + v and
    // the origin again.
    void getVertices(OdGePoint3dArray& vertices) const;

    OdString dxfName() const override { return OdString("IMAGE"); }

protected:
    OdDbRasterImage() = default;
};

typedef OdSmartPtr<OdDbRasterImage> OdDbRasterImagePtr;
