// The automation objects of entities: IAcadEntity's members on every entity (layer, colour,
// line type, line weight, visibility, delete, move, copy, bounding box, update) and the typed
// members of lines, circles, arcs, points, light-weight polylines, texts, paragraph texts and
// block references. Blocks append new entities through OdOxAppendEntity.
#pragma once

#include "FxComTypes.h"
#include "OdDbEntity.h"

class IDispatch;

// The automation object of an entity of the drawing, with one reference; null for an object
// that is no entity.
IUnknown* OdOxMakeEntity(const OdDbObjectId& id, const OdDbObject* object, IDispatch* application);

// Appends `entity` (outside any database; with `defaults` its properties are set from the
// drawing's current ones) to the block as one undo step and hands out its automation object as
// `iid`.
HRESULT OdOxAppendEntity(const OdDbObjectId& blockId, OdDbEntityPtr entity, bool defaults,
                         IDispatch* application, REFIID iid, void** out);

// A layer of that name in the drawing, made when it is missing. E_INVALIDARG for a name that no
// layer may have.
HRESULT OdOxLayerNamed(OdDbDatabase* database, const OdString& name, OdDbObjectId* layer);
