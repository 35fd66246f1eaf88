// Adds entities to a drawing for the tests: to its model space, or to the block of that id.
#pragma once

#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"

inline OdDbObjectId FxAddEntity(OdDbDatabase* db, OdDbEntity* entity, OdDbObjectId into = OdDbObjectId()) {
    entity->setDatabaseDefaults(db);
    if (into.isNull())
        into = db->getModelSpaceId();
    return OdDbBlockTableRecord::cast(into.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(entity);
}

inline OdDbObjectId FxAddLine(OdDbDatabase* db, const OdGePoint3d& a, const OdGePoint3d& b,
                              OdDbObjectId into = OdDbObjectId()) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(a);
    line->setEndPoint(b);
    return FxAddEntity(db, line, into);
}
