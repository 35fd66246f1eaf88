// The drag-out of the selected objects and the preview of geometry dragged into a view.
//
// A drag carries the objects twice: as a drawing file that any process can read, and as the
// addresses of the source drawing and its objects, which only mean something inside the process
// that wrote them. The addresses are written as full 64-bit values together with the writer's
// process id; a reader from another process uses the file instead.
#include "CFxMainTracker.h"
#include "FxNamedFile.h"
#include "FxOwnFilesQt.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileBuf.h"
#include "CFxHitTestInfo.h"
#include "CFxProfileManager.h"
#include "CFxSelectionSet.h"
#include "CFxSystemFiles.h"
#include "CFxSystemServices.h"
#include "CFxTrackerContext.h"
#include "CFxUserIO.h"
#include "CFxView.h"
#include "FxGeometryDragFormat.h"

#include "OdDbBlockTableRecord.h"
#include "OdDbEntity.h"
#include "OdDbHostAppServices.h"
#include "OdDbObjectIterator.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

#include <QCoreApplication>
#include <QDir>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <set>

namespace {

const int kDragRemoveFlags = 0x79;

// The drag files this process made and the drawing of the last drag file previewed. Never
// destroyed: the removal runs when the application goes, and callers may run it again later, also
// from static destructors, so the state must outlive every other static. The removal lets go of
// the drawing while the drawing services are still up.
struct DragFiles {
    QStringList temporary;
    QString loadedName;
    OdDbDatabasePtr loaded;
    bool loadFailed = false;
    bool removalRegistered = false;
};

DragFiles& State() {
    static DragFiles* state = new DragFiles;
    return *state;
}

// Removes the drag files and the loaded drawing when the application ends.
void RegisterRemoval() {
    DragFiles& state = State();
    if (!state.removalRegistered)
        qAddPostRoutine(&CFxMainTracker::RemoveTemporaryDrawings);
    state.removalRegistered = true;
}

void PrintLine(const char* text, CFxDocument* document) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(CFxString(QCoreApplication::translate("CFxMainTracker", text)), document);
}

QString TemporaryFolder() {
    CFxSystemServices* services = GetFxSystemServices();
    CFxProfileManager* profiles = services ? services->GetProfileManager() : nullptr;
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
    const QString folder = files ? files->GetTempPath().toQString() : QString();
    return folder.isEmpty() ? QDir::tempPath() + QDir::separator() : folder;
}

CFxMainTracker::DragRunner& Runner() {
    static CFxMainTracker::DragRunner runner;
    return runner;
}

// The drawing of a drag file, read once per drag and kept while the same file is dragged; null
// when it cannot be read.
OdDbDatabase* LoadDragFile(const QString& fileName, OdDbHostAppServices* host) {
    DragFiles& state = State();
    if (state.loadedName != fileName) {
        state.loaded.release();
        state.loadedName = fileName;
        RegisterRemoval();
        try {
            if (host)
                state.loaded = host->readFile(CFxString(fileName).toOdString());
        } catch (const OdError&) {
            state.loaded.release();
        }
        state.loadFailed = state.loaded.isNull();
    }
    return state.loadFailed ? nullptr : state.loaded.get();
}

void CollectEntities(OdDbDatabase* database, const OdDbObjectId& spaceId, std::vector<OdDbObjectId>& ids) {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
    if (space.isNull())
        return;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbObjectPtr object = it->objectId().openObject();
        if (!object.isNull() && !object->isErased())
            ids.push_back(it->objectId());
    }
    (void)database;
}

} // namespace

std::vector<OdDbObjectId> CFxMainTracker::ObjectsByAddress(OdDbDatabase* database,
                                                           const std::vector<std::uint64_t>& addresses) {
    std::vector<OdDbObjectId> candidates, found;
    CollectEntities(database, database->getModelSpaceId(), candidates);
    if (database->getActiveLayoutBTRId() != database->getModelSpaceId())
        CollectEntities(database, database->getActiveLayoutBTRId(), candidates);
    const std::set<std::uint64_t> wanted(addresses.begin(), addresses.end());
    for (const OdDbObjectId& id : candidates)
        if (wanted.count(FxDragAddress(id.stub())))
            found.push_back(id);
    return found;
}

