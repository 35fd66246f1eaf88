#pragma once
// Base of the objects a block holds: layer, colour index and line type. The owner of an entity
// is its block table record.

#include "OdDbFieldIo.h"
#include "OdDbObject.h"

// Colour indices with a meaning of their own.
enum { kOdColorByBlock = 0, kOdColorByLayer = 256 };

#define ODDB_ENTITY_FIELDS(X)                                                                                \
    X(OdDbObjectId, layerId, setLayer, 8, OdDbObjectId())                                                    \
    X(OdInt16, colorIndex, setColorIndex, 62, kOdColorByLayer)                                               \
    X(OdDbObjectId, linetypeId, setLinetype, 6, OdDbObjectId())                                              \
    X(double, linetypeScale, setLinetypeScale, 48, 1.0)

class OdDbEntity : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbEntity);
    ODDB_DECLARE_FIELDS(ODDB_ENTITY_FIELDS)

    OdDbObjectId blockId() const { return ownerId(); }
    // Layer and line type by name; a name the database's table lacks raises eKeyNotFound.
    OdString layer() const;
    void setLayer(const OdString& name);
    OdString linetype() const;
    void setLinetype(const OdString& name);
    // Current layer and line type of the database (the entity's own, or the one given), colour
    // by layer.
    void setDatabaseDefaults(OdDbDatabase* db = nullptr);
    void setPropertiesFrom(const OdDbEntity* other);

    // A layer that is missing or erased is a fault (repaired: layer "0"), as is a line type that
    // is erased or gone (repaired: by layer).
    OdResult audit(OdDbAuditInfo* auditInfo) override;

protected:
    OdDbEntity() = default;
};

typedef OdSmartPtr<OdDbEntity> OdDbEntityPtr;
