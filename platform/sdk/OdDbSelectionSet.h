#pragma once
// A set of objects of one drawing, in the order they were added, each once.

#include "OdDbObjectId.h"
#include "OdRxObject.h"

class OdDbSelectionSet : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbSelectionSet);

public:
    static OdSmartPtr<OdDbSelectionSet> createObject(OdDbDatabase* db);

    OdDbDatabase* database() const { return m_db; }
    // Adds the id unless it is null, of another drawing, or already there.
    void append(const OdDbObjectId& id);
    void remove(const OdDbObjectId& id);
    bool isMember(const OdDbObjectId& id) const;
    unsigned numEntities() const { return m_ids.size(); }
    const OdDbObjectIdArray& objectIdArray() const { return m_ids; }
    void clear() { m_ids.removeAll(); }

protected:
    OdDbSelectionSet() = default;

private:
    OdDbDatabase* m_db = nullptr;
    OdDbObjectIdArray m_ids;
};

typedef OdSmartPtr<OdDbSelectionSet> OdDbSelectionSetPtr;