QString CFxMainTracker::MakeTemporaryDrawingName(const QString& folder) {
    // Made empty under a fresh name, exclusively and never through a link, as this run's own.
    const QString name = QFile::decodeName(
        FxReserveNamedFile(FxNamedFileKind::kDragDrawing, FxRandomNames(FxLocalName(folder), ".dwg"))
            .c_str());
    if (name.isEmpty())
        return QString();
    RegisterRemoval();
    State().temporary << name;
    return name;
}

void CFxMainTracker::RemoveTemporaryDrawings() {
    DragFiles& state = State();
    for (const QString& name : state.temporary)
        FxRemoveOwnFile(name);
    state.temporary.clear();
    state.loaded.release();
    state.loadedName.clear();
    state.loadFailed = false;
}

void CFxMainTracker::StartGeometryDrag(const OdGePoint3d& basePoint) {
    CFxDocument* document = ACTIVE_DOCUMENT();
    CFxSelectionSet* set = document ? document->GetFxSelectionSet() : nullptr;
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!set || !database)
        return;
    set->RemoveByFlags(kDragRemoveFlags, document->GetFxUserIO(), false);
    const std::vector<OdDbObjectId> ids = set->GetIdArray();
    if (ids.empty())
        return;
    const QString fileName = MakeTemporaryDrawingName(TemporaryFolder());
    OdStaticRxObject<CFxFileBuf> file;
    if (fileName.isEmpty() || !file.open(CFxString(fileName).toOdString(), Oda::kFileWrite, Oda::kShareDenyNo,
                                         Oda::kTruncateExisting)) {
        PrintLine("Unable to create temporary file.", document);
        return;
    }
    try {
        OdDbObjectIdArray array;
        for (const OdDbObjectId& id : ids)
            array.push_back(id);
        OdDbDatabasePtr drawing = database->wblock(array, OdGePoint3d::kOrigin);
        drawing->setINSBASE(basePoint);
        drawing->writeFile(&file, OdDb::kDwg, OdDb::vAC24, false, 16);
        file.close();
    } catch (const OdError&) {
        file.close();
        PrintLine("Can't create temporary file", document);
        return;
    }

    auto* drag = new QDrag(document->GetDocumentWindow());
    drag->setMimeData(FxMakeGeometryDragData(fileName, database, ids, basePoint));
    if (Runner()) {
        Runner()(*drag);
        delete drag;
        return;
    }
    // The drag's result is not used: a drop target does with the objects what it was asked.
    drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::MoveAction);
}

void CFxMainTracker::SetDragRunner(DragRunner runner) {
    Runner() = std::move(runner);
}

void CFxMainTracker::DrawDDTracker(CFxTrackerContext* context, const CFxHitTestInfo* event) const {
    if (!context || !event || event->GetDragData().IsEmpty())
        return;
    const FxGeometryDragData& data = event->GetDragData();
    CFxDocument* document = EventDocument(event);
    CFxDatabase* own = document ? document->GetFxDatabase() : nullptr;
    CFxView* view = context->GetView();
    if (!own || !view)
        return;
    std::vector<OdDbObjectId> ids;
    OdGePoint3d base = data.basePoint;
    if (data.fromThisProcess && data.sourceDatabase == FxDragAddress(own)) {
        ids = ObjectsByAddress(own, data.objectIds);
    } else {
        // Another open drawing of this process shows its own objects; those are not previewed.
        CFxSystemServices* services = GetFxSystemServices();
        CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
        if (data.fromThisProcess && documents && FxIsOpenDrawingAddress(documents, data.sourceDatabase))
            return;
        OdDbDatabase* loaded = LoadDragFile(data.fileName.toQString(), own->appServices());
        if (!loaded)
            return;
        CollectEntities(loaded, loaded->getModelSpaceId(), ids);
        base = loaded->getINSBASE();
    }
    const OdGePoint3d at = view->ScreenToWorld(event->GetScreenX(), event->GetScreenY());
    const OdGeMatrix3d move = OdGeMatrix3d::translation(at - base);
    for (const OdDbObjectId& id : ids) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (entity.isNull())
            continue;
        OdDbEntityPtr copy = OdDbEntity::cast(entity->clone().get());
        if (copy.isNull())
            continue;
        copy->transformBy(move);
        context->DrawDrawable(copy.get(), true, false);
    }
}
