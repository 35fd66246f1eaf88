// Drawings for the benchmarks: the program's own database class with the SDK brought up and the
// drawing variables bound as start-up does, and a helper that fills a space with lines.
#pragma once

#include "CFxDatabaseImpl.h"
#include "FxVariableBinding.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbHostAppServices.h"
#include "OdDbLine.h"
#include "OdRxInit.h"
#include "OdWrFileBuf.h"

#include <vector>

class FxBenchHostServices : public OdDbHostAppServices {
public:
    OdRxClass* databaseClass() const override { return CFxDatabaseImpl::desc(); }
    // As in the program, 100 unless a benchmark sets another.
    short getGRIPOBJLIMIT() const override { return gripObjectLimit; }
    short gripObjectLimit = 100;
};

struct FxBenchDrawing {
    FxBenchDrawing() {
        odInitialize(nullptr);
        CFxDatabaseImpl::rxInit();
        BindSystemVariables();
        OdDbDatabasePtr made = services.createDatabase();
        db = CFxDatabaseImplPtr(static_cast<CFxDatabaseImpl*>(made.get()));
    }
    OdStaticRxObject<FxBenchHostServices> services;
    CFxDatabaseImplPtr db;
};

// Appends `count` lines to the drawing's model space; `ends(i, start, end)` places line i. The
// lines take the drawing's current properties unless databaseDefaults is false (their ids for
// layer and line type stay null). Returns their ids in order.
template <class Ends>
OdDbObjectIdArray FxAppendLines(OdDbDatabase* db, int count, Ends ends, bool databaseDefaults = true) {
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
    OdDbObjectIdArray ids;
    for (int i = 0; i < count; ++i) {
        OdGePoint3d start, end;
        ends(i, start, end);
        OdDbLinePtr line = OdDbLine::createObject();
        if (databaseDefaults)
            line->setDatabaseDefaults(db);
        line->setStartPoint(start);
        line->setEndPoint(end);
        ids.push_back(model->appendOdDbEntity(line));
    }
    return ids;
}

// `count` upright unit lines side by side, line i from (i, 0) to (i, 1), without the drawing's
// current properties: the drawing of the benchmarks that ask for object data. Their ids in order.
inline std::vector<OdDbObjectId> FxAppendUnitLines(OdDbDatabase* db, int count) {
    const auto ends = [](int i, OdGePoint3d& start, OdGePoint3d& end) {
        start.set(i, 0, 0);
        end.set(i, 1, 0);
    };
    const OdDbObjectIdArray ids = FxAppendLines(db, count, ends, false);
    return std::vector<OdDbObjectId>(ids.begin(), ids.end());
}

// Writes a DXF file of `count` lines placed by `ends(i, start, end)`, as FxAppendLines places
// them; nothing when the file cannot be made.
template <class Ends> void FxBenchWriteLinesDxf(const OdString& name, int count, Ends ends) {
    FxBenchDrawing drawing;
    drawing.db->disableUndoRecording(true);
    FxAppendLines(drawing.db.get(), count, ends);
    OdWrFileBufPtr file = OdWrFileBuf::createObject();
    if (file->open(name, Oda::kShareDenyNo, Oda::kFileWrite, Oda::kCreateAlways))
        drawing.db->writeFile(file, OdDb::kDxf, OdDb::vAC24);
}
