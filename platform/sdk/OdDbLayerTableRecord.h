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
    X(OdDbObjectId, linetypeObjectId, setLinetypeObjectId, 6, OdDbObjectId())                                \
    X(OdString, description, setDescription, 1, OdString())

class OdDbLayerTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbLayerTableRecord);
    ODDB_DECLARE_FIELDS(ODDB_LAYER_FIELDS)

    // The colour index (1 to 255); for a layer with a true colour, the index readers without true
    // colours show. Setting it drops a true colour.
    OdInt16 colorIndex() const {
        assertReadEnabled();
        return m_colorIndex;
    }
    void setColorIndex(OdInt16 index) {
        assertWriteEnabled();
        m_colorIndex = index;
        m_trueColor = 0;
    }
    // A true colour (OdCmColor's packed form, group 420) drawn in place of the index; 0 for none.
    OdUInt32 trueColor() const {
        assertReadEnabled();
        return m_trueColor;
    }

    OdString dxfName() const override { return OdString("LAYER"); }
    // A line type id that is no live line type record of the drawing is an error; fixing it
    // gives the layer "Continuous". A layer without one draws continuous and is no error.
    OdResult audit(OdDbAuditInfo* auditInfo) override;

protected:
    OdDbLayerTableRecord() = default;

private:
    OdInt16 m_colorIndex = 7;
    OdUInt32 m_trueColor = 0;
};

typedef OdSmartPtr<OdDbLayerTableRecord> OdDbLayerTableRecordPtr;

// Whether the id is that of a drawing's layer "0": what lies on it inside a block takes the layer
// of the reference that shows the block.
bool odDbIsLayerZero(OdDbStub* layerId);
