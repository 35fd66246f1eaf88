/*
 * Answers the database library's questions about a drawing's file name, its marked objects, plot
 * settings and circular references, and passes layout and cache events on to the program's own
 * classes. Kernel objects are first cast to the program's class where one is needed; a foreign
 * database or reactor leads to false or to no action. The circular xref check resolves names
 * through findXrefFile, compares them with sameFile and reports through printLine. That check and
 * the block nesting check are depth-first walks, each with a visited set that lives for one query.
 */
#include "CFxDbExtensionImpl.h"

#include "CFxDatabase.h"
#include "CFxFileData.h"
#include "CFxLayoutManagerReactor.h"
#include "CFxObjectCache.h"
#include "CFxObjectManager.h"
#include "CFxString.h"
#include "CFxSystemServices.h"

#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbObjectIterator.h"
#include "OdDbXrefGraph.h"
#include "OdError.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
// The marked objects found in ids, by the index of their first occurrence.
template <class Fn> bool forEachMarked(OdDbDatabase* database, const OdArray<OdDbObjectId>& ids, Fn fn) {
    // Calls fn in the order of the marked objects, not of ids. With B and C marked and ids A, B,
    // C, B it calls fn(1) and then fn(2); the second B is passed over. False means only that the
    // database is not the program's own.
    OdSmartPtr<CFxDatabase> fxDatabase = CFxDatabase::cast(database);
    if (fxDatabase.isNull())
        return false;
    for (const OdDbObjectId& marked : fxDatabase->GetMarkedObjects()) {
        for (unsigned i = 0; i < ids.size(); ++i) {
            if (ids[i] == marked) {
                fn(i);
                break;
            }
        }
    }
    return true;
}

// Runs call on the extended validator; 3 for a null or foreign validator, and a plain validator
// raises eNotThatKindOfClass.
template <class Fn> OdResult withExtendedValidator(OdRxObject* validator, Fn call) {
    OdDbPlotSettingsValidatorPtr plain = OdDbPlotSettingsValidator::cast(validator);
    if (plain.isNull())
        return eNotImplementedYet;
    OdDbPlotSettingsValidatorExPtr extended = OdDbPlotSettingsValidatorEx::cast(plain.get());
    // A validator without the extended interface raises an error instead of returning a code, so
    // callers of the four setters must expect an exception.
    if (extended.isNull())
        throw OdError(eNotThatKindOfClass);
    return call(*extended);
}

// Xref drawings are searched as such by the system services.
constexpr int kXrefDrawingHint = 5;

// Two existing files compare as the file system sees them; names of missing files by their
// absolute paths, so that two different missing files never count as one. An empty name is no
// file.
bool sameFile(const CFxString& a, const CFxString& b) {
    if (a.toQString().isEmpty() || b.toQString().isEmpty())
        return false;
    const QFileInfo first(a.toQString()), second(b.toQString());
    if (first.exists() && second.exists())
        return first == second;
    // Also used when just one of the two exists. A relative name is completed from the current
    // folder, and the comparison is sensitive to case.
    return first.absoluteFilePath() == second.absoluteFilePath();
}
} // namespace

// False for a foreign database, with name left as it was, and also for a drawing without a file
// name, with name then empty.
bool CFxDbExtensionImpl::GetDatabaseFileName(OdDbDatabase* database, OdString& name) {
    OdSmartPtr<CFxDatabase> fxDatabase = CFxDatabase::cast(database);
    if (fxDatabase.isNull())
        return false;
    name = OdString(fxDatabase->GetFileData()->GetFilename());
    return !name.isEmpty();
}

