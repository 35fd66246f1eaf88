// -INSERTBLOCK: a drawing file becomes a block of the drawing (one of that name already there is
// used as it is) and is inserted at a point. DROPGEOMETRY: the objects of a dropped drawing file
// are copied into the current space, moved from the file's insertion base to the drop point; a
// move within one drawing erases the objects it came from.

#include "OdDbBlockReference.h"
#include "OdDbSymbolTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCommandContext.h"
#include "OdDbDatabase.h"
#include "OdDbEntity.h"
#include "OdDbHostAppServices.h"
#include "OdDbObjectIterator.h"
#include "OdEdCancel.h"
#include "OdEdUserIO.h"
#include "OdError.h"

#include <string>

extern "C" int FxModuleGetPoint(OdEdCommandContext* context, const OdString& prompt, const OdString& keywords,
                                const OdGePoint3d* basePoint, OdGePoint3d* result, OdString* keyword)
    __attribute__((weak));
extern "C" void FxModulePrintLine(const OdString& text) __attribute__((weak));
extern "C" int FxModuleDroppedObjects(OdEdCommandContext* context, const OdString& address,
                                      OdDbObjectIdArray* ids) __attribute__((weak));

namespace merrion {
void insertBlock(OdEdCommandContext* context);
void dropGeometry(OdEdCommandContext* context);
OdDbObjectId currentSpaceId(OdDbDatabase* db); // MerrionModule.cpp
} // namespace merrion

namespace {
const int kRTNORM = 5100;

OdDbDatabase* drawingOf(OdEdCommandContext* context) {
    OdDbCommandContext* dbContext = dynamic_cast<OdDbCommandContext*>(context);
    OdDbDatabase* db = dbContext ? dbContext->database() : nullptr;
    if (!db || !context->userIO() || !FxModuleGetPoint)
        throw OdEdCancel();
    return db;
}

void printLine(const OdString& text) {
    if (FxModulePrintLine)
        FxModulePrintLine(text);
}

// The file's name without its folders and its last extension.
OdString baseName(const OdString& path) {
    const std::u16string text(path.c_str());
    const size_t slash = text.find_last_of(u"/\\");
    std::u16string name = slash == std::u16string::npos ? text : text.substr(slash + 1);
    const size_t dot = name.find_last_of(u'.');
    if (dot != std::u16string::npos && dot > 0)
        name.resize(dot);
    return OdString(name.c_str());
}

// The drawing in the file; null, with the reason on the command line, when it cannot be read.
OdDbDatabasePtr readDrawing(OdDbDatabase* db, const OdString& path) {
    try {
        return db->appServices()->readFile(path);
    } catch (const OdError& error) {
        printLine(OdString(u"Unable to read the drawing ") + path + u": " + error.description());
    }
    return OdDbDatabasePtr();
}

OdDbBlockTableRecordPtr currentSpace(OdDbDatabase* db) {
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(merrion::currentSpaceId(db).openObject(OdDb::kForWrite));
    if (space.isNull())
        throw OdEdCancel();
    return space;
}
} // namespace

void merrion::insertBlock(OdEdCommandContext* context) {
    OdDbDatabase* db = drawingOf(context);
    const OdString path = context->userIO()->getString(
        OdString(u"Enter drawing file name"), OdEdUserIO::kInpThrowEmpty | OdEdUserIO::kGstAllowSpaces);
    const OdString name = baseName(path);
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
    OdDbObjectId blockId = blocks.isNull() ? OdDbObjectId() : blocks->getAt(name);
    if (blockId.isNull()) {
        OdDbDatabasePtr source = readDrawing(db, path);
        if (source.isNull())
            return;
        try {
            blockId = db->insert(name, source.get());
        } catch (const OdError& error) {
            printLine(OdString(u"Unable to insert ") + path + u": " + error.description());
            return;
        }
    }
    OdGePoint3d at;
    if (FxModuleGetPoint(context, OdString(u"Specify insertion point"), OdString(), nullptr, &at, nullptr) !=
        kRTNORM)
        return;
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setDatabaseDefaults(db);
    reference->setBlockTableRecord(blockId);
    reference->setPosition(at);
    currentSpace(db)->appendOdDbEntity(reference);
}

void merrion::dropGeometry(OdEdCommandContext* context) {
    OdDbDatabase* db = drawingOf(context);
    OdEdUserIO* io = context->userIO();
    const OdString path = io->getString(OdString(u"Enter drawing file name"),
                                        OdEdUserIO::kInpThrowEmpty | OdEdUserIO::kGstAllowSpaces);
    OdGePoint3d at;
    if (FxModuleGetPoint(context, OdString(u"Specify insertion point"), OdString(), nullptr, &at, nullptr) !=
        kRTNORM)
        return;
    // How the objects were dragged (MOVE, COPY or LINK) and where the drag data lies. The objects
    // are copied from the file; a move out of this same drawing also erases the originals.
    const OdString mode = io->getString(OdString(u"Enter drag mode"), OdEdUserIO::kInpDefault);
    const OdString address = io->getString(OdString(u"Enter drag data"), OdEdUserIO::kGstAllowSpaces);
    OdDbDatabasePtr source = readDrawing(db, path);
    if (source.isNull())
        return;
    // The file comes in as a block under a free name, so that its layers and styles come along;
    // a reference to it at the drop point is broken into copies of its objects.
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
    OdString name;
    for (int n = 1; name.isEmpty() || (!blocks.isNull() && blocks->has(name)); ++n)
        name = OdString(u"DROPGEOMETRY") + OdString(std::to_string(n).c_str());
    OdDbObjectId blockId;
    try {
        blockId = db->insert(name, source.get());
    } catch (const OdError& error) {
        printLine(OdString(u"Unable to insert ") + path + u": " + error.description());
        return;
    }
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setDatabaseDefaults(db);
    reference->setBlockTableRecord(blockId);
    reference->setPosition(at);
    OdRxObjectPtrArray parts;
    if (reference->explode(parts) != eOk)
        return;
    OdDbBlockTableRecordPtr space = currentSpace(db);
    for (unsigned i = 0; i < parts.size(); ++i) {
        OdDbEntityPtr part = OdDbEntity::cast(parts[i].get());
        if (!part.isNull())
            space->appendOdDbEntity(part);
    }
    OdDbObjectIdArray originals;
    if (mode.iCompare(OdString(u"MOVE")) != 0 || !FxModuleDroppedObjects ||
        FxModuleDroppedObjects(context, address, &originals) != kRTNORM)
        return;
    for (unsigned i = 0; i < originals.size(); ++i) {
        OdDbEntityPtr original = OdDbEntity::cast(originals[i].openObject(OdDb::kForWrite));
        if (!original.isNull())
            original->erase();
    }
}
