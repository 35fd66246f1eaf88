#pragma once
// The definition of a raster image: the image file that the image entities of a drawing show.
// Definitions live in the drawing's image dictionary ("ACAD_IMAGE_DICT" of the named objects
// dictionary).

#include "OdDbFieldIo.h"
#include "OdDbObject.h"

#define ODDB_IMAGEDEF_FIELDS(X)                                                                              \
    X(OdString, sourceFileName, setSourceFileName, 1, OdString())                                            \
    X(OdGePoint2d, size, setSize, 10, (OdGePoint2d(0.0, 0.0)))

class OdDbRasterImageDef : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbRasterImageDef);
    ODDB_DECLARE_FIELDS(ODDB_IMAGEDEF_FIELDS)

    bool isLoaded() const;
    // The stand-in keeps no pixels: loading and unloading only switch the state.
    OdResult load(bool modifyDatabase = true);
    void unload(bool modifyDatabase = true);

    // The drawing's image dictionary; null when it has none.
    static OdDbObjectId imageDictionary(OdDbDatabase* db);
    // The image dictionary, made when the drawing has none.
    static OdDbObjectId createImageDictionary(OdDbDatabase* db);

    OdString dxfName() const override { return OdString("IMAGEDEF"); }

protected:
    OdDbRasterImageDef() = default;

private:
    bool m_loaded = false;
};

typedef OdSmartPtr<OdDbRasterImageDef> OdDbRasterImageDefPtr;