// The outcome is in ids alone; the return value is false on each path.
bool CFxDbExtensionImpl::RemoveMarkedObjects(OdDbDatabase* database, OdArray<OdDbObjectId>& ids) {
    // Indices are collected first so that removing one does not shift the next search.
    std::set<OdDbObjectId> toRemove;
    // The set holds object ids and not positions, because each removeAt shifts the entries after
    // it. Only the first occurrence of an id goes: with B marked, A, B, C, B becomes A, C, B.
    forEachMarked(database, ids, [&](unsigned i) { toRemove.insert(ids[i]); });
    for (const OdDbObjectId& id : toRemove) {
        for (unsigned i = 0; i < ids.size(); ++i) {
            if (ids[i] == id) {
                ids.removeAt(i);
                break;
            }
        }
    }
    return false;
}

// counts runs parallel to ids and needs at least as many entries. It is added to, not cleared, so
// several calls can accumulate: with B marked, ids A, B, C turn 0, 0, 0 into 0, 1, 0. A null
// counts does nothing.
bool CFxDbExtensionImpl::CountMarkedObjects(OdDbDatabase* database, const OdArray<OdDbObjectId>& ids,
                                            int32_t* counts) {
    if (counts)
        forEachMarked(database, ids, [&](unsigned i) { ++counts[i]; });
    return false;
}

void CFxDbExtensionImpl::FireLayoutToBeActivated(OdRxObject* reactor, const OdString& name,
                                                 const OdDbObjectId& id) {
    OdSmartPtr<CFxLayoutManagerReactor> layoutReactor = CFxLayoutManagerReactor::cast(reactor);
    if (!layoutReactor.isNull())
        layoutReactor->layoutToBeActivated(name, id);
}

void CFxDbExtensionImpl::FireLayoutActivated(OdRxObject* reactor, const OdString& name,
                                             const OdDbObjectId& id) {
    OdSmartPtr<CFxLayoutManagerReactor> layoutReactor = CFxLayoutManagerReactor::cast(reactor);
    if (!layoutReactor.isNull())
        layoutReactor->layoutActivated(name, id);
}

// This setter and the three after it hand the settings on as given and return the extended
// validator's own result code.
OdResult CFxDbExtensionImpl::PlotValidatorSetOption(OdRxObject* validator, OdDbPlotSettings* settings,
                                                    int32_t value) {
    return withExtendedValidator(
        validator, [&](OdDbPlotSettingsValidatorEx& ex) { return ex.setExtendedOption(settings, value); });
}

OdResult CFxDbExtensionImpl::PlotValidatorSetOrigin(OdRxObject* validator, OdDbPlotSettings* settings,
                                                    double x, double y) {
    return withExtendedValidator(
        validator, [&](OdDbPlotSettingsValidatorEx& ex) { return ex.setExtendedOrigin(settings, x, y); });
}

OdResult CFxDbExtensionImpl::PlotValidatorSetWindow(OdRxObject* validator, OdDbPlotSettings* settings,
                                                    double xmin, double ymin, double xmax, double ymax) {
    return withExtendedValidator(validator, [&](OdDbPlotSettingsValidatorEx& ex) {
        return ex.setExtendedWindow(settings, xmin, ymin, xmax, ymax);
    });
}

OdResult CFxDbExtensionImpl::PlotValidatorSetValue(OdRxObject* validator, OdDbPlotSettings* settings,
                                                   int32_t value) {
    return withExtendedValidator(
        validator, [&](OdDbPlotSettingsValidatorEx& ex) { return ex.setExtendedValue(settings, value); });
}

void CFxDbExtensionImpl::InvalidateObjectGraphics(void* context, OdDbObject* object) {
    ResetObjectCache(context, object);
}

// Both stores must be cleared together; an entry left in either could still answer for the
// object's former shape.
void CFxDbExtensionImpl::ResetObjectCache(void*, OdDbObject* object) {
    CFxObjectCache::Reset(object);
    // The kept box no longer describes a changed object, nor anything once the object goes.
    if (CFxObjectManager* manager = CFxObjectManager::GetObjectManager())
        manager->RemoveObj(object);
}

// Without system services the name comes back as given, so the circular check still works on the
// stored names.
CFxString CFxDbExtensionImpl::findXrefFile(const CFxString& name, OdDbDatabase* database) {
    CFxSystemServices* services = GetFxSystemServices();
    return services ? services->FindFile(name, false, database, kXrefDrawingHint) : name;
}

