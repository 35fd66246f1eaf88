#include "OdDbSymbolTables.h"

#include "OdDbFieldIo.h"
#include "OdDbSymbolTableRecord.h"

ODDB_DEFINE_MEMBERS(OdDbBlockTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbLayerTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbTextStyleTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbLinetypeTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbViewTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbUCSTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbRegAppTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbDimStyleTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbViewportTable, OdDbSymbolTable)
ODDB_DEFINE_MEMBERS(OdDbRegAppTableRecord, OdDbSymbolTableRecord)
ODDB_DEFINE_MEMBERS(OdDbDimStyleTableRecord, OdDbSymbolTableRecord)

bool OdDbViewportTable::allowsSharedName(const OdString& name) const {
    return name.iCompare(OdString("*ACTIVE")) == 0;
}

OdDbObjectIdArray OdDbViewportTable::getActiveViewportIds() const {
    OdDbObjectIdArray tiles;
    for (OdDbSymbolTableIteratorPtr it = newIterator(true, true); !it->done(); it->step()) {
        OdDbSymbolTableRecordPtr record = it->getRecord();
        if (!record.isNull() && allowsSharedName(record->getName()))
            tiles.push_back(it->getRecordId());
    }
    return tiles;
}

OdDbObjectId OdDbViewportTable::getActiveViewportId() const {
    const OdDbObjectIdArray tiles = getActiveViewportIds();
    for (const OdDbObjectId& id : tiles)
        if (id == m_currentTile)
            return id;
    return tiles.empty() ? OdDbObjectId() : tiles[0];
}

bool OdDbViewportTable::setActiveViewportId(const OdDbObjectId& id) {
    for (const OdDbObjectId& tile : getActiveViewportIds()) {
        if (tile == id) {
            m_currentTile = id;
            return true;
        }
    }
    return false;
}

void OdDbViewportTable::SetActiveViewport(const OdDbObjectId& id) {
    assertWriteEnabled(false, false);
    if (!setActiveViewportId(id))
        throw OdError(eInvalidInput);
}

namespace {
void writeMarkerOnly(const OdDbSymbolTableRecord* rec, OdDbDxfFiler* filer, const char* marker) {
    rec->OdDbSymbolTableRecord::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(marker));
}

OdResult readMarkerOnly(OdDbSymbolTableRecord* rec, OdDbDxfFiler* filer, const char* marker) {
    OdResult res = rec->OdDbSymbolTableRecord::dxfInFields(filer);
    if (res != eOk)
        return res;
    filer->atSubclassData(OdString(marker));
    while (!filer->atEndOfObject())
        filer->nextItem();
    return eOk;
}
} // namespace

void OdDbRegAppTableRecord::dxfOutFields(OdDbDxfFiler* filer) const {
    writeMarkerOnly(this, filer, "AcDbRegAppTableRecord");
}

OdResult OdDbRegAppTableRecord::dxfInFields(OdDbDxfFiler* filer) {
    return readMarkerOnly(this, filer, "AcDbRegAppTableRecord");
}

// Colours of dimension styles are filed as their index.
static void odDbDxfWrite(OdDbDxfFiler* filer, int code, const OdCmColor& color) {
    filer->wrInt16(code, static_cast<OdInt16>(color.colorIndex()));
}
static void odDbDxfRead(OdDbDxfFiler* filer, OdCmColor& color) {
    color.setColorIndex(filer->rdInt16());
}

ODDB_DEFINE_FIELD_FILING(OdDbDimStyleTableRecord, OdDbSymbolTableRecord, "AcDbDimStyleTableRecord",
                         ODDB_DIMSTYLE_FIELDS)

void OdDbDimStyleTable::dxfOutFields(OdDbDxfFiler* filer) const {
    OdDbSymbolTable::dxfOutFields(filer);
    filer->wrSubclassMarker(ODDB_MARKER("AcDbDimStyleTable"));
    OdInt16 live = 0;
    for (OdDbSymbolTableIteratorPtr it = newIterator(); !it->done(); it->step())
        ++live;
    filer->wrInt16(71, live);
}

OdResult OdDbDimStyleTable::dxfInFields(OdDbDxfFiler* filer) {
    OdResult res = OdDbSymbolTable::dxfInFields(filer);
    if (res != eOk)
        return res;
    // The count and the list of the records' handles are derived from the records.
    if (filer->atSubclassData(ODDB_MARKER("AcDbDimStyleTable")))
        while (!filer->atEndOfObject()) {
            int code = filer->nextItem();
            if (code == 71)
                filer->rdInt16();
            else if (code == 340)
                filer->rdObjectId();
        }
    return eOk;
}
