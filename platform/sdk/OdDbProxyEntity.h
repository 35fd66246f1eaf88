#pragma once
// An entity of a kind this program does not know, read from a drawing file. Like a proxy object
// it keeps its kind's name and groups and writes them back; the layer, colour, line type and
// line type scale among them are also the entity's own properties, so that layer operations
// reach it.

#include "OdDbEntity.h"
#include "OdDbProxyObject.h"

class OdDbProxyEntity : public OdDbEntity {
    ODDB_DECLARE_PROXY_MEMBERS(OdDbProxyEntity)

    // Whether the property filed under that code holds its default; writes it.
    bool holdsDefault(int code) const;
    bool writeOwnGroup(OdDbDxfFiler* out, int code) const;
    // Gives each property that holdsDefault can leave unwritten its default again.
    void takeDefaults();
    // The node points its groups give, for the kinds that have them: a point's position, a
    // dimension's definition points.
    void getNodePoints(OdGePoint3dArray& points) const override;
};

typedef OdSmartPtr<OdDbProxyEntity> OdDbProxyEntityPtr;
