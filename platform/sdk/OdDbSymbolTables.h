#pragma once
// The nine symbol tables of a drawing and the two records without fields of their own. Each table
// differs from the others only in its class and its record class.

#include "OdDbSymbolTable.h"

#define ODDB_DECLARE_TABLE(Table)                                                                            \
    class Table : public OdDbSymbolTable {                                                                   \
        ODRX_DECLARE_MEMBERS(Table);                                                                         \
                                                                                                             \
    protected:                                                                                               \
        Table() = default;                                                                                   \
    };                                                                                                       \
    typedef OdSmartPtr<Table> Table##Ptr;

ODDB_DECLARE_TABLE(OdDbBlockTable)
ODDB_DECLARE_TABLE(OdDbLayerTable)
ODDB_DECLARE_TABLE(OdDbTextStyleTable)
ODDB_DECLARE_TABLE(OdDbLinetypeTable)
ODDB_DECLARE_TABLE(OdDbViewTable)
ODDB_DECLARE_TABLE(OdDbUCSTable)
ODDB_DECLARE_TABLE(OdDbRegAppTable)
// Dimension styles: files give the table a second subclass section of its own.
class OdDbDimStyleTable : public OdDbSymbolTable {
    ODRX_DECLARE_MEMBERS(OdDbDimStyleTable);

public:
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbDimStyleTable() = default;
};
typedef OdSmartPtr<OdDbDimStyleTable> OdDbDimStyleTablePtr;

// Tiled viewports: several records may be named "*ACTIVE" (the tiles of the active view).
class OdDbViewportTable : public OdDbSymbolTable {
    ODRX_DECLARE_MEMBERS(OdDbViewportTable);

public:
    // The current tile: the record chosen last with setActiveViewportId while it is still a live
    // "*ACTIVE" record, else the first live "*ACTIVE" record; null when there is none.
    OdDbObjectId getActiveViewportId() const;
    // The live "*ACTIVE" records in table order.
    OdDbObjectIdArray getActiveViewportIds() const;
    // Makes a live "*ACTIVE" record the current tile; false (and no change) for any other id. The
    // choice lives with the open drawing; files keep the first record as the current one.
    bool setActiveViewportId(const OdDbObjectId& id);
    // The same for a caller that needs a failure reported: an id that is not a live "*ACTIVE"
    // record raises eInvalidInput.
    void SetActiveViewport(const OdDbObjectId& id);

protected:
    OdDbViewportTable() = default;
    bool allowsSharedName(const OdString& name) const override;

private:
    OdDbObjectId m_currentTile;
};
typedef OdSmartPtr<OdDbViewportTable> OdDbViewportTablePtr;

class OdDbRegAppTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbRegAppTableRecord);

public:
    OdString dxfName() const override { return OdString("APPID"); }
    // Only the subclass marker: the record keeps no fields of its own, and the file's groups
    // under the marker travel back as the file gave them.
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbRegAppTableRecord() = default;
};
typedef OdSmartPtr<OdDbRegAppTableRecord> OdDbRegAppTableRecordPtr;

class OdDbDimStyleTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbDimStyleTableRecord);

public:
    OdString dxfName() const override { return OdString("DIMSTYLE"); }
    // Only the subclass marker: the record keeps no fields of its own, and the file's groups
    // under the marker travel back as the file gave them.
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbDimStyleTableRecord() = default;
};
typedef OdSmartPtr<OdDbDimStyleTableRecord> OdDbDimStyleTableRecordPtr;
