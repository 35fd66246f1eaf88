#pragma once
// A layer: visibility (off, frozen), lock, colour, line type. Filed as drawing files carry
// layers: frozen and locked as bits of group 70, off as a negative colour, the line type by name.

#include "OdDbFieldIo.h"
#include "OdDbSymbolTableRecord.h"

#define ODDB_LAYER_FIELDS(X)                                                                                 \
    X(bool, isFrozen, setIsFrozen, 290, false)                                                               \
    X(bool, isOff, setIsOff, 291, false)                                                                     \
    X(bool, isLocked, setIsLocked, 292, false)                                                               \
    X(bool, isPlottable, setIsPlottable, 293, true)                                                          \
    X(OdInt16, colorIndex, setColorIndex, 62, 7)                                                             \
    X(OdDbObjectId, linetypeObjectId, setLinetypeObjectId, 6, OdDbObjectId())                              \
    X(OdString, description, setDescription, 1, OdString())

class OdDbLayerTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbLayerTableRecord);
    ODDB_DECLARE_FIELDS(ODDB_LAYER_FIELDS)

    OdString dxfName() const override { return OdString("LAYER"); }
    // A line type id that is no live line type record of the drawing is an error; fixing it
    // gives the layer "Continuous". A layer without one draws continuous and is no error.
    OdResult audit(OdDbAuditInfo* auditInfo) override;

protected:
    OdDbLayerTableRecord() = default;
};

typedef OdSmartPtr<OdDbLayerTableRecord> OdDbLayerTableRecordPtr;

// Whether the id is that of a drawing's layer "0": what lies on it inside a block takes the layer
// of the reference that shows the block.
bool odDbIsLayerZero(OdDbStub* layerId);
