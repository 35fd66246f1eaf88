#pragma once
// Walks the entities of a block in the order they were appended.

#include "OdDbEntity.h"

#include <vector>

class OdDbObjectIterator : public OdRxObject {
    ODRX_DECLARE_MEMBERS(OdDbObjectIterator);

public:
    void start(bool atBeginning = true, bool skipErased = true);
    bool done() const;
    void step(bool forward = true, bool skipErased = true);
    OdDbObjectId objectId() const;
    OdDbEntityPtr entity(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
    // Positions the iterator on that entity; false when the block does not hold it.
    bool seek(const OdDbObjectId& id);

protected:
    OdDbObjectIterator() = default;

private:
    friend class OdDbBlockTableRecord;
    friend class OdDbBlockReference;
    friend class OdDbVertexList;
    friend OdSmartPtr<OdDbObjectIterator> oddbNewViewportsActivityIterator(const class OdDbLayout* layout);
    void skip(bool forward, bool skipErased);

    std::vector<OdDbObjectId> m_ids;
    long m_index = 0;
};

typedef OdSmartPtr<OdDbObjectIterator> OdDbObjectIteratorPtr;
