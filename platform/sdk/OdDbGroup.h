#pragma once
// A named selection of entities, kept in the drawing's group dictionary under its name.

#include "OdDbFieldIo.h"
#include "OdDbObject.h"

#include <vector>

#define ODDB_GROUP_FIELDS(X)                                                                                 \
    X(OdString, description, setDescription, 300, OdString())                                                \
    X(bool, isAnonymous, setAnonymous, 70, false)                                                            \
    X(bool, isSelectable, setSelectable, 71, true)

class OdDbGroup : public OdDbObject {
    ODRX_DECLARE_MEMBERS(OdDbGroup);
    ODDB_DECLARE_FIELDS(ODDB_GROUP_FIELDS)

    // The key under which the owning dictionary keeps the group; empty when it has no owner.
    OdString name() const;
    void append(const OdDbObjectId& id);
    void remove(const OdDbObjectId& id);
    bool has(const OdDbObjectId& id) const;
    // The members in their order, erased ones left out.
    std::vector<OdDbObjectId> allEntityIds() const;
    int numEntities() const { return static_cast<int>(allEntityIds().size()); }

    OdString dxfName() const override { return OdString("GROUP"); }

protected:
    OdDbGroup() = default;

private:
    std::vector<OdDbObjectId> m_members;
};

typedef OdSmartPtr<OdDbGroup> OdDbGroupPtr;
