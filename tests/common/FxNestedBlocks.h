// Deeply nested blocks made in a drawing, laid out as FxNestedBlocksDxf writes them: block L0
// holds one line from (0,0) to (1,1), and each block L<n> inserts ten L<n-1> along x or y in turn,
// so that an insert of the top block stands for 10^levels lines.
#pragma once

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDatabase.h"
#include "OdDbLine.h"
#include "OdDbSymbolTable.h"

#include <string>

struct FxNestedBlocks {
    OdDbObjectId top;          // the top block
    double size[2] = {1, 1};   // of the top block's box, from the origin
    double corner[2] = {0, 0}; // where the middle instance of the line starts (each insert's fifth)
};

inline FxNestedBlocks FxAddNestedBlocks(OdDbDatabase* db, int levels) {
    const auto block = [db](const std::string& name) {
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(OdString(name.c_str()));
        const OdDbObjectId id =
            OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(record);
        record.release();
        return id;
    };
    const auto add = [db](const OdDbObjectId& into, OdDbEntity* entity) {
        entity->setDatabaseDefaults(db);
        OdDbBlockTableRecord::cast(into.safeOpenObject(OdDb::kForWrite))->appendOdDbEntity(entity);
    };
    FxNestedBlocks made;
    made.top = block("L0");
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(1, 1, 0));
    add(made.top, line);
    for (int level = 1; level <= levels; ++level) {
        const OdDbObjectId here = block("L" + std::to_string(level));
        const int axis = level % 2;
        const double step = made.size[axis] * 1.25;
        for (int i = 0; i < 10; ++i) {
            OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
            insert->setBlockTableRecord(made.top);
            insert->setPosition(OdGePoint3d(axis == 0 ? i * step : 0, axis == 1 ? i * step : 0, 0));
            add(here, insert);
        }
        made.size[axis] += 9 * step;
        made.corner[axis] += 5 * step;
        made.top = here;
    }
    return made;
}
