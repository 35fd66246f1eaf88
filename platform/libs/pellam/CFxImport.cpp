/*
 * Reads the file into a database of its own, inserts that as a block under an unused name and
 * appends one scaled reference to the block to model space. The steps build on each other: the
 * reference needs the id the insertion returns. Missing input, OdError and lack of memory all come
 * back as false, so the caller needs no handler for them.
 */
#include "CFxImport.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxString.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbHostAppServices.h"
#include "OdDbSymbolTable.h"
#include "OdError.h"

#include <QFileInfo>

#include <cmath>
#include <new>

namespace {

// A block name from the file's base name that the drawing does not use yet.
OdString FreeBlockName(OdDbDatabase* drawing, const QString& fileName) {
    // Only the last extension is cut: "plan.v2.dwg" gives "plan.v2". A name such as ".dwg" leaves
    // nothing, hence the fallback.
    QString base = QFileInfo(fileName).completeBaseName();
    if (base.isEmpty())
        base = QStringLiteral("IMPORT");
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(drawing->getBlockTableId().safeOpenObject());
    QString name = base;
    // Counting starts at 2, so with "plan" and "plan_2" taken the result is "plan_3".
    for (int n = 2; blocks->has(CFxString(name).toOdString()); ++n)
        name = base + QStringLiteral("_%1").arg(n);
    return CFxString(name).toOdString();
}

} // namespace

bool CFxImport::Import(const CFxImportInfo& info) {
    CFxDatabase* drawing = info.GetDocument() ? info.GetDocument()->GetFxDatabase() : nullptr;
    const double scale = info.GetScale();
    // The finite test is needed beside the comparison, since NaN and positive infinity both get
    // past scale <= 0.
    if (!drawing || info.GetFormat() == CFxImportInfo::kUnknown || !std::isfinite(scale) || scale <= 0.0)
        return false;
    try {
        // Read quietly through the drawing's own host services: the caller reports the failure.
        OdDbHostAppServices* host = drawing->appServices();
        if (!host)
            return false;
        // The smart pointer keeps the source database alive while insert works on the raw pointer.
        OdDbDatabasePtr source =
            host->readFile(CFxString(info.GetFileName()).toOdString(), false, false, Oda::kShareDenyWrite);
        if (source.isNull())
            return false;
        const OdDbObjectId block = drawing->insert(FreeBlockName(drawing, info.GetFileName()), source.get());
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        reference->setBlockTableRecord(block);
        // One factor on all three axes keeps the proportions of the imported drawing.
        reference->setXScale(scale);
        reference->setYScale(scale);
        reference->setZScale(scale);
        // Opened for writing because appending an entity changes the block record.
        OdDbBlockTableRecordPtr space =
            OdDbBlockTableRecord::cast(drawing->getModelSpaceId().safeOpenObject(OdDb::kForWrite));
        space->appendOdDbEntity(reference);
        return true;
    } catch (const OdError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
