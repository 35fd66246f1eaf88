/*
 * Declares the record of a named coordinate system, with its three fields, their group codes and
 * defaults held in one table. The class body and the filing macro in the .cpp file both take that
 * table, so a row changed here changes the members and the filed groups together.
 */
#pragma once
// A named user coordinate system: origin and axes.

#include "OdDbFieldIo.h"
#include "OdDbSymbolTableRecord.h"

#define ODDB_UCS_FIELDS(X)                                                                                   \
    X(OdGePoint3d, origin, setOrigin, 10, (OdGePoint3d(0.0, 0.0, 0.0)))                                      \
    X(OdGeVector3d, xAxis, setXAxis, 11, (OdGeVector3d(1.0, 0.0, 0.0)))                                      \
    X(OdGeVector3d, yAxis, setYAxis, 12, (OdGeVector3d(0.0, 1.0, 0.0)))

class OdDbUCSTableRecord : public OdDbSymbolTableRecord {
    ODRX_DECLARE_MEMBERS(OdDbUCSTableRecord);
    ODDB_DECLARE_FIELDS(ODDB_UCS_FIELDS)

    OdString dxfName() const override { return OdString("UCS"); }

protected:
    OdDbUCSTableRecord() = default;
};

typedef OdSmartPtr<OdDbUCSTableRecord> OdDbUCSTableRecordPtr;