void CFxDbExtensionImpl::printLine(const CFxString& text) {
    if (CFxSystemServices* services = GetFxSystemServices())
        services->PrintLine(text, nullptr);
}

bool CFxDbExtensionImpl::HasCircularXref(OdDbDatabase* database, OdDbBlockTableRecord* xrefBlock) {
    // Resolved in the same way as the names in reaches(), so that two spellings of one file can
    // match.
    const CFxString path = findXrefFile(CFxString(xrefBlock->pathName()), database);
    OdDbXrefGraph graph;
    OdDbXrefGraph::getFrom(database, graph, false);
    OdDbXrefGraphNode* node = graph.xrefNode(xrefBlock->objectId());
    // A block that is not in the xref graph has nothing to follow and counts as not circular.
    if (!node)
        return false;
    std::set<OdDbXrefGraphNode*> visited;
    // Starts from the drawings this xref refers to, because the xref's own node would match path
    // at once. If A refers to B and B back to A, the walk from A tests B, then finds A's file
    // again and reports it.
    for (int i = 0; i < node->numOut(); ++i) {
        if (reaches(node->out(i), path, database, visited)) {
            const QString text =
                QCoreApplication::translate("CFxDatabase", "Error: Xref \"%1\" contains circular reference")
                    .arg(CFxString(xrefBlock->getName()).toQString());
            printLine(CFxString(text));
            return true;
        }
    }
    return false;
}

bool CFxDbExtensionImpl::reaches(OdDbXrefGraphNode* node, const CFxString& path, OdDbDatabase* host,
                                 std::set<OdDbXrefGraphNode*>& visited) {
    // Marked before the test. A node seen earlier without success need not be searched again, so
    // the set is shared by the sibling branches as well.
    if (!visited.insert(node).second)
        return false;
    OdString fileName;
    // An xref with an open database is named by that database, otherwise by the path stored in its
    // block. A node with neither ends its branch.
    if (node->database())
        fileName = node->database()->getFilename();
    else if (!node->btrId().isNull())
        fileName = OdDbBlockTableRecord::cast(node->btrId().safeOpenObject().get())->pathName();
    else
        return false;
    // A name that findXrefFile cannot find comes back empty, which sameFile treats as no match.
    if (sameFile(findXrefFile(CFxString(fileName), host), path))
        return true;
    for (int i = 0; i < node->numOut(); ++i)
        if (reaches(node->out(i), path, host, visited))
            return true;
    return false;
}

bool CFxDbExtensionImpl::BlockContainsBlock(OdDbObjectId block, const OdString& blockName) {
    std::set<OdDbObjectId> visited;
    return blockContainsBlock(block, blockName, visited);
}

bool CFxDbExtensionImpl::blockContainsBlock(const OdDbObjectId& block, const OdString& blockName,
                                            std::set<OdDbObjectId>& visited) {
    // An id that does not open counts as holding nothing, while an id of an object that is not a
    // block raises an error below.
    OdDbObjectPtr object = block.openObject(OdDb::kForRead);
    if (object.isNull())
        return false;
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(object.get());
    if (record.isNull())
        throw OdError(eNotThatKindOfClass);
    // The starting block is tested too, so a block counts as containing its own name. The
    // comparison ignores case.
    if (CFxString(record->getName()).equalNoCase(CFxString(blockName)))
        return true;
    if (!visited.insert(block).second)
        return false;
    for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step()) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(it->entity().get());
        if (reference.isNull())
            continue;
        const OdDbObjectId referenced = reference->blockTableRecord();
        // A block that directly refers to itself answers true whatever name is asked for. A longer
        // cycle, A in B and B in A, is ended by the visited set and gives false unless the name
        // turns up on the way.
        if (referenced == block || blockContainsBlock(referenced, blockName, visited))
            return true;
    }
    return false;
}
