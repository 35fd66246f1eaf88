#include "OdDbSymbolTables.h"

#include "OdDbFieldIo.h"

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
