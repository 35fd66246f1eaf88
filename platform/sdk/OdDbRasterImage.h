#pragma once
// A raster image placed in a drawing: the definition it shows (a raster image definition in the
// drawing's image dictionary), its insertion corner and the two vectors that span its frame.

#include "OdArray.h"
#include "OdDbEntity.h"

typedef OdArray<OdGePoint3d> OdGePoint3dArray;

// Display flags (70): 1 show, 2 show when not aligned with the screen, 4 use the clip boundary,
// 8 transparency. Brightness, contrast and fade run from 0 to 100.
#define ODDB_IMAGE_FIELDS(X)                                                                                 \
    X(OdInt32, classVersion, setClassVersion, 90, 0)                                                         \
    X(OdGePoint3d, origin, setOrigin, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                                      \
    X(OdGeVector3d, uVector, setUVector, 11, (OdGeVector3d(1.0, 0.0, 0.0)))                                  \
    X(OdGeVector3d, vVector, setVVector, 12, (OdGeVector3d(0.0, 1.0, 0.0)))                                  \
    X(OdGePoint2d, imageSize, setImageSize, 13, (OdGePoint2d(1.0, 1.0)))                                     \
    X(OdDbObjectId, imageDefId, setImageDefId, 340, OdDbObjectId())                                          \
    X(OdInt16, displayFlags, setDisplayFlags, 70, 7)                                                         \
    X(OdInt8, clipping, setClipping, 280, 0)                                                                 \
    X(OdInt8, brightness, setBrightness, 281, 50)                                                            \
    X(OdInt8, contrast, setContrast, 282, 50)                                                                \
    X(OdInt8, fade, setFade, 283, 0)

class OdDbRasterImage : public OdDbEntity {
    ODRX_DECLARE_MEMBERS(OdDbRasterImage);
    ODDB_DECLARE_FIELDS(ODDB_IMAGE_FIELDS)

    // The corners of the image frame, closed: origin, origin + u, origin + u + v, origin + v and
    // the origin again.
    virtual void getVertices(OdGePoint3dArray& vertices) const;

    OdString dxfName() const override { return OdString("IMAGE"); }

protected:
    OdDbRasterImage() = default;
};

typedef OdSmartPtr<OdDbRasterImage> OdDbRasterImagePtr;
