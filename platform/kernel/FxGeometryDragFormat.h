#pragma once
// The data of a geometry drag: selected objects dragged out of a drawing view, offered to views
// and windows of this and other processes. Formats: the text "._DROPGEOMETRY", the URL of a
// drawing file holding the objects, "DATABASE" (the source drawing's address as decimal digits),
// "ENTITIES" (a list of the objects' addresses), "BASE_POINT" (three doubles) and "PROCESS_ID"
// (the writer's process id as decimal digits). Addresses are full 64-bit values and are only
// compared, never followed; they count only in the process that wrote them.

#include "OdDbObjectId.h"
#include "OdGePoint3d.h"

#include <QString>
#include <cstdint>
#include <vector>

class CFxDocumentManager;
class QMimeData;

// The number by which a drag names a drawing or an object.
std::uint64_t FxDragAddress(const void* pointer);

// The drag data for the objects of the drawing, written to fileName, with the base point.
QMimeData* FxMakeGeometryDragData(const QString& fileName, const void* database,
                                  const std::vector<OdDbObjectId>& ids, const OdGePoint3d& basePoint);

// Whether an open document of this process has the drawing of that address.
bool FxIsOpenDrawingAddress(CFxDocumentManager* documents, std::uint64_t address);

// The drag data of the drop being handled now, so that the command it runs can reach it by the
// address it was given; null outside a drop. FxDropInProgress gives the data only for the
// address of the drop in progress, as " %p" formats it, and null for any other text.
void FxSetDropInProgress(const QMimeData* data);
const QMimeData* FxDropInProgress(const QString& address);
